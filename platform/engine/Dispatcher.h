#pragma once
// Work posted from any thread that must run on the main thread.
//
//   Dispatcher::Post(fn)   any thread; fn runs on the main thread at the start of the next frame,
//                          in posting order.
//   Dispatcher::Drain()    main thread; the engine calls it once per frame. Work posted while draining
//                          runs in the next drain, so a handler that posts again cannot starve a frame.
#include <functional>
#include <mutex>
#include <vector>

namespace qv {

class Dispatcher {
 public:
  static void Post(std::function<void()> fn);
  static size_t Drain();
  static size_t Pending();
};

}  // namespace qv
