/*
 * Measures how many formatNumber calls run per second for three numeric pictures. Each benchmark
 * parses its picture and builds the values before the timed loop, so the loop holds only the
 * formatting and the step to the next value.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "numbers/NumericPicture.h"

namespace davururi {
namespace {

// Magnitudes from 10^-3 to 10^12, both signs: every layout (fits, small overflow, exponent form)
// and both short and long exact expansions get their share.
std::vector<float> spreadOfValues() {
    constexpr int VALUE_COUNT = 1024;
    constexpr double SMALLEST_DECADE = -3.0;
    constexpr double DECADES = 15.0;
    std::vector<float> values;
    values.reserve(VALUE_COUNT);
    for (int i = 0; i < VALUE_COUNT; ++i) {
        // DECADES makes the division floating-point, so the exponents rise evenly: i = 0 gives -3,
        // i = 512 gives 4.5 and i = 1023 about 11.985, just short of 12.
        const double decade = SMALLEST_DECADE + DECADES * i / VALUE_COUNT;
        const double sign = i % 2 == 0 ? 1.0 : -1.0;
        values.push_back(static_cast<float>(sign * std::pow(10.0, decade)));
    }
    return values;
}

void formatNumberCalls(benchmark::State& state, const char* pictureText) {
    const NumericPicture picture = NumericPicture::parse(pictureText);
    const std::vector<float> values = spreadOfValues();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatNumber(picture, values[next]));
        // After index 1023 it wraps to 0.
        next = (next + 1) % values.size();
    }
    state.counters["calls"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(formatNumberCalls, plain, "###.##");
BENCHMARK_CAPTURE(formatNumberCalls, dollar, "$##.##");
BENCHMARK_CAPTURE(formatNumberCalls, grouped, "#,###.##");

}  // namespace
}  // namespace davururi
