// Allowed: its own header, beside it or by its layer's name, and the layer it uses.
#include "Middle2.h"
#include "low/Low.h"
#include "middle/Middle2.h"
