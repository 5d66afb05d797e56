/*
 * Runs units and plain reads against a store, then tells the change feed which paths were written.
 * One backend runs each unit in the caller's thread under a mutex; the other passes it to a writer
 * thread and blocks the caller until the batch has ended. Both publish after the writes are
 * applied and with their own locks released, so a subscriber may read from the backend. On the
 * SQLite path subscribers run on the writer thread, so they must not call Transact there: it would
 * wait for the thread it is running on.
 */
#include "server/Backend.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <thread>

#include "platform/db/SqliteStore.h"

namespace qv::server {

// Ids count up from 1 and are not reused. The shared pointer lets Publish keep a callback alive
// after it has left the list.
int ChangeFeed::Subscribe(ChangeFn fn) {
  std::lock_guard lock(mutex_);
  int id = next_++;
  subs_.emplace_back(id, std::make_shared<ChangeFn>(std::move(fn)));
  return id;
}

// An unknown id changes nothing. A Publish that has already copied the list can still call the
// callback after this returns, so a callback must own the state it touches.
void ChangeFeed::Unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(subs_, [id](const auto& s) { return s.first == id; });
}

size_t ChangeFeed::Count() {
  std::lock_guard lock(mutex_);
  return subs_.size();
}

// Calls go out on the publisher's thread, from a copy made under the lock, so a callback may
// subscribe or unsubscribe without deadlock.
void ChangeFeed::Publish(const std::vector<std::string>& paths) {
  std::vector<std::shared_ptr<ChangeFn>> now;
  {
    std::lock_guard lock(mutex_);
    for (auto& s : subs_) now.push_back(s.second);
  }
  for (auto& fn : now) (*fn)(paths);
}

namespace {

// Takes no lock itself: whoever creates it must already have the store to itself, by holding the
// mutex or by being the writer thread.
class LockedView final : public ReadView {
 public:
  explicit LockedView(Store& s) : s_(s) {}
  StoreStatus Get(const std::string& path, nlohmann::json& out) override { return s_.Get(path, out); }
  StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) override {
    return s_.Query(path, spec, out);
  }

 private:
  Store& s_;
};

class StoreBackend final : public Backend {
 public:
  StoreBackend(std::unique_ptr<Store> store, std::string description)
      : store_(std::move(store)), description_(std::move(description)) {}

  StoreStatus Transact(const Unit& unit) override {
    std::vector<std::string> changed;
    {
      std::lock_guard lock(mutex_);
      LockedView view(*store_);
      UnitResult r = unit(view);
      // Ok here also covers a refusal, so a unit has to report its refusal through variables it
      // captured.
      if (!r.apply || r.writes.empty()) return StoreStatus::Ok();
      if (StoreStatus st = store_->Update(r.writes); !st.ok()) return st;
      for (auto& w : r.writes) changed.push_back(w.path);
    }
    // Outside the lock because a subscriber that calls Get takes the same non-recursive mutex.
    changes_.Publish(changed);
    return StoreStatus::Ok();
  }
  StoreStatus Get(const std::string& path, nlohmann::json& out) override {
    std::lock_guard lock(mutex_);
    return store_->Get(path, out);
  }
  StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) override {
    std::lock_guard lock(mutex_);
    return store_->Query(path, spec, out);
  }
  std::string Describe() const override { return description_; }

 private:
  std::mutex mutex_;
  std::unique_ptr<Store> store_;
  std::string description_;
};

// The SQLite file: units queue for one writer thread, which runs every unit waiting at that moment
// inside one transaction (each unit after the ones before it, each in a savepoint) and commits once;
// the units learn their outcome after that commit, so an acknowledged write is on disk. Plain reads
// go to reader connections and never wait for a commit.
class SqliteBackend final : public Backend {
 public:
  SqliteBackend(std::unique_ptr<SqliteStore> store, std::vector<std::unique_ptr<SqliteStore>> readers,
                std::string file)
      : store_(std::move(store)), file_(std::move(file)) {
    for (auto& r : readers) readers_.push_back({std::move(r), std::make_unique<std::mutex>()});
    writer_ = std::thread([this] { WriteLoop(); });
  }
  // The flag is set under the mutex so the writer cannot miss it between testing and sleeping.
  // Joining first keeps the members alive while the last batches run.
  ~SqliteBackend() override {
    {
      std::lock_guard lock(queueMutex_);
      stop_ = true;
    }
    queueWake_.notify_all();
    writer_.join();
  }

