/*
 * Picks the message line ReplyReader prints ahead of its redo line; on nullptr the reader skips
 * that line.
 */
#include "reply/ReplyConversion.h"

namespace davururi {

const char* failureMessage(ConversionFailure failure) {
    switch (failure) {
        case ConversionFailure::Overflow:
            return "Overflow";
        case ConversionFailure::TypeMismatch:
            return "Type mismatch";
        case ConversionFailure::NoMessage:
            break;
    }
    return nullptr;
}

}  // namespace davururi
