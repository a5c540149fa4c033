// Number replies converted per second, with std::from_chars on the same texts as a yardstick.

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "reply/ReplyConversion.h"

namespace {

// Replies as the calculator gets them, plus the range ends; all plain decimals, which both
// conversions read.
constexpr std::array<std::string_view, 10> REPLY_TEXTS = {
    "14.53", "0.1",      "42",           "355.75", "1234.5678",
    "-2.5",  "0.000123", "3.4028235E38", "1E-40",  "123456789.123456789",
};

void convertNumberReplies(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string_view text : REPLY_TEXTS) {
            benchmark::DoNotOptimize(davururi::convertNumberReply(text));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(REPLY_TEXTS.size()));
}
BENCHMARK(convertNumberReplies);

void fromCharsFloat(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string_view text : REPLY_TEXTS) {
            float value = 0;
            benchmark::DoNotOptimize(
                std::from_chars(text.data(), text.data() + text.size(), value));
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(REPLY_TEXTS.size()));
}
BENCHMARK(fromCharsFloat);

}  // namespace
