#include "core/parallel_indexes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace nirb::core {
namespace {

TEST(ForEachIndex, RunsEveryIndexOnceOnEachWorkersOwnThread) {
    struct Case {
        std::size_t count, threads, batch, expectedThreads;
    };
    const Case cases[] = {{0, 4, 8, 1}, {1, 4, 1, 1},   {7, 4, 8, 1},
                          {9, 4, 8, 2}, {100, 3, 1, 3}, {100, 99, 1, 16}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.count) + " on " + std::to_string(test.threads));
        EXPECT_EQ(threadsFor(test.count, test.threads, test.batch), test.expectedThreads);
        std::vector<std::atomic<int>> runs(test.count);
        std::vector<std::atomic<int>> workers(16);
        forEachIndex(test.count, test.threads, test.batch, [&](std::size_t worker, std::size_t index) {
            ++runs[index];
            ++workers[worker];
            return true;
        });
        for (std::size_t i = 0; i < test.count; ++i)
            EXPECT_EQ(runs[i], 1) << i;
        for (std::size_t w = test.expectedThreads; w < workers.size(); ++w)
            EXPECT_EQ(workers[w], 0) << w;
    }
}

TEST(ForEachIndex, AWorkThatSaysStopEndsTheHandingOut) {
    std::atomic<int> runs = 0;
    forEachIndex(10'000, 2, 1, [&](std::size_t, std::size_t index) {
        ++runs;
        return index < 10;
    });
    // Each thread finishes at most the index it holds.
    EXPECT_LT(runs.load(), 100);
    EXPECT_GE(runs.load(), 11);
}

TEST(ForEachIndex, AFaultOfTheCallingThreadGoesOnUpOnceTheOthersAreDone) {
    std::atomic<int> runs = 0;
    // The other thread is slow enough that the calling one surely gets an index before the others are gone.
    EXPECT_THROW(forEachIndex(10'000, 2, 1,
                              [&](std::size_t worker, std::size_t) {
                                  ++runs;
                                  if (worker == 0)
                                      throw std::runtime_error("no room");
                                  std::this_thread::sleep_for(std::chrono::microseconds(100));
                                  return true;
                              }),
                 std::runtime_error);
    EXPECT_LT(runs.load(), 10'000);
}

} // namespace
} // namespace nirb::core
