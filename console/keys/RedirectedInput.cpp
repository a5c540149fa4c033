/*
 * Hands out redirected input byte by byte, turning a lone line feed into Enter.
 */
#include "keys/RedirectedInput.h"

namespace davururi {

std::optional<Key> RedirectedInput::readKey() {
    const std::optional<unsigned char> byte = bytes_.next();
    if (!byte) return std::nullopt;
    const bool lineFeedEndsReply = *byte == KEY_LINE_FEED && !afterCarriageReturn_;
    // Updated only after the test above has used the previous byte: CR LF LF gives Enter, a plain
    // line feed, Enter.
    afterCarriageReturn_ = *byte == KEY_ENTER;
    return Key::character(lineFeedEndsReply ? KEY_ENTER : *byte);
}

}  // namespace davururi
