#pragma once

#include <NumberText.h>
#include <QPainterPath>
