#include <Glyphs.h>

#include <gtest/gtest.h>
