#pragma once
// Cooperative tasks: C++20 coroutines owned by a component and resumed by the engine.
//
//   Task Blink(int n) {
//     for (int i = 0; i < n; ++i) { Show(); co_await WaitForSeconds(0.5f); Hide(); co_await NextFrame(); }
//   }
//   TaskHandle h = StartTask(Blink(3));   // inside a Component; runs at once up to its first wait
//
// Waits:
//   WaitForSeconds(s)         scaled game time; frozen while timeScale is 0
//   WaitForSecondsRealtime(s) real time; goes on while the game is paused
//   WaitUntil(pred)           checked once per frame after Update
//   WaitWhile(pred)
//   NextFrame()               resumes in the next frame, after Update
//   NextFixedStep()           resumes after the next fixed step's FixedUpdate pass
//   WaitFor(async)            resumes in the first frame after the Async completes
//   co_await OtherTask()      runs a sub-task to its end inside this one
//
// A task dies with its owner: deactivating or destroying the owner's object, disabling is NOT enough
// (as in the engines players know), StopTask(handle) and StopAllTasks() end it too. Ending a task
// destroys its coroutine frame, so locals are destructed; code after the current wait never runs.
// Tasks run on the main thread only.
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/engine/Async.h"

namespace qv {

class Component;
struct TaskState;

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Release();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Release(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const { return !h_ || h_.done(); }

  // Awaiting a task runs it as a sub-task.
  bool await_ready() const noexcept { return Done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const noexcept {}

  Handle Detach() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  void Release() {
    if (h_) h_.destroy();
    h_ = nullptr;
  }
  Handle h_;
};

// A handle to a started task; stays valid (and reports not running) after the task ends.
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::weak_ptr<TaskState> s) : s_(std::move(s)) {}
  bool IsRunning() const;
  void Stop();
  explicit operator bool() const { return IsRunning(); }

 private:
  std::weak_ptr<TaskState> s_;
};

enum class WaitKind { None, Scaled, Realtime, Predicate, NextFrame, NextFixedStep, Async };

// Engine side of one running task. Not for game code.
struct TaskState {
  Component* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> resume;
  WaitKind kind = WaitKind::None;
  double until = 0;
  std::int64_t frame = 0;
  std::function<bool()> pred;
  bool predValue = true;  // WaitUntil resumes when pred() == predValue
  std::shared_ptr<const AsyncStateBase> async;
  bool running = false, done = false, stopRequested = false;
  void DestroyFrame();
};

// The task being resumed right now (awaiters register their wait on it).
TaskState* CurrentTask();

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
// A predicate for WaitUntil/WaitWhile built in the co_await expression itself must not own anything:
// GCC 12 destroys such a lambda temporary twice when it holds a capture with a destructor (a string, a
// shared pointer, a Ref). Name the predicate first:
//   auto shown = [name] { return Find(name) != nullptr; };
//   co_await WaitUntil(shown);
// Lambdas capturing only `this`, pointers or numbers may stay inline. The deleted overloads below turn
// the dangerous form into a compile error.
template <class F>
concept OwningPredicateTemporary =
    !std::is_lvalue_reference_v<F> && !std::is_trivially_destructible_v<std::remove_cvref_t<F>> &&
    !std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;

struct WaitUntil {
  std::function<bool()> pred;
  bool want = true;
  explicit WaitUntil(std::function<bool()> p, bool w = true) : pred(std::move(p)), want(w) {}
  template <class F>
    requires OwningPredicateTemporary<F>
  explicit WaitUntil(F&&, bool = true) = delete;
  bool await_ready() const { return pred() == want; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
inline WaitUntil WaitWhile(std::function<bool()> p) { return WaitUntil(std::move(p), false); }
template <class F>
  requires OwningPredicateTemporary<F>
WaitUntil WaitWhile(F&&) = delete;
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

template <class T>
struct AsyncAwaiter {
  Async<T> a;
  bool await_ready() const noexcept { return a.IsCompleted(); }
  void await_suspend(std::coroutine_handle<> h) const;
  const Async<T>& await_resume() const noexcept { return a; }
};
void SuspendOnAsync(std::coroutine_handle<> h, std::shared_ptr<const AsyncStateBase> s);
template <class T>
void AsyncAwaiter<T>::await_suspend(std::coroutine_handle<> h) const {
  SuspendOnAsync(h, a.SharedState());
}
// co_await WaitFor(op) gives back the completed Async (check IsFaulted()).
template <class T>
AsyncAwaiter<T> WaitFor(Async<T> a) {
  return AsyncAwaiter<T>{std::move(a)};
}

}  // namespace qv
