#pragma once

#include <VX_Entity.h>
#include <resources/Resource.h>
