#pragma once
// The whole tree in one JSON object in memory; nothing survives the process. For tests and tools.
#include "platform/db/Store.h"

namespace qv {

class MemoryStore final : public Store {
 public:
  StoreStatus Get(const std::string& path, nlohmann::json& out) override;
  StoreStatus Update(const std::vector<StoreWrite>& writes) override;
  StoreStatus CompareAndSet(const std::string& path, const nlohmann::json& expected,
                            const nlohmann::json& value, bool& swapped) override;
  StoreStatus Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) override;

 private:
  void Put(const std::string& path, const nlohmann::json& value);
  nlohmann::json root_ = nlohmann::json::object();
};

}  // namespace qv
