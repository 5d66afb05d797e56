#pragma once
// Inside of Database: the worker thread that owns the store, the listener registry and the
// transaction loop. Only the files of platform/db include this header.
//
// Threads: public entry points may be called from any thread and only enqueue work. The store, the
// listener registry and the transaction hook are touched by the worker alone. Results reach the main
// thread through Dispatcher::Post; those closures never refer to the core, so the core may go away
// while they wait.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/PushId.h"
#include "platform/db/Store.h"
#include "platform/engine/Dispatcher.h"
#include "platform/services/Log.h"

namespace qv {

struct ListenerState {
  std::string path;
  std::optional<QuerySpec> query;
  std::function<void(const ValueEvent&)> fn;  // called on the main thread only
  std::atomic<bool> removed{false};
  // Worker only: what the listener saw last, so that unchanged values are not reported again.
  bool delivered = false;
  nlohmann::json last;
  std::vector<std::string> lastOrder;
  int watch = 0;  // the store's watch handle, when others write the store too
};

class DatabaseCore {
 public:
  DatabaseCore(std::unique_ptr<Store> store, std::string openError, std::string description);
  ~DatabaseCore();

  const std::string& OpenError() const { return openError_; }

  Async<DataSnapshot> Read(const std::string& path, const std::optional<QuerySpec>& query);
  // `writes` already normalised and checked; `op` and `logPath` name the operation in the log.
  Async<Unit> Write(const char* op, const std::string& logPath, std::vector<StoreWrite> writes);
  Async<TransactionResult> Transact(const std::string& path,
                                    std::function<TransactionAction(nlohmann::json&)> fn);
  void AddListener(std::shared_ptr<ListenerState> listener);
  void RemoveListener(std::shared_ptr<ListenerState> listener);

  void SetTransactionHook(Database::TransactionHook hook);
  void WaitIdle();
  PushIdGenerator& PushIds() { return pushIds_; }

 private:
  void Enqueue(std::function<void()> task);
  bool Evaluate(const std::string& path, const std::optional<QuerySpec>& query, DataSnapshot& out,
                std::string& error);
  void NotifyListeners(const std::vector<StoreWrite>& writes);
  void Refresh(const std::shared_ptr<ListenerState>& l);

  std::unique_ptr<Store> store_;
  std::string openError_;
  std::string description_;
  PushIdGenerator pushIds_;

  std::vector<std::shared_ptr<ListenerState>> listeners_;  // worker only
  Database::TransactionHook hook_;                         // worker only

  // Shared with the worker thread, so that the loop never touches the core after a task: a task's
  // captures may hold the last handle on the database, and then the core dies on the worker itself.
  struct WorkQueue {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::function<void()>> tasks;
    bool busy = false;
    bool stop = false;
  };
  static void WorkerLoop(std::shared_ptr<WorkQueue> q);
  std::shared_ptr<WorkQueue> work_ = std::make_shared<WorkQueue>();
  std::thread worker_;
};

// Logs the failure and completes the result faulted on the main thread.
template <class T>
Async<T> FailLater(const std::string& op, const std::string& path, const std::string& why) {
  Log::Error("[Database] ", op, " ", path, " IsFaulted: ", why);
  AsyncSource<T> src;
  Dispatcher::Post([src, why]() mutable { src.SetError(why); });
  return src.GetAsync();
}

}  // namespace qv
