// Runs one piece of work per panel over several threads of one process.
// Each call of the work gets the panel's index and stores its result by that
// index, so what a lot writes never depends on how many threads ran it.
#pragma once

#include <cstddef>
#include <functional>

namespace lutorix {

// The number of threads a lot uses when none is asked for: the machine's
// cores (1 when the system does not tell).
int DefaultJobs();

// Calls `work(i)` once for every i in 0..count-1 on `jobs` threads (at most
// `count`; the calling thread when 1), taking the indexes in order. After
// each call `done(finished)` runs with the number finished so far, one call
// at a time. `stop()` is asked before each index is taken, from any thread:
// once it is true no further call starts, and the calls under way finish.
// Returns the number of calls made: `count` unless stopped. `work` must not
// throw.
std::size_t RunPanels(std::size_t count, int jobs, const std::function<void(std::size_t)>& work,
                      const std::function<void(std::size_t)>& done,
                      const std::function<bool()>& stop);

}  // namespace lutorix
