#pragma once
// The result of an operation that completes later (database, sign-in, localisation, scene loading).
//
//   AsyncSource<T> src;  Async<T> f = src.GetAsync();
//   src.SetResult(v) / src.SetError("why")  -- call on the main thread (post through Dispatcher first
//                                              when the work ran elsewhere); completes exactly once.
//   f.Then(fn)      fn(const Async<T>&) runs on the main thread when complete (at once if already).
//   co_await WaitFor(f) inside a task (see Task.h).
//
// An Async is a cheap shared handle; copies see the same state.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv {

struct AsyncStateBase {
  bool completed = false;
  bool faulted = false;
  std::string error;
};

template <class T>
class Async {
 public:
  struct State : AsyncStateBase {
    std::optional<T> value;
    std::vector<std::function<void(const Async&)>> continuations;
  };

  Async() : s_(std::make_shared<State>()) {}
  explicit Async(std::shared_ptr<State> s) : s_(std::move(s)) {}

  bool IsCompleted() const { return s_->completed; }
  bool IsFaulted() const { return s_->completed && s_->faulted; }
  bool IsCompletedSuccessfully() const { return s_->completed && !s_->faulted; }
  const std::string& Error() const { return s_->error; }
  // The value; a faulted or unfinished operation gives a default-constructed T.
  const T& Result() const {
    static const T kEmpty{};
    return s_->value ? *s_->value : kEmpty;
  }
  void Then(std::function<void(const Async&)> fn) const {
    if (s_->completed) fn(*this);
    else s_->continuations.push_back(std::move(fn));
  }
  const AsyncStateBase* StatePtr() const { return s_.get(); }
  std::shared_ptr<const AsyncStateBase> SharedState() const { return s_; }

  static Async FromResult(T v) {
    Async a;
    a.s_->value = std::move(v);
    a.s_->completed = true;
    return a;
  }
  static Async FromError(std::string e) {
    Async a;
    a.s_->error = std::move(e);
    a.s_->faulted = true;
    a.s_->completed = true;
    return a;
  }

 private:
  template <class>
  friend class AsyncSource;
  std::shared_ptr<State> s_;
};

template <class T>
class AsyncSource {
 public:
  Async<T> GetAsync() const { return a_; }
  bool SetResult(T v) {
    if (a_.s_->completed) return false;
    a_.s_->value = std::move(v);
    return Complete();
  }
  bool SetError(std::string e) {
    if (a_.s_->completed) return false;
    a_.s_->faulted = true;
    a_.s_->error = std::move(e);
    return Complete();
  }

 private:
  bool Complete() {
    a_.s_->completed = true;
    auto conts = std::move(a_.s_->continuations);
    a_.s_->continuations.clear();
    for (auto& fn : conts) fn(a_);
    return true;
  }
  Async<T> a_;
};

// For operations without a value.
struct Unit {};

}  // namespace qv
