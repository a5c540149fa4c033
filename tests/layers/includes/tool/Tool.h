// A program's own header is checked as part of the program.
#include "low/Low.h"
