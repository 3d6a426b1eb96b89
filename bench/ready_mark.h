#pragma once

// The moment a start-up benchmark program is ready, told to the harness (bench/run-bench): the time on the
// monotonic clock, in milliseconds, on a line of its own. The harness takes the time between starting the
// process and this line, so what the program does afterwards to end (which differs a lot between
// programs) is not counted as start-up.
#include <chrono>
#include <cstdio>

namespace nirb::bench {

inline void reportReady() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("ready %.3f\n", std::chrono::duration<double, std::milli>(now).count());
    std::fflush(stdout);
}

} // namespace nirb::bench
