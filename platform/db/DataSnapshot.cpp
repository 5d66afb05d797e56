/*
 * Implements snapshots as a shared JSON root plus a pointer to one node inside it. Child and
 * Children move that pointer and pass the root along, so no JSON is copied and the node lives as
 * long as a snapshot holds the root.
 */
#include "platform/db/DataSnapshot.h"

#include <algorithm>

#include "platform/db/JsonOrder.h"

namespace qv {
namespace {
// Stands in for absent nodes, so node_ is never null and Exists() and Value() can dereference it
// unchecked.
const nlohmann::json kMissing;
}

DataSnapshot::DataSnapshot() : node_(&kMissing) {}

DataSnapshot::DataSnapshot(std::string key, nlohmann::json value, std::vector<std::string> order)
    : root_(std::make_shared<const nlohmann::json>(std::move(value))),
      node_(root_.get()),
      key_(std::move(key)) {
  if (!order.empty()) order_ = std::make_shared<const std::vector<std::string>>(std::move(order));
}

DataSnapshot::DataSnapshot(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node,
                           std::string key)
    : root_(std::move(root)), node_(node ? node : &kMissing), key_(std::move(key)) {}

DataSnapshot DataSnapshot::Child(std::string_view path) const {
  const nlohmann::json* cur = node_;
  std::string last;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    // Empty segments are skipped, so "deck//3" reads like "deck/3".
    if (j > i) {
      last.assign(path.substr(i, j - i));
      auto it = cur && cur->is_object() ? cur->find(last) : nlohmann::json::const_iterator();
      cur = cur && cur->is_object() && it != cur->end() ? &*it : nullptr;
    }
    i = j + 1;
  }
  return DataSnapshot(root_, cur, last.empty() && path.empty() ? key_ : last);
}

size_t DataSnapshot::ChildrenCount() const {
  return node_->is_object() ? node_->size() : 0;
}

std::vector<DataSnapshot> DataSnapshot::Children() const {
  std::vector<DataSnapshot> out;
  if (!node_->is_object()) return out;
  // The order describes the children of the root node; keys it names that are not in the object
  // are skipped.
  if (order_ && node_ == root_.get()) {
    for (const std::string& k : *order_) {
      auto it = node_->find(k);
      if (it != node_->end()) out.push_back(DataSnapshot(root_, &*it, k));
    }
    return out;
  }
  // Holds the encoded key, so that sorting encodes each key once and not at every comparison.
  struct Kid {
    std::string order;
    const std::string* key;
    const nlohmann::json* value;
  };
  std::vector<Kid> kids;
  for (auto it = node_->begin(); it != node_->end(); ++it)
    kids.push_back({EncodeKeyOrder(it.key()), &it.key(), &*it});
  std::sort(kids.begin(), kids.end(), [](const Kid& a, const Kid& b) { return a.order < b.order; });
  for (const Kid& k : kids) out.push_back(DataSnapshot(root_, k.value, *k.key));
  return out;
}

std::string DataSnapshot::GetRawJsonValue() const {
  return Exists() ? node_->dump() : std::string();
}

}  // namespace qv
