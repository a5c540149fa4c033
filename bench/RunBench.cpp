// Whole runs of the calculator, driven by a script through a redirected standard input, with a
// redirected standard output that goes nowhere: how little of a run's time is the processor's,
// what a cycle costs beyond its pauses, and that the memory a run needs does not grow with the
// number of cycles.
//
// This file replaces the global allocation functions (at its end) to count the heap bytes in
// use. They add to two plain counters and pass on to malloc, so every other benchmark in the
// executable runs as before, a few nanoseconds slower per allocation. In the same way it
// replaces the C library's wrappers of the system calls a redirected run makes (read, write,
// poll, ppoll) with ones that count each call and pass it on. The C library's fortified inline
// forms of those functions would clash with the replacements, so this file goes without them.
#undef _FORTIFY_SOURCE

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <thread>

#include "calculator/RunDriver.h"
#include "calculator/ZeroLengthPauses.h"
#include "io/GatheredOutput.h"
#include "io/RedirectedOutput.h"
#include "io/Sleeper.h"
#include "keys/RedirectedInput.h"
#include "reply/ReplyReader.h"
#include "reply/RunEnded.h"
#include "screen/ConsoleWriter.h"
#include "screen/Screen.h"
#include "screen/ScreenObserver.h"
#include "support/MemoryBytes.h"
#include "terminal/EventLoop.h"
#include "terminal/FileDescriptor.h"

