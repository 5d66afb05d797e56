/*
 * Turns JSON values and keys into byte strings whose byte order is the query order, and checks
 * queries with the same encoders. A leading byte ranks the kind and the bytes after it rank within
 * that kind. Bounds pass through the encoder that fits the query's order, so they compare directly
 * with encoded keys or values.
 */
#include "platform/db/JsonOrder.h"

#include <charconv>
#include <cstring>

#include "platform/db/DbPath.h"

namespace qv {
namespace {

// These numbers are the ranking itself, written as the first byte of each encoding; renumbering
// them reorders query results.
enum : char { kNull = 0, kFalse = 1, kTrue = 2, kNumber = 3, kString = 4, kObject = 5 };

void AppendBigEndian(std::string& out, uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// IEEE doubles ordered as unsigned integers: flip the sign bit of positives, every bit of negatives.
uint64_t OrderedBits(double d) {
  if (d == 0) d = 0;  // -0 sorts with +0
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  // 1.0 (0x3FF0...) becomes 0xBFF0..., -1.0 (0xBFF0...) becomes 0x400F... and -2.0 (0xC000...)
  // becomes 0x3FFF..., so -2 < -1 < 1 holds for the unsigned results.
  return (bits & (1ull << 63)) ? ~bits : bits | (1ull << 63);
}

}  // namespace

std::string EncodeValueOrder(const nlohmann::json& v) {
  std::string out;
  if (v.is_boolean()) {
    out.push_back(v.get<bool>() ? kTrue : kFalse);
  } else if (v.is_number()) {
    out.push_back(kNumber);
    // Integers pass through double, so those beyond 2^53 can share an encoding: 9007199254740993
    // encodes as 9007199254740992.
    AppendBigEndian(out, OrderedBits(v.get<double>()), 8);
  } else if (v.is_string()) {
    out.push_back(kString);
    out += v.get_ref<const std::string&>();
  } else if (v.is_object() || v.is_array()) {
    // Contents are not encoded, so all objects and arrays tie with one another.
    out.push_back(kObject);
  } else {
    out.push_back(kNull);
  }
  return out;
}

std::optional<int32_t> KeyAsInt32(std::string_view key) {
  // The longest accepted key, "-2147483648", has 11 characters; the limit also keeps the parse
  // well within int64_t.
  if (key.empty() || key.size() > 11) return std::nullopt;
  size_t digits = key[0] == '-' ? 1 : 0;
  if (digits == key.size()) return std::nullopt;
  if (key[digits] == '0' && key.size() > digits + 1) return std::nullopt;  // "007"
  if (key == "-0") return std::nullopt;
  int64_t v = 0;
  auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
  // from_chars stops at the first character it cannot use, so the end pointer must be compared to
  // reject "12a".
  if (ec != std::errc() || p != key.data() + key.size()) return std::nullopt;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

std::string EncodeKeyOrder(std::string_view key) {
  std::string out;
  if (auto i = KeyAsInt32(key)) {
    out.push_back(0);
    // Flipping the sign bit puts negatives first: -5 gives 0x7FFFFFFB, 0 gives 0x80000000 and 17
    // gives 0x80000011.
    AppendBigEndian(out, static_cast<uint32_t>(*i) ^ 0x80000000u, 4);
  } else {
    out.push_back(1);
    out += key;
  }
  return out;
}

std::optional<std::string> CheckQuery(const QuerySpec& spec) {
  if (spec.limitToFirst && spec.limitToLast) return "a query takes LimitToFirst or LimitToLast, not both";
  if ((spec.limitToFirst && *spec.limitToFirst == 0) || (spec.limitToLast && *spec.limitToLast == 0))
    return "a query limit must be at least 1";
  if (spec.order == QuerySpec::Order::Child) {
    std::string err;
    std::string canon = CanonicalPath(spec.childPath, err);
    if (!err.empty()) return "OrderByChild: " + err;
    if (canon.empty()) return "OrderByChild needs a child path";
  }
  EncodedBounds b;
  std::string err;
  if (!EncodeBounds(spec, b, err)) return err;
  return std::nullopt;
}

bool EncodeBounds(const QuerySpec& spec, EncodedBounds& out, std::string& error) {
  auto one = [&](const std::optional<nlohmann::json>& v, std::optional<std::string>& dst) {
    if (!v) return true;
    if (spec.order == QuerySpec::Order::Key) {
      if (v->is_string())
        dst = EncodeKeyOrder(v->get_ref<const std::string&>());
      else if (v->is_number_integer())
        dst = EncodeKeyOrder(v->dump());
      else {
        error = "a query ordered by key takes text bounds";
        return false;
      }
      return true;
    }
    if (v->is_object() || v->is_array()) {
      error = "a query bound must be null, a boolean, a number or text";
      return false;
    }
    dst = EncodeValueOrder(*v);
    return true;
  };
  return one(spec.startAt, out.start) && one(spec.endAt, out.end);
}

}  // namespace qv
