#include "Glyphs.h"
