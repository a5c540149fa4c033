#pragma once

namespace davururi {

// std::bit_cast, which not every standard library of the supported toolchains has yet (the
// emscripten of Debian 12 lacks it); the compiler's builtin is there in all of them.
template <typename To, typename From>
constexpr To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

}  // namespace davururi
