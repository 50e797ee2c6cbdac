#include "lot/lot_runner.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace lutorix {

int DefaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

std::size_t RunPanels(std::size_t count, int jobs, const std::function<void(std::size_t)>& work,
                      const std::function<void(std::size_t)>& done,
                      const std::function<bool()>& stop) {
  std::atomic<std::size_t> next{0};
  std::mutex doneMutex;
  std::size_t finished = 0;
  const auto worker = [&]() {
    while (!stop()) {
      const std::size_t i = next++;
      if (i >= count) return;
      work(i);
      const std::lock_guard<std::mutex> lock(doneMutex);
      done(++finished);
    }
  };
  const std::size_t threads = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(jobs, 1)));
  if (threads <= 1) {
    worker();
    return finished;
  }
  std::vector<std::thread> pool;
  for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& thread : pool) thread.join();
  return finished;
}

}  // namespace lutorix
