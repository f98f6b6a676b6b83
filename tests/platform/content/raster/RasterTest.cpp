#include <Raster.h>

#include <gtest/gtest.h>
