#pragma once

#include <MessageBox.h>
