#pragma once
// The description of an ordered, windowed read of a node's children, shared by the client API and the
// stores. A plain value; Query builds it.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qv {

struct QuerySpec {
  enum class Order { Key, Child };
  Order order = Order::Key;
  std::string childPath;                  // Order::Child: the child path compared ("rankPoint")
  std::optional<nlohmann::json> startAt;  // inclusive lower bound in the chosen order
  std::optional<nlohmann::json> endAt;    // inclusive upper bound in the chosen order
  std::optional<size_t> limitToFirst;     // at most one of the two limits is set
  std::optional<size_t> limitToLast;
};

}  // namespace qv
