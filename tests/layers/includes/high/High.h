// A layer reached only through the one this layer uses, a header of no layer, and a missing one.
#include <vector>

#include "Stray.h"
#include "low/Low.h"
#include "middle/Middle.h"
#include "middle/Missing.h"
