/*
 * Runs store work as closures on one worker thread and hands the outcomes to the main thread.
 * Reads, writes and transactions each put a task on the shared WorkQueue; the worker pops it,
 * talks to the store and posts the result through Dispatcher. Reads and listener refreshes both go
 * through Evaluate, while successful writes and committed transactions go through NotifyListeners
 * to find the listeners they touch. A core without a usable store keeps an error text, and these
 * operations fault with it before anything is queued. Database is a thin handle that shares
 * ownership of the core.
 */
#include "platform/db/Database.h"

#include <filesystem>

#include "platform/db/DatabaseCore.h"
#include "platform/db/DbPath.h"
#include "platform/db/JsonOrder.h"
#include "platform/db/MemoryStore.h"
#include "platform/db/SqliteStore.h"
#include "platform/services/DataFolder.h"

namespace qv {
namespace {

constexpr int kMaxConflicts = 25;

std::string Shown(const std::string& path) {
  return Printable(path);
}

// Called on the worker. The posted closure holds only the result source and the value, so it can
// still run after the core is gone.
template <class T>
void Succeed(const char* op, const std::string& path, AsyncSource<T> src, T value) {
  Log::Info("[Database] ", op, " ", Shown(path), " IsCompleted");
  Dispatcher::Post([src, v = std::move(value)]() mutable { src.SetResult(std::move(v)); });
}

template <class T>
void Fail(const char* op, const std::string& path, AsyncSource<T> src, const std::string& why) {
  Log::Error("[Database] ", op, " ", Shown(path), " IsFaulted: ", why);
  Dispatcher::Post([src, why]() mutable { src.SetError(why); });
}

}  // namespace

// ---- DatabaseCore -------------------------------------------------------------------------------

DatabaseCore::DatabaseCore(std::unique_ptr<Store> store, std::string openError, std::string description)
    : store_(std::move(store)), openError_(std::move(openError)), description_(std::move(description)) {
  // A null store must come with an error text, because the operations test openError_ and not
  // store_ before they queue work that dereferences the store.
  if (!store_ && openError_.empty()) openError_ = "no store";
  worker_ = std::thread(&DatabaseCore::WorkerLoop, work_);
}

DatabaseCore::~DatabaseCore() {
  if (std::this_thread::get_id() == worker_.get_id()) {
    // The last handle was dropped by a finished task on the worker: run what is left here, while the
    // core still exists, and let the thread end on its own.
    while (true) {
      std::function<void()> task;
      {
        std::lock_guard lock(work_->mutex);
        if (work_->tasks.empty()) {
          work_->stop = true;
          break;
        }
        // The task is taken out under the lock but run without it, since it may itself enqueue
        // work and the mutex is not recursive.
        task = std::move(work_->tasks.front());
        work_->tasks.pop_front();
      }
      task();
    }
    work_->wake.notify_all();
    // A thread cannot join itself. After the detach, WorkerLoop finds stop set and the queue empty
    // through its own reference to the WorkQueue, and returns.
    worker_.detach();
    return;
  }
  {
    std::lock_guard lock(work_->mutex);
    work_->stop = true;
  }
  work_->wake.notify_all();
  // Blocks until the worker has run the tasks still queued, because the loop leaves only on an
  // empty queue.
  worker_.join();
}

void DatabaseCore::Enqueue(std::function<void()> task) {
  {
    std::lock_guard lock(work_->mutex);
    work_->tasks.push_back(std::move(task));
  }
  work_->wake.notify_one();
}

void DatabaseCore::WorkerLoop(std::shared_ptr<WorkQueue> q) {
  std::unique_lock lock(q->mutex);
  while (true) {
    q->wake.wait(lock, [&] { return q->stop || !q->tasks.empty(); });
    if (q->tasks.empty()) return;  // stopping, and everything started has run
    std::function<void()> task = std::move(q->tasks.front());
    q->tasks.pop_front();
    // Set under the same lock as the pop, so WaitIdle cannot see an empty queue while the popped
    // task has yet to run.
    q->busy = true;
    lock.unlock();
    task();
    task = nullptr;  // captures die here, outside any member of the core
    lock.lock();
    q->busy = false;
    if (q->tasks.empty()) q->idle.notify_all();
  }
}

// Must not be called from a task on the worker: busy stays true until that task returns, so the
// wait would never end. Work queued by others during the wait prolongs it.
void DatabaseCore::WaitIdle() {
  std::unique_lock lock(work_->mutex);
  work_->idle.wait(lock, [this] { return work_->tasks.empty() && !work_->busy; });
}

// Going through the queue keeps hook_ on the worker and makes the new hook apply to transactions
// started after this call.
void DatabaseCore::SetTransactionHook(Database::TransactionHook hook) {
  Enqueue([this, hook = std::move(hook)] { hook_ = hook; });
}

// Runs on the worker. Returns false with `error` set and `out` untouched when the store fails; a
// missing node is a success with a null value.
bool DatabaseCore::Evaluate(const std::string& path, const std::optional<QuerySpec>& query, DataSnapshot& out,
                            std::string& error) {
  if (!query) {
    nlohmann::json v;
    StoreStatus st = store_->Get(path, v);
    if (!st.ok()) {
      error = st.error;
      return false;
    }
    out = DataSnapshot(LastKey(path), std::move(v));
    return true;
  }
  StoreChildren kids;
  StoreStatus st = store_->Query(path, *query, kids);
  if (!st.ok()) {
    error = st.error;
    return false;
  }
  // A query without matches yields null rather than an empty object, so the snapshot reports
  // !Exists().
  nlohmann::json obj = kids.empty() ? nlohmann::json() : nlohmann::json::object();
  std::vector<std::string> order;
  order.reserve(kids.size());
  for (auto& [k, v] : kids) {
    // The JSON object does not keep the order of insertion, so the query's order travels beside
    // it: results "b", "a" are stored as an object and the list {"b", "a"}.
    order.push_back(k);
    obj[k] = std::move(v);
  }
  out = DataSnapshot(LastKey(path), std::move(obj), std::move(order));
  return true;
}

Async<DataSnapshot> DatabaseCore::Read(const std::string& path, const std::optional<QuerySpec>& query) {
  const char* op = query ? "Query" : "GetValue";
  if (!openError_.empty()) return FailLater<DataSnapshot>(op, Shown(path), openError_);
  // The copy of src in the task and the Async returned below refer to the same pending result.
  AsyncSource<DataSnapshot> src;
  Enqueue([this, src, path, query, op] {
    DataSnapshot snap;
    std::string error;
    if (Evaluate(path, query, snap, error))
      Succeed(op, path, src, std::move(snap));
    else
      Fail(op, path, src, error);
  });
  return src.GetAsync();
}

Async<Unit> DatabaseCore::Write(const char* op, const std::string& logPath, std::vector<StoreWrite> writes) {
  if (!openError_.empty()) return FailLater<Unit>(op, Shown(logPath), openError_);
  AsyncSource<Unit> src;
  Enqueue([this, src, op, logPath, writes = std::move(writes)] {
    // An empty list of writes completes successfully without touching the store.
    StoreStatus st = writes.empty() ? StoreStatus::Ok() : store_->Update(writes);
    if (!st.ok()) return Fail(op, logPath, src, st.error);
    // Listeners hear of a change before the writer learns that its write completed.
    NotifyListeners(writes);
    Succeed(op, logPath, src, Unit{});
  });
  return src.GetAsync();
}

// Optimistic loop: read the value, let fn edit a copy, then store the copy only if the node still
// holds what was read. After a conflict it starts again from a fresh read, so fn may run several
// times and must not rely on being called once. It runs on the worker, not on the caller's thread.
Async<TransactionResult> DatabaseCore::Transact(const std::string& path,
                                                std::function<TransactionAction(nlohmann::json&)> fn) {
  const char* op = "RunTransaction";
  if (!openError_.empty()) return FailLater<TransactionResult>(op, Shown(path), openError_);
  AsyncSource<TransactionResult> src;
  Enqueue([this, src, path, fn = std::move(fn), op] {
    for (int conflicts = 0;;) {
      nlohmann::json current;
      if (StoreStatus st = store_->Get(path, current); !st.ok()) return Fail(op, path, src, st.error);
      // `current` has to stay as read, because CompareAndSet later compares the store against it.
      nlohmann::json edited = current;
      TransactionAction action;
      // An exception that left the worker's thread function would terminate the program, so it
      // becomes a faulted result.
      try {
        action = fn(edited);
      } catch (const std::exception& e) {
        return Fail(op, path, src, std::string("the transaction function threw: ") + e.what());
      } catch (...) {
        return Fail(op, path, src, "the transaction function threw");
      }
      if (action == TransactionAction::Abort) {
        Log::Info("[Database] ", op, " ", Shown(path), " aborted by its function");
        // An abort is a successful completion: the flag is false and the snapshot holds the value
        // that was read.
        return Succeed(op, path, src, TransactionResult{false, DataSnapshot(LastKey(path), current)});
      }
      nlohmann::json value;
      std::string error;
      // Brings the edit to the stored form and checks keys and depth before anything is written;
      // the depth of the path counts towards the limit.
      if (!NormaliseValue(edited, PathDepth(path), value, error)) return Fail(op, path, src, error);
      if (path.empty() && !value.is_null() && !value.is_object())
        return Fail(op, path, src, "the root can only hold an object");
      if (hook_) hook_(*store_, path, conflicts + 1);
      bool swapped = false;
      if (StoreStatus st = store_->CompareAndSet(path, current, value, swapped); !st.ok())
        return Fail(op, path, src, st.error);
      if (swapped) {
        NotifyListeners({StoreWrite{path, value}});
        return Succeed(op, path, src, TransactionResult{true, DataSnapshot(LastKey(path), value)});
      }
      // With a limit of 25, the 25th failed swap raises conflicts from 24 to 25 and ends the loop.
      if (++conflicts >= kMaxConflicts)
        return Fail(op, path, src,
                    "gave up after " + std::to_string(kMaxConflicts) +
                        " conflicting writes to the same value; nothing was written");
    }
  });
  return src.GetAsync();
}

// Reads the listener's node or query again and posts an event if the outcome differs from the last
// one delivered. Runs on the worker, which owns the last* fields.
void DatabaseCore::Refresh(const std::shared_ptr<ListenerState>& l) {
  DataSnapshot snap;
  std::string error;
  if (!Evaluate(l->path, l->query, snap, error)) {
    Log::Error("[Database] ValueListener ", Shown(l->path), " IsFaulted: ", error);
    Dispatcher::Post([l, error] {
      // Checked on the main thread at delivery, so an event already posted is dropped if the
      // listener was removed meanwhile.
      if (!l->removed) l->fn(ValueEvent{DataSnapshot(), error});
    });
    return;
  }
  std::vector<std::string> order;
  if (l->query)
    for (const DataSnapshot& c : snap.Children()) order.push_back(c.Key());
  // `delivered` is needed because `last` starts as null: the first read of a missing node would
  // otherwise look unchanged and never be reported. The order is compared separately, since two
  // objects with the same children are equal whatever order the query gave.
  if (l->delivered && snap.Value() == l->last && order == l->lastOrder) return;
  l->delivered = true;
  l->last = snap.Value();
  l->lastOrder = std::move(order);
  Dispatcher::Post([l, snap] {
    if (!l->removed) l->fn(ValueEvent{snap, {}});
  });
}

void DatabaseCore::NotifyListeners(const std::vector<StoreWrite>& writes) {
  for (const auto& l : listeners_) {
    if (l->removed) continue;
    for (const StoreWrite& w : writes) {
      // A change matters in both directions: a listener on "users/u1" is refreshed by a write to
      // "users/u1/gold" and by one to "users". The break limits it to one refresh per batch of
      // writes.
      if (PathContains(l->path, w.path) || PathContains(w.path, l->path)) {
        Refresh(l);
        break;
      }
    }
  }
}

void DatabaseCore::AddListener(std::shared_ptr<ListenerState> l) {
  if (!openError_.empty()) {
    Log::Error("[Database] ValueListener ", Shown(l->path), " IsFaulted: ", openError_);
    Dispatcher::Post([l, e = openError_] {
      if (!l->removed) l->fn(ValueEvent{DataSnapshot(), e});
    });
    return;
  }
  // Registration and first read share one task, so no queued write can fall between them unseen.
  Enqueue([this, l] {
    Log::Info("[Database] ValueListener ", Shown(l->path), " IsCompleted");
    listeners_.push_back(l);
    Refresh(l);
    // Changes made by others arrive from the store's thread and are read again on the worker. The
    // queued task runs only while the core exists: the worker drains its queue before the core goes.
    std::weak_ptr<ListenerState> weak = l;
    std::shared_ptr<WorkQueue> q = work_;
    l->watch = store_->Watch(l->path, [this, q, weak] {
      {
        std::lock_guard lock(q->mutex);
        // Tested under the queue's lock, so nothing is added once the core has begun to stop.
        if (q->stop) return;
        q->tasks.push_back([this, weak] {
          if (auto s = weak.lock(); s && !s->removed) Refresh(s);
        });
      }
      q->wake.notify_one();
    });
  });
}

// The flag silences the listener at once, while the clean-up waits its turn in the queue and so
// runs after the task that registered it.
void DatabaseCore::RemoveListener(std::shared_ptr<ListenerState> l) {
  l->removed = true;
  Enqueue([this, l] {
    // When opening failed, watch is still 0, which keeps this from reaching the null store.
    if (l->watch) store_->Unwatch(l->watch);
    l->watch = 0;
    std::erase(listeners_, l);
  });
}

// ---- Database -----------------------------------------------------------------------------------

Database::Database(std::unique_ptr<Store> store, std::string openError, std::string description)
    : core_(std::make_shared<DatabaseCore>(std::move(store), std::move(openError), std::move(description))) {}

Database::~Database() = default;

bool Database::IsOpen() const {
  return core_->OpenError().empty();
}
const std::string& Database::OpenError() const {
  return core_->OpenError();
}
DatabaseReference Database::Root() const {
  return DatabaseReference(core_, "", "");
}
std::string Database::NewPushKey() const {
  return core_->PushIds().Next();
}
void Database::WaitIdle() const {
  core_->WaitIdle();
}

void Database::SetPushKeyClock(std::function<int64_t()> nowMs, uint64_t seed) const {
  core_->PushIds().Reset(std::move(nowMs), seed);
}

void Database::SetTransactionHook(TransactionHook hook) const {
  core_->SetTransactionHook(std::move(hook));
}

std::shared_ptr<Database> OpenDatabase(const std::string& where) {
  IgnoreFileSizeSignal();  // a size limit then fails the write (SQLITE_FULL) instead of killing us
  if (where.empty() || where == "memory")
    return std::make_shared<Database>(std::make_unique<MemoryStore>(), "", "memory");
  std::filesystem::path parent = std::filesystem::path(where).parent_path();
  std::string error;
  std::unique_ptr<SqliteStore> store;
  // A bare file name has no parent folder, so there is nothing to create before opening.
  if (parent.empty() || EnsureFolder(parent.string()))
    store = SqliteStore::Open(where, error);
  else
    error = "cannot create folder " + parent.string();
  if (!store) {
    Log::Error("[Database] Open ", where, " IsFaulted: ", error);
    return std::make_shared<Database>(nullptr, error, where);
  }
  Log::Info("[Database] Open ", where, " IsCompleted");
  return std::make_shared<Database>(std::move(store), "", where);
}

}  // namespace qv
