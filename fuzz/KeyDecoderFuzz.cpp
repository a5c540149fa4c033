// Random terminal input for the key decoder. The first two bytes of an input choose two byte
// values with a meaning of their own wherever they occur later: the first stands for the escape
// time-out running out (expire() is called instead of feeding it), so that the fuzzer controls
// where sequences are cut off; the second feeds the previous byte many times over, so that
// long runs, such as a sequence body far past any real key, are within easy reach.
#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "keys/Key.h"
#include "keys/KeyDecoder.h"

namespace {

using davururi::Key;
using davururi::KeyDecoder;
using davururi::KeyName;

// The decoder holds a key queue block and a few dozen pending bytes; a decoder that kept every
// byte of a long garbage sequence would pass this after a single repeat (below).
constexpr std::size_t MAX_DECODER_HEAP = 2048;

// One repeat takes a sequence body far past the decoder's bound on pending bytes.
constexpr std::size_t REPEAT_COUNT = 1000;

constexpr std::uint8_t ALL_MODIFIERS =
    davururi::SHIFT_MODIFIER | davururi::ALT_MODIFIER | davururi::CTRL_MODIFIER;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkWellFormed(const Key& key) {
    check((key.modifiers & ~ALL_MODIFIERS) == 0);
    check(key.name <= KeyName::Unknown);
    if (key.isCharacter()) {
        return;
    }
    check(key.code == 0);
    if (key.name == KeyName::Unknown || key.name == KeyName::Unmappable) {
        check(key.modifiers == davururi::NO_MODIFIERS);
    }
}

// Returns how many keys were taken.
std::size_t takeKeys(KeyDecoder& decoder) {
    std::size_t count = 0;
    while (decoder.hasKey()) {
        checkWellFormed(decoder.takeKey());
        ++count;
    }
    return count;
}

// A control byte other than ESC, and DEL, can continue no sequence: it either ends what is
// pending or is a key itself, so nothing stays pending after it.
bool endsAnySequence(std::uint8_t byte) {
    return (byte < 0x20 && byte != davururi::KEY_ESCAPE) || byte == 0x7F;
}

// One input's decoder with the counts and the heap use that the checks compare.
struct Run {
    std::size_t heapBefore = __sanitizer_get_current_allocated_bytes();
    KeyDecoder decoder;
    std::size_t bytesFed = 0;
    std::size_t keysTaken = 0;

    void feed(std::uint8_t byte) {
        decoder.feed(byte);
        ++bytesFed;
        if (endsAnySequence(byte)) {
            check(!decoder.midSequence());
        }
        keysTaken += takeKeys(decoder);
        checkTotals();
    }

    void expire() {
        decoder.expire();
        check(!decoder.midSequence());
        // A time-out resolves at most the ESC ESC pair into two keys.
        const std::size_t resolved = takeKeys(decoder);
        check(resolved <= 2);
        keysTaken += resolved;
        checkTotals();
    }

    void checkTotals() const {
        // Every key comes from at least one byte of its own.
        check(keysTaken <= bytesFed);
        check(__sanitizer_get_current_allocated_bytes() - heapBefore <= MAX_DECODER_HEAP);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint8_t expireMarker = data[0];
    const std::uint8_t repeatMarker = data[1];
    Run run;
    std::uint8_t previous = 0;
    for (std::size_t i = 2; i < size; ++i) {
        const std::uint8_t byte = data[i];
        if (byte == expireMarker) {
            run.expire();
        } else if (byte == repeatMarker) {
            for (std::size_t n = 0; n < REPEAT_COUNT; ++n) {
                run.feed(previous);
            }
        } else {
            run.feed(byte);
            previous = byte;
        }
    }
    run.decoder.clear();
    check(!run.decoder.midSequence() && !run.decoder.hasKey());
    return 0;
}
