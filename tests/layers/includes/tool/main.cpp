// A program reaching a layer through the one it links, and through a header of its own.
#include "Tool.h"
#include "high/High.h"
#include "middle/Middle.h"

int main() {
    return 0;
}
