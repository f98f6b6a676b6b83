#pragma once

#include <MessageBox.h>
#include <VX_Entity.h>
