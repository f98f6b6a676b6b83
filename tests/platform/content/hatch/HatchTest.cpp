#include <Hatch.h>

#include <gtest/gtest.h>
