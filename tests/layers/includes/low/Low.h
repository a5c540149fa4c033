// A layer including one above it.
#include "high/High.h"
