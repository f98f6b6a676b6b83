#pragma once

#include <MessageBox.h>
#include <VX_Entity.h>
#include <resources/Resource.h>
