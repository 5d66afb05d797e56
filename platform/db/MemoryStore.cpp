/*
 * Serves reads, writes and queries from a single JSON tree. All changes to the tree go through
 * Put, which Update and CompareAndSet call only after their root checks have passed. No lock is
 * taken here, so callers must not let a write overlap another call.
 */
#include "platform/db/MemoryStore.h"

#include "platform/db/DbPath.h"
#include "platform/db/QueryEval.h"

namespace qv {

StoreStatus MemoryStore::Get(const std::string& path, nlohmann::json& out) {
  const nlohmann::json* v = FindPath(root_, path);
  out = v ? *v : nlohmann::json();
  if (out.is_object() && out.empty()) out = nullptr;  // the empty root
  return StoreStatus::Ok();
}

void MemoryStore::Put(const std::string& path, const nlohmann::json& value) {
  std::vector<std::string> segs;
  std::string err;
  // The outcome is not examined, so paths must already be valid when they arrive.
  SplitPath(path, segs, err);
  if (segs.empty()) {
    // Removing the root leaves an empty object, not null.
    root_ = value.is_null() ? nlohmann::json::object() : value;
    return;
  }
  if (value.is_null()) {
    // Remove the leaf, then every ancestor left empty, as the tree holds no empty objects.
    if (!root_.is_object()) return;
    std::vector<nlohmann::json*> chain{&root_};
    for (size_t i = 0; i + 1 < segs.size(); ++i) {
      // A missing node or a leaf on the way means there is nothing to remove.
      auto it = chain.back()->find(segs[i]);
      if (it == chain.back()->end() || !it->is_object()) return;
      chain.push_back(&*it);
    }
    chain.back()->erase(segs.back());
    // If "a/b/c" was the only entry, the chain is root, a, b: b is now empty and leaves a, then a
    // leaves the root. The loop ends at the first ancestor that still has members and never
    // removes the root.
    for (size_t i = chain.size() - 1; i > 0 && chain[i]->empty(); --i) chain[i - 1]->erase(segs[i - 1]);
    return;
  }
  if (!root_.is_object()) root_ = nlohmann::json::object();
  nlohmann::json* cur = &root_;
  for (size_t i = 0; i + 1 < segs.size(); ++i) {
    nlohmann::json& next = (*cur)[segs[i]];
    if (!next.is_object()) next = nlohmann::json::object();  // a leaf on the way becomes a node
    cur = &next;
  }
  (*cur)[segs.back()] = value;
}

StoreStatus MemoryStore::Update(const std::vector<StoreWrite>& writes) {
  // Every write is checked before the first is applied, so a refused batch leaves the tree
  // unchanged.
  for (const StoreWrite& w : writes)
    if (StoreStatus st = CheckRootWrite(w.path, w.value); !st.ok()) return st;
  for (const StoreWrite& w : writes) Put(w.path, w.value);
  return StoreStatus::Ok();
}

StoreStatus MemoryStore::CompareAndSet(const std::string& path, const nlohmann::json& expected,
                                       const nlohmann::json& value, bool& swapped) {
  swapped = false;
  if (StoreStatus st = CheckRootWrite(path, value); !st.ok()) return st;
  nlohmann::json current;
  Get(path, current);
  // A missing path reads as null, so expecting null means "only if nothing is there".
  swapped = current == expected;
  if (swapped) Put(path, value);
  return StoreStatus::Ok();
}

StoreStatus MemoryStore::Query(const std::string& path, const QuerySpec& spec, StoreChildren& out) {
  const nlohmann::json* v = FindPath(root_, path);
  out.clear();
  if (v) EvaluateQuery(*v, spec, out);
  return StoreStatus::Ok();
}

}  // namespace qv
