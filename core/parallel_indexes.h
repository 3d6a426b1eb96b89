#pragma once

#include <cstddef>
#include <functional>

namespace nirb::core {

// How many threads forEachIndex runs for count indexes handed out batch at a time, at most threads (1 to 16
// whatever is asked): never more than there are batches.
std::size_t threadsFor(std::size_t count, std::size_t threads, std::size_t batch);

// Runs work(worker, index) once for every index below count, on threadsFor(count, threads, batch) threads:
// the calling thread is worker 0, the others 1 and up, each handed batch indexes at a time from one counter
// (one at a time would have the threads meet at the counter for every small file; long runs would leave a
// thread idle at the end). A work that returns false stops the handing out: indexes not yet handed out are
// not run. Returns once every thread is done. The one place the program reads files on several threads.
void forEachIndex(std::size_t count, std::size_t threads, std::size_t batch,
                  const std::function<bool(std::size_t worker, std::size_t index)>& work);

} // namespace nirb::core
