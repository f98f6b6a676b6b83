// The icon combo box: items stand for icon ids, missing icons add nothing, items own their icons.
#include <SmallIconComboBox.h>
#include <gtest/gtest.h>
