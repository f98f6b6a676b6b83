// The colour list: column set-up, row records and their colours, and how rows are painted.
#include <ColorListCtrl.h>
#include <gtest/gtest.h>
