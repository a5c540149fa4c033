// A path out of the layer's folder.
#include "high/High.h"

#include "../low/Low.h"
