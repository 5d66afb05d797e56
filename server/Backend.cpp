#include "server/Backend.h"

#include <filesystem>

#include "platform/db/SqliteStore.h"

namespace qv::server {

int ChangeFeed::Subscribe(ChangeFn fn) {
  std::lock_guard lock(mutex_);
  int id = next_++;
  subs_.emplace_back(id, std::make_shared<ChangeFn>(std::move(fn)));
  return id;
}

void ChangeFeed::Unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(subs_, [id](const auto& s) { return s.first == id; });
}

size_t ChangeFeed::Count() {
  std::lock_guard lock(mutex_);
  return subs_.size();
}

void ChangeFeed::Publish(const std::vector<std::string>& paths) {
  std::vector<std::shared_ptr<ChangeFn>> now;
  {
    std::lock_guard lock(mutex_);
    for (auto& s : subs_) now.push_back(s.second);
  }
  for (auto& fn : now) (*fn)(paths);
}

namespace {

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
      if (!r.apply || r.writes.empty()) return StoreStatus::Ok();
      if (StoreStatus st = store_->Update(r.writes); !st.ok()) return st;
      for (auto& w : r.writes) changed.push_back(w.path);
    }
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
  return MakeStoreBackend(std::move(store), "sqlite " + file);
}

}  // namespace qv::server
