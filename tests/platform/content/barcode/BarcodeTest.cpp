#include <Barcode.h>

#include <gtest/gtest.h>
