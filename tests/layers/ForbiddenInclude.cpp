// Built only by the layering test: the screen layer may not reach the reply layer above it,
// so this include must not be found.
#include "reply/ReplyReader.h"

int forbiddenIncludeCompiles() {
    return 0;
}
