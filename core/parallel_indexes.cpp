#include "core/parallel_indexes.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace nirb::core {

std::size_t threadsFor(std::size_t count, std::size_t threads, std::size_t batch) {
    batch = std::max<std::size_t>(batch, 1);
    return std::max<std::size_t>(
        1, std::min(std::clamp<std::size_t>(threads, 1, 16), (count + batch - 1) / batch));
}

void forEachIndex(std::size_t count, std::size_t threads, std::size_t batch,
                  const std::function<bool(std::size_t worker, std::size_t index)>& work) {
    batch = std::max<std::size_t>(batch, 1);
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> stopped = false;
    const auto run = [&](std::size_t worker) {
        while (!stopped.load(std::memory_order_relaxed)) {
            const std::size_t first = next.fetch_add(batch, std::memory_order_relaxed);
            if (first >= count)
                return;
            for (std::size_t index = first; index < std::min(first + batch, count); ++index) {
                if (!work(worker, index)) {
                    stopped.store(true, std::memory_order_relaxed);
                    return;
                }
            }
        }
    };
    const std::size_t used = threadsFor(count, threads, batch);
    std::vector<std::jthread> helpers;
    helpers.reserve(used - 1);
    for (std::size_t worker = 1; worker < used; ++worker)
        helpers.emplace_back(run, worker);
    try {
        run(0);
    } catch (...) {
        // The others stop at their next batch and are joined before the fault goes on up.
        stopped.store(true, std::memory_order_relaxed);
        throw;
    }
} // the helpers are joined here

} // namespace nirb::core