  // The queue holds a pointer into this stack frame, which stays valid because the wait does not
  // end until the writer sets done.
  StoreStatus Transact(const Unit& unit) override {
    Pending p{&unit};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&p);
    queueWake_.notify_all();
    doneWake_.wait(lock, [&] { return p.done; });
    return p.status;
  }
  StoreStatus Get(const std::string& path, nlohmann::json& out) override {
    return WithReader([&](Store& s) { return s.Get(path, out); });
  }
  StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) override {
    return WithReader([&](Store& s) { return s.Query(path, spec, out); });
  }
  std::string Describe() const override { return "sqlite " + file_; }

 private:
  struct Pending {
    const Unit* unit;
    StoreStatus status;
    bool done = false;
  };
  struct Reader {
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<std::mutex> mutex;
  };

  // Spreads reads over the connections, taking the first free one from a rotating start. With 8
  // readers and a counter of 10 it tries 2 to 7, then 0 and 1, and if all are busy waits for 2. At
  // least one reader must exist, or the modulo divides by zero.
  template <class F>
  StoreStatus WithReader(F&& f) {
    size_t start = next_++ % readers_.size();
    for (size_t i = 0; i < readers_.size(); ++i) {
      Reader& r = readers_[(start + i) % readers_.size()];
      std::unique_lock lock(*r.mutex, std::try_to_lock);
      if (lock.owns_lock()) return f(*r.store);
    }
    Reader& r = readers_[start];
    std::lock_guard lock(*r.mutex);
    return f(*r.store);
  }

  void WriteLoop() {
    while (true) {
      std::vector<Pending*> batch;
      {
        std::unique_lock lock(queueMutex_);
        queueWake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // An empty queue after the wait means stop was set, so units queued before the stop still
        // run.
        if (queue_.empty()) return;
        batch.swap(queue_);
      }
      std::vector<std::string> changed;
      StoreStatus begun = store_->BeginBatch();
      for (Pending* p : batch) {
        if (!begun.ok()) {
          p->status = begun;
          continue;
        }
        LockedView view(*store_);
        UnitResult r = (*p->unit)(view);
        if (!r.apply || r.writes.empty()) continue;
        // A failed update marks this unit alone; the loop goes on to the next one.
        p->status = store_->Update(r.writes);
        if (p->status.ok())
          for (auto& w : r.writes) changed.push_back(w.path);
      }
      if (begun.ok()) {
        StoreStatus committed = store_->EndBatch(true);
        // A failed commit undoes the whole batch, so its status replaces each unit's own result
        // and no path is announced.
        if (!committed.ok()) {
          changed.clear();
          for (Pending* p : batch) p->status = committed;
        }
      }
      // Comes before done is set, so subscribers have been told by the time Transact returns.
      if (!changed.empty()) changes_.Publish(changed);
      {
        std::lock_guard lock(queueMutex_);
        // Once done is set and the lock released, the caller may destroy its Pending, so the batch
        // must not be touched afterwards.
        for (Pending* p : batch) p->done = true;
      }
      doneWake_.notify_all();
    }
  }

  std::unique_ptr<SqliteStore> store_;
  std::vector<Reader> readers_;
  std::atomic<size_t> next_{0};
  std::string file_;
  std::mutex queueMutex_;
  std::condition_variable queueWake_, doneWake_;
  std::vector<Pending*> queue_;
  bool stop_ = false;
  std::thread writer_;
};

}  // namespace

std::unique_ptr<Backend> MakeStoreBackend(std::unique_ptr<Store> store, std::string description) {
  return std::make_unique<StoreBackend>(std::move(store), std::move(description));
}

std::unique_ptr<Backend> OpenSqliteBackend(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create folder " + dir + ": " + ec.message();
    return nullptr;
  }
  std::string file = dir + "/server.db";
  auto store = SqliteStore::Open(file, error);
  if (!store) return nullptr;
  std::vector<std::unique_ptr<SqliteStore>> readers;
  for (int i = 0; i < 8; ++i) {
    auto r = SqliteStore::OpenReader(file, error);
    if (!r) return nullptr;
    readers.push_back(std::move(r));
  }
  return std::make_unique<SqliteBackend>(std::move(store), std::move(readers), file);
}

StoreStatus SeedAdminNode(Backend& backend, const std::string& version) {
  bool odd = false;
  StoreStatus st = backend.Transact([&](ReadView& view) {
    UnitResult r;
    nlohmann::json admin;
    // Cleared on each run, because a repeated unit must not inherit the verdict of an earlier one.
    odd = false;
    if (StoreStatus read = view.Get("admin", admin); !read.ok() || (!admin.is_null() && !admin.is_object())) {
      odd = true;
      r.apply = false;
      return r;
    }
    // With admin holding just {"serverStatus":"off"}, this line writes nothing and the next adds
    // appVersion.
    if (admin.is_null() || !admin.contains("serverStatus")) r.writes.push_back({"admin/serverStatus", "on"});
    if (admin.is_null() || !admin.contains("appVersion")) r.writes.push_back({"admin/appVersion", version});
    return r;
  });
  if (st.ok() && odd) return StoreStatus::Fail("admin/ is not an object");
  return st;
}

}  // namespace qv::server
