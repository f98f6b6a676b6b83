#include "Hatch.h"
