/*
 * Answers a query against a JSON node already in memory. Each child gets a byte-string sort key,
 * children outside the bounds are dropped, and the rest are sorted and then cut to the limits.
 * Bounds and sort keys are compared as plain strings, so both must come from the same
 * order-preserving encoding.
 */
#include "platform/db/QueryEval.h"

#include <algorithm>

#include "platform/db/DbPath.h"
#include "platform/db/JsonOrder.h"

namespace qv {

const nlohmann::json* FindPath(const nlohmann::json& node, std::string_view path) {
  const nlohmann::json* cur = &node;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    // A path that runs through a scalar or an array counts as missing: "a/b" on {"a":5} steps to 5
    // and gives nullptr.
    if (!cur->is_object()) return nullptr;
    auto it = cur->find(std::string(path.substr(i, j - i)));
    if (it == cur->end()) return nullptr;
    cur = &*it;
    i = j + 1;
  }
  return cur;
}

void EvaluateQuery(const nlohmann::json& node, const QuerySpec& spec, StoreChildren& out) {
  out.clear();
  if (!node.is_object()) return;
  EncodedBounds bounds;
  std::string err;
  if (!EncodeBounds(spec, bounds, err)) return;
  std::string child;
  if (spec.order == QuerySpec::Order::Child) child = CanonicalPath(spec.childPath, err);

  struct Entry {
    std::string sort, tie;
    const std::string* key;
    const nlohmann::json* value;
  };
  std::vector<Entry> entries;
  entries.reserve(node.size());
  static const nlohmann::json kNull;
  for (auto it = node.begin(); it != node.end(); ++it) {
    Entry e{{}, EncodeKeyOrder(it.key()), &it.key(), &it.value()};
    if (spec.order == QuerySpec::Order::Key) {
      e.sort = e.tie;
    } else {
      const nlohmann::json* v = FindPath(it.value(), child);
      e.sort = EncodeValueOrder(v ? *v : kNull);
    }
    if (bounds.start && e.sort < *bounds.start) continue;
    if (bounds.end && e.sort > *bounds.end) continue;
    entries.push_back(std::move(e));
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.sort != b.sort ? a.sort < b.sort : a.tie < b.tie;
  });
  size_t from = 0, to = entries.size();
  if (spec.limitToFirst) to = std::min(to, *spec.limitToFirst);
  // With 5 entries and a last-limit of 2, from becomes 3 and entries 3 and 4 remain.
  if (spec.limitToLast && *spec.limitToLast < to) from = to - *spec.limitToLast;
  for (size_t i = from; i < to; ++i) out.emplace_back(*entries[i].key, *entries[i].value);
}

}  // namespace qv