namespace {

// The heap bytes in use by this thread and their highest value. A run measured here makes and
// frees everything on the thread that runs it; per thread, the counters need no atomics.
thread_local std::size_t heapInUse = 0;
thread_local std::size_t heapPeak = 0;

// Every block carries its size in front of it, so that a delete without a size subtracts what
// its new added. A header of this size keeps the alignment that malloc gives.
constexpr std::size_t HEADER_SIZE = alignof(std::max_align_t);

// The system calls made through the replaced wrappers by this thread, and the writes alone.
thread_local long systemCalls = 0;
thread_local long writeCalls = 0;

// Kept out of line: inlined into a caller, a free() of what operator new returned would look
// mismatched to the compiler.
[[gnu::noinline]] void* countedAllocation(std::size_t size) noexcept {
    void* block = std::malloc(HEADER_SIZE + size);
    if (block == nullptr) return nullptr;
    *static_cast<std::size_t*>(block) = size;
    heapInUse += size;
    heapPeak = std::max(heapPeak, heapInUse);
    return static_cast<char*>(block) + HEADER_SIZE;
}

[[gnu::noinline]] void countedFree(void* pointer) noexcept {
    if (pointer == nullptr) return;
    void* block = static_cast<char*>(pointer) - HEADER_SIZE;
    heapInUse -= *static_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

namespace davururi {
namespace {

using std::chrono::microseconds;
using Clock = std::chrono::steady_clock;

// The shortened pauses of the CPU-time run: a hundredth of what the run asks for.
constexpr int PAUSE_DIVISOR = 100;
// Cycles of the CPU-time run: with the framing screens, about 26 s of pauses, 0.26 s slept.
constexpr int CPU_RUN_CYCLES = 3;
constexpr int OVERHEAD_RUN_CYCLES = 100;
constexpr int SHORT_MEMORY_RUN_CYCLES = 1;
constexpr int LONG_MEMORY_RUN_CYCLES = 1000;
constexpr double PERCENT = 100.0;
constexpr double PARTS_PER_MILLION = 1e6;
constexpr double MILLISECONDS_PER_SECOND = 1e3;
constexpr double MICROSECONDS_PER_SECOND = 1e6;

double secondsOf(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}
double secondsOf(microseconds duration) {
    return std::chrono::duration<double>(duration).count();
}

// The replies of `cycles` calculations: each confirms its quantities; all but the last ask for
// another one.
std::string cycleReplies(int cycles) {
    constexpr std::string_view QUANTITIES_CONFIRMED = "2\r10\r3\ry\r";
    std::string script;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        script += QUANTITIES_CONFIRMED;
        script += cycle < cycles ? "y\r" : "n\r";
    }
    return script;
}

class NullSink final : public ByteSink {
  public:
    void write(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
};

// Adds up the pauses a run asks for, and waits none of them.
class CountingSleeper final : public Sleeper {
  public:
    void sleepFor(microseconds duration) override { requested += duration; }
    microseconds requested{0};
};

// Adds up the pauses a run asks for, and really sleeps a fraction of each.
class ShortenedSleeper final : public Sleeper {
  public:
    void sleepFor(microseconds duration) override {
        requested += duration;
        std::this_thread::sleep_for(duration / PAUSE_DIVISOR);
    }
    microseconds requested{0};
};

// Whether a run went to its normal end: the script answers every question.
bool runsToTheEnd(ConsoleWriter& writer, ReplyReader& reader, Sleeper& sleeper) {
    try {
        RunDriver(writer, reader, sleeper).run();
        return true;
    } catch (const RunEnded&) {
        return false;
    }
}

// One run with standard input and standard output both redirected, as `davururi < replies >
// file` runs: no screen to show, no echo of editing.
class RedirectedRun {
  public:
    explicit RedirectedRun(std::string replies) : input_(std::move(replies)) {}

    bool complete(Sleeper& sleeper) { return runsToTheEnd(writer_, reader_, sleeper); }

  private:
    NoScreenObserver display_;
    Screen screen_{display_};
    NullSink sink_;
    RedirectedOutput output_{sink_};
    ConsoleWriter writer_{screen_, &output_};
    MemoryBytes input_;
    RedirectedInput keys_{input_};
    NoSleep readerSleeper_;  // waits only after a break, which the script never gives
    ReplyReader reader_{writer_, keys_, readerSleeper_, ConsoleSides{}};
};

// The pauses of a run with them, each made a microsecond long: every pause still waits, and
// standard output is written before each as in a real run, but the run's time is its own work.
class MicrosecondPauses final : public Sleeper {
  public:
    explicit MicrosecondPauses(Sleeper& sleeper) : sleeper_(sleeper) {}
    void sleepFor(microseconds duration) override {
        sleeper_.sleepFor(std::min(duration, microseconds(1)));
    }

  private:
    Sleeper& sleeper_;
};

enum class Pauses { None, Microsecond };

// The same run as the program makes it with `davururi --no-pauses < replies > output`: the
// replies read from a file descriptor in blocks, waiting in the event loop, the output gathered
// and written before each wait of the loop and at the end, the pauses made instant over the
// event loop (or a microsecond long).
class RedirectedRunThroughDescriptors {
  public:
    RedirectedRunThroughDescriptors(std::string_view replies, Pauses pauses, int outputFd)
        : inputFd_(memfd_create("replies", 0)), outputFd_(outputFd), pauses_(pauses) {
        writeAll(inputFd_, replies.data(), replies.size());
        lseek(inputFd_, 0, SEEK_SET);
        loop_.sendBeforeWaiting(gathered_);
    }
    ~RedirectedRunThroughDescriptors() { close(inputFd_); }
    RedirectedRunThroughDescriptors(const RedirectedRunThroughDescriptors&) = delete;
    RedirectedRunThroughDescriptors& operator=(const RedirectedRunThroughDescriptors&) = delete;

    bool complete() {
        Sleeper& pauses = pauses_ == Pauses::None ? static_cast<Sleeper&>(zeroLength_)
                                                  : static_cast<Sleeper&>(microsecond_);
        const bool ended = runsToTheEnd(writer_, reader_, pauses);
        gathered_.send();
        return ended;
    }

  private:
    int inputFd_;
    int outputFd_;
    Pauses pauses_;
    NoScreenObserver display_;
    Screen screen_{display_};
    FileDescriptorSink sink_{outputFd_};
    GatheredOutput gathered_{sink_};
    RedirectedOutput output_{gathered_};
    ConsoleWriter writer_{screen_, &output_};
    EventLoop loop_{-1, -1, [](TerminalEvent) {}};
    FileDescriptorBytes input_{inputFd_, loop_};
    RedirectedInput keys_{input_};
    ReplyReader reader_{writer_, keys_, loop_, ConsoleSides{}};
    ZeroLengthPauses zeroLength_{loop_};
    MicrosecondPauses microsecond_{loop_};
};

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) +
               static_cast<double>(t.tv_usec) / MICROSECONDS_PER_SECOND;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A run that sleeps through (a hundredth of) its pauses uses the processor for only a small
// part of its time: the pauses sleep, they do not spin.
void processorTimeOfSleepingRun(benchmark::State& state) {
    for (auto _ : state) {
        RedirectedRun run(cycleReplies(CPU_RUN_CYCLES));
        ShortenedSleeper sleeper;
        const double processorBefore = processorSeconds();
        const Clock::time_point started = Clock::now();
        if (!run.complete(sleeper)) state.SkipWithError("the run did not reach its end");
        const double wall = secondsOf(Clock::now() - started);
        const double processor = processorSeconds() - processorBefore;
        state.counters["requested_pause_s"] = secondsOf(sleeper.requested);
        state.counters["slept_ms"] =
            secondsOf(sleeper.requested) * MILLISECONDS_PER_SECOND / PAUSE_DIVISOR;
        state.counters["wall_ms"] = wall * MILLISECONDS_PER_SECOND;
        state.counters["cpu_ms"] = processor * MILLISECONDS_PER_SECOND;
        state.counters["cpu_percent_of_wall"] = processor / wall * PERCENT;
    }
}
BENCHMARK(processorTimeOfSleepingRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run's own work, with pauses of no length: per cycle, against the pauses it asks for.
void overheadOfRedirectedRun(benchmark::State& state) {
    double wall = 0;
    double requested = 0;
    for (auto _ : state) {
        RedirectedRun run(cycleReplies(OVERHEAD_RUN_CYCLES));
        CountingSleeper sleeper;
        const Clock::time_point started = Clock::now();
        if (!run.complete(sleeper)) state.SkipWithError("the run did not reach its end");
        wall += secondsOf(Clock::now() - started);
        requested = secondsOf(sleeper.requested);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["cycles"] = OVERHEAD_RUN_CYCLES;
    state.counters["wall_ms"] = wall / runs * MILLISECONDS_PER_SECOND;
    state.counters["per_cycle_us"] = wall / runs / OVERHEAD_RUN_CYCLES * MICROSECONDS_PER_SECOND;
    state.counters["requested_pause_s"] = requested;
    state.counters["pause_per_cycle_s"] = requested / OVERHEAD_RUN_CYCLES;
    state.counters["wall_ppm_of_pauses"] = wall / runs / requested * PARTS_PER_MILLION;
}
BENCHMARK(overheadOfRedirectedRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The real work of a cycle, system calls included: the run of the program on a replies file
// with its output to /dev/null, with --no-pauses and with its pauses (each a microsecond
// long). Processor time (user and system) and wall time per cycle, the system calls made per
// cycle (reads of the replies file in blocks with their waits, the writes) and the writes
// alone.
void overheadOfRedirectedRunWithSystemCalls(benchmark::State& state, Pauses pauses) {
    double wall = 0;
    double processor = 0;
    long calls = 0;
    long writes = 0;
    const std::string replies = cycleReplies(OVERHEAD_RUN_CYCLES);
    const int devNull = open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        RedirectedRunThroughDescriptors run(replies, pauses, devNull);
        const long callsBefore = systemCalls;
        const long writesBefore = writeCalls;
        const double processorBefore = processorSeconds();
        const Clock::time_point started = Clock::now();
        if (!run.complete()) state.SkipWithError("the run did not reach its end");
        wall += secondsOf(Clock::now() - started);
        processor += processorSeconds() - processorBefore;
        calls += systemCalls - callsBefore;
        writes += writeCalls - writesBefore;
    }
    close(devNull);
    const double runs = static_cast<double>(state.iterations());
    state.counters["cycles"] = OVERHEAD_RUN_CYCLES;
    state.counters["per_cycle_us"] = wall / runs / OVERHEAD_RUN_CYCLES * MICROSECONDS_PER_SECOND;
    state.counters["cpu_per_cycle_us"] =
        processor / runs / OVERHEAD_RUN_CYCLES * MICROSECONDS_PER_SECOND;
    state.counters["syscalls_per_cycle"] = static_cast<double>(calls) / runs / OVERHEAD_RUN_CYCLES;
    state.counters["writes_per_cycle"] = static_cast<double>(writes) / runs / OVERHEAD_RUN_CYCLES;
}
BENCHMARK_CAPTURE(overheadOfRedirectedRunWithSystemCalls, noPauses, Pauses::None)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(overheadOfRedirectedRunWithSystemCalls, microsecondPauses, Pauses::Microsecond)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The text of a file descriptor, from its start.
std::string contentsOf(int fd) {
    std::string text;
    char buffer[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// awk (bench/cycle.awk) on the replies of `cycles` cycles, its output into `outputFd`; the wall
// time of the whole command, awk's start included.
double awkSeconds(int cycles, int outputFd) {
    const int replies = memfd_create("awk-replies", 0);
    const std::string text = cycleReplies(cycles);
    writeAll(replies, text.data(), text.size());
    const std::string command = "awk -f " DAVURURI_CYCLE_AWK " </proc/self/fd/" +
                                std::to_string(replies) + " >/proc/self/fd/" +
                                std::to_string(outputFd);
    lseek(replies, 0, SEEK_SET);
    const Clock::time_point started = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = secondsOf(Clock::now() - started);
    close(replies);
    return status == 0 ? seconds : -1;
}

// The yardstick: the same cycles written by awk, byte for byte (checked once: the calculation
// cycles of the program's own transcript, between the framing screens, are awk's output).
// Time per cycle from two runs of different lengths, so that awk's start does not count.
void awkWritingTheSameCycles(benchmark::State& state) {
    constexpr int SHORT_RUN = OVERHEAD_RUN_CYCLES;
    constexpr int LONG_RUN = 11 * OVERHEAD_RUN_CYCLES;
    const int programOutput = memfd_create("program-output", 0);
    const int awkOutput = memfd_create("awk-output", 0);
    RedirectedRunThroughDescriptors(cycleReplies(SHORT_RUN), Pauses::None, programOutput)
        .complete();
    awkSeconds(SHORT_RUN, awkOutput);
    const std::string transcript = contentsOf(programOutput);
    const std::size_t first = transcript.find("Enter number of litres");
    const std::size_t last = transcript.rfind("? n\r\n");
    const bool same = first != std::string::npos && last != std::string::npos &&
                      transcript.substr(first, last + 5 - first) == contentsOf(awkOutput);
    close(programOutput);
    close(awkOutput);
    if (!same) {
        state.SkipWithError("awk's cycles are not the program's");
        return;
    }
    const int devNull = open("/dev/null", O_WRONLY);
    double difference = 0;
    for (auto _ : state)
        difference += awkSeconds(LONG_RUN, devNull) - awkSeconds(SHORT_RUN, devNull);
    close(devNull);
    state.counters["per_cycle_us"] = difference / static_cast<double>(state.iterations()) /
                                     (LONG_RUN - SHORT_RUN) * MICROSECONDS_PER_SECOND;
}
BENCHMARK(awkWritingTheSameCycles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The highest heap use above what was in use before the run's objects were made.
std::size_t peakHeapOfRun(int cycles) {
    std::string replies = cycleReplies(cycles);
    const std::size_t before = heapInUse;
    heapPeak = before;
    {
        RedirectedRun run(std::move(replies));
        CountingSleeper sleeper;
        if (!run.complete(sleeper)) return 0;
    }
    return heapPeak - before;
}

// The quantities and figures are overwritten by every cycle: a run of 1,000 cycles needs the
// same memory as a run of one. The heap is counted rather than the resident set, which the
// kernel keeps in batches of pages and which moves by a hundred kilobytes from one identical
// run to the next.
void peakMemoryOfRun(benchmark::State& state) {
    const int cycles = static_cast<int>(state.range(0));
    // The first run of a process builds the tables that number conversion keeps for good.
    peakHeapOfRun(SHORT_MEMORY_RUN_CYCLES);
    for (auto _ : state) {
        const std::size_t heap = peakHeapOfRun(cycles);
        if (heap == 0) state.SkipWithError("the run did not reach its end");
        state.counters["cycles"] = cycles;
        state.counters["peak_heap_bytes"] = static_cast<double>(heap);
    }
}
BENCHMARK(peakMemoryOfRun)
    ->Arg(SHORT_MEMORY_RUN_CYCLES)
    ->Arg(LONG_MEMORY_RUN_CYCLES)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace davururi

// The replaceable allocation functions, counted. The aligned forms are left as the library
// has them: they pair with one another and nothing here allocates over-aligned types.
void* operator new(std::size_t size) {
    void* block = countedAllocation(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void operator delete(void* block) noexcept {
    countedFree(block);
}
void operator delete[](void* block) noexcept {
    countedFree(block);
}
void operator delete(void* block, std::size_t) noexcept {
    countedFree(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    countedFree(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    countedFree(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    countedFree(block);
}

// The counted system-call wrappers. Each passes the call on to the C library's own, found once
// by the dynamic linker.
namespace {
template <typename Function>
Function* libraryFunction(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" ssize_t read(int fd, void* bytes, std::size_t count) {
    static auto* const next = libraryFunction<decltype(read)>("read");
    ++systemCalls;
    return next(fd, bytes, count);
}
extern "C" ssize_t write(int fd, const void* bytes, std::size_t count) {
    static auto* const next = libraryFunction<decltype(write)>("write");
    ++systemCalls;
    ++writeCalls;
    return next(fd, bytes, count);
}
extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
    static auto* const next = libraryFunction<decltype(poll)>("poll");
    ++systemCalls;
    return next(fds, count, timeout);
}
extern "C" int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
    static auto* const next = libraryFunction<decltype(ppoll)>("ppoll");
    ++systemCalls;
    return next(fds, count, timeout, mask);
}
