#pragma once
// Paths and keys as the hosted service accepts them, and the normal form of values written.
//
// A path is text split on '/'; empty segments are ignored, so "/gold", "gold" and "gold/" are the same
// child. The canonical form joins the segments with '/' ("" is the root).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr size_t kMaxKeyBytes = 768;
inline constexpr size_t kMaxDepth = 32;

// Empty result means the key is acceptable.
std::string CheckKey(std::string_view key);

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing above
// U+10FFFF. Keys and text values must pass; the stores and every reader assume it.
bool IsValidUtf8(std::string_view text);

// Splits and validates; on failure returns false and sets `error`.
bool SplitPath(std::string_view path, std::vector<std::string>& segments, std::string& error);
// Canonical form of `path`, or "" with `error` set.
std::string CanonicalPath(std::string_view path, std::string& error);

std::string JoinPath(std::string_view a, std::string_view b);  // both canonical
std::string ParentPath(std::string_view path);                 // "" for top-level and root
std::string LastKey(std::string_view path);                    // "" for the root
size_t PathDepth(std::string_view path);
// True when `inner` is `outer` itself or lies below it.
bool PathContains(std::string_view outer, std::string_view inner);

// `text` fit for a log line or an error: control bytes escaped as \xNN, long text cut with "...";
// the root path shows as "/".
std::string Printable(std::string_view text, size_t maxBytes = 120);

// The stored form of a value written at a path of depth `baseDepth`: arrays become objects keyed
// "0".."n-1", null members and empty objects vanish (so the result may be null, meaning removal).
// Checks every key, every text value (UTF-8) and the total depth; on failure returns false and sets
// `error`.
bool NormaliseValue(const nlohmann::json& in, size_t baseDepth, nlohmann::json& out, std::string& error);

}  // namespace qv
