/*
 * One process-wide queue behind a mutex, emptied by a single swap.
 */
#include "platform/engine/Dispatcher.h"

namespace qv {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
}  // namespace

void Dispatcher::Post(std::function<void()> fn) {
  std::lock_guard lock(gMutex);
  gQueue.push_back(std::move(fn));
}

size_t Dispatcher::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(gMutex);
    batch.swap(gQueue);
  }
  // Runs with the mutex released, so work that calls Post does not deadlock on it.
  for (auto& fn : batch) fn();
  return batch.size();
}

size_t Dispatcher::Pending() {
  std::lock_guard lock(gMutex);
  return gQueue.size();
}

}  // namespace qv
