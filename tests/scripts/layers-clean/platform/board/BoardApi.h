#pragma once

#include <NumberText.h>
