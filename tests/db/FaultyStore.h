#pragma once
// A memory store whose writes fail on demand, as a full disk or a lost connection makes them fail.
// The test sets `failWrite` (any thread may read it: the database worker calls the store).
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/db/Database.h"
#include "platform/db/MemoryStore.h"

namespace qv::dbtest {

class FaultyStore final : public Store {
 public:
  // `op` numbers the store's write operations (an update of several paths is one operation).
  using Predicate = std::function<bool(int op, const std::string& path, const nlohmann::json& value)>;
  struct Control {
    std::mutex mutex;
    Predicate failWrite;  // true: the write fails and changes nothing
    int failed = 0;
    int op = 0;
    void Set(Predicate p) {
      std::lock_guard lock(mutex);
      failWrite = std::move(p);
    }
  };

  explicit FaultyStore(std::shared_ptr<Control> c) : control_(std::move(c)) {}

  StoreStatus Get(const std::string& path, nlohmann::json& out) override { return inner_.Get(path, out); }
  StoreStatus Update(const std::vector<StoreWrite>& writes) override {
    NextOp();
    for (const StoreWrite& w : writes)
      if (Fails(w.path, w.value)) return StoreStatus::Fail("database or disk is full");
    return inner_.Update(writes);
  }
  StoreStatus CompareAndSet(const std::string& path, const nlohmann::json& expected,
                            const nlohmann::json& value, bool& swapped) override {
    swapped = false;
    NextOp();
    if (Fails(path, value)) return StoreStatus::Fail("database or disk is full");
    return inner_.CompareAndSet(path, expected, value, swapped);
  }
  StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) override {
    return inner_.Query(path, spec, out);
  }

 private:
  void NextOp() {
    std::lock_guard lock(control_->mutex);
    ++control_->op;
  }
  bool Fails(const std::string& path, const nlohmann::json& value) {
    std::lock_guard lock(control_->mutex);
    if (!control_->failWrite || !control_->failWrite(control_->op, path, value)) return false;
    ++control_->failed;
    return true;
  }
  std::shared_ptr<Control> control_;
  MemoryStore inner_;
};

inline std::shared_ptr<Database> OpenFaultyDatabase(const std::shared_ptr<FaultyStore::Control>& control) {
  return std::make_shared<Database>(std::make_unique<FaultyStore>(control), "", "faulty");
}

}  // namespace qv::dbtest
