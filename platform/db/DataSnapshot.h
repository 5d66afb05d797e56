#pragma once
// An immutable view of one node of the database tree at the moment it was read.
//
// A snapshot is a cheap shared handle: copies, Child() and Children() share the same parsed JSON, so
// they are safe to keep after the operation that produced them. Any thread may read a snapshot.
//
//   Key()               the last path segment of the node ("" for the root)
//   Exists()            false when nothing is stored there (Value() is then null)
//   Value()             the node as JSON; objects hold children, arrays never appear (stored arrays
//                       come back as objects keyed "0".."n-1")
//   Child(path)         a descendant by relative path ("deck/3"); a missing one gives !Exists()
//   Children()          the direct children: in query order for a query result, else in key order
//                       (keys that read as 32-bit integers first, numerically; then the rest)
//   ChildrenCount()     number of direct children (0 for a leaf or a missing node)
//   GetRawJsonValue()   the value as JSON text; "" when the node does not exist
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class DataSnapshot {
 public:
  DataSnapshot();
  // `order` lists the child keys in the order Children() must give them (a query result); empty means
  // key order.
  DataSnapshot(std::string key, nlohmann::json value, std::vector<std::string> order = {});

  const std::string& Key() const { return key_; }
  bool Exists() const { return !node_->is_null(); }
  const nlohmann::json& Value() const { return *node_; }
  DataSnapshot Child(std::string_view path) const;
  bool HasChild(std::string_view path) const { return Child(path).Exists(); }
  bool HasChildren() const { return ChildrenCount() > 0; }
  std::vector<DataSnapshot> Children() const;
  size_t ChildrenCount() const;
  std::string GetRawJsonValue() const;

 private:
  DataSnapshot(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node, std::string key);

  std::shared_ptr<const nlohmann::json> root_;
  const nlohmann::json* node_;
  std::string key_;
  // Only the snapshot made from a query result carries an order; its children use key order.
  std::shared_ptr<const std::vector<std::string>> order_;
};

}  // namespace qv
