/*
 * Turns records into JSON and back. The writers fill ordered objects key by key; the readers build
 * on Member, which finds a key, and on LeafText and LeafInt, which convert one value. Entry and
 * mail readers stop at the first bad field through Need, while ReadPlayerInfo goes on and collects
 * problems, so one damaged field does not cost the player the rest of the record.
 */
#include "data/RecordJson.h"

#include <cmath>
#include <limits>

#include "data/Amounts.h"
#include "data/ListFormats.h"
#include "data/Settlement.h"

namespace qv {

using nlohmann::json;
using nlohmann::ordered_json;

// ordered_json keeps insertion order, so the order of these assignments is the key order of the
// stored text.
ordered_json ToJson(const PlayerInfoInit& p) {
  ordered_json j;
  j["userID"] = p.userID;
  j["playerName"] = p.playerName;
  j["rankPoint"] = p.rankPoint;
  j["gold"] = p.gold;
  j["moonstone"] = p.moonstone;
  j["stage"] = p.stage;
  j["leagueReward"] = p.leagueReward;
  j["specialPackage"] = p.specialPackage;
  j["collections"] = p.collections;
  // Written as an array; ReadPlayerInfo also accepts an object with the keys "0" to "3".
  j["deck"] = ordered_json::array({p.deck[0], p.deck[1], p.deck[2], p.deck[3]});
  j["coins"] = p.coins;
  return j;
}

ordered_json ToJson(const MatchEntry& e) {
  ordered_json j;
  j["playerID"] = e.playerID;
  j["playerName"] = e.playerName;
  j["rankPoint"] = e.rankPoint;
  j["deckInfo"] = e.deckInfo;
  return j;
}

ordered_json ToJson(const ReMatchEntry& e) {
  ordered_json j;
  j["playerID"] = e.playerID;
  j["playerName"] = e.playerName;
  j["rankPoint"] = e.rankPoint;
  j["rankPointChanged"] = e.rankPointChanged;
  j["deckInfo"] = e.deckInfo;
  j["bWin"] = e.bWin;
  return j;
}

ordered_json ToJson(const Mail& m) {
  ordered_json j;
  // Stored as the enum's number, which ReadMail turns back with EnumFromValue. The disposed flag
  // is left out, so a mail read back starts undisposed.
  j["type"] = EnumValue(m.type);
  j["titleText"] = m.titleText;
  j["mainText"] = m.mainText;
  j["attachment"] = m.attachment;
  return j;
}

// Rebuilds the value node by node, recursing into objects and arrays. Going through dump and parse
// instead would throw on text that is not UTF-8.
json ToPlainJson(const ordered_json& j) {
  if (j.is_object()) {
    json out = json::object();
    for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = ToPlainJson(it.value());
    return out;
  }
  if (j.is_array()) {
    json out = json::array();
    for (const auto& v : j) out.push_back(ToPlainJson(v));
    return out;
  }
  if (j.is_string()) return j.get<std::string>();
  if (j.is_boolean()) return j.get<bool>();
  // Must come before the integer test, which is also true for unsigned numbers: 2^63 read as a
  // signed value would turn negative.
  if (j.is_number_unsigned()) return j.get<std::uint64_t>();
  if (j.is_number_integer()) return j.get<std::int64_t>();
  if (j.is_number_float()) return j.get<double>();
  return nullptr;
}

std::optional<std::string> LeafText(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  // dump gives the JSON spelling, so 7 becomes "7" and true becomes "true". Null, arrays and
  // objects have no text form.
  if (v.is_number() || v.is_boolean()) return v.dump();
  return std::nullopt;
}

std::optional<std::int32_t> LeafInt(const json& v, bool* clamped) {
  // Numbers beyond the 32-bit range read as the nearest bound; the caller reports it.
  auto bound = [clamped](double d) {
    if (clamped) *clamped = true;
    // Only the sign of d picks the bound, which is why the unsigned case can simply pass 1.
    return d < 0 ? kAmountMin : kAmountMax;
  };
  // Reset on entry, so a flag reused from an earlier call does not carry over.
  if (clamped) *clamped = false;
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(kAmountMax)) return bound(1);
    return static_cast<std::int32_t>(u);
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if (i < kAmountMin || i > kAmountMax) return bound(static_cast<double>(i));
    return static_cast<std::int32_t>(i);
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 3.0 reads as 3, while 3.5 is refused and not rounded. The range test comes before the cast,
    // because casting a double that does not fit an int32 is undefined.
    if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
    if (d < kAmountMin || d > kAmountMax) return bound(d);
    return static_cast<std::int32_t>(d);
  }
  if (v.is_string()) {
    std::int32_t out = 0;
    // Text that does not parse falls through to nullopt; clamped stays false for text.
    if (ParseInt32(v.get_ref<const std::string&>(), out)) return out;
  }
  return std::nullopt;
}

namespace {
// Points into node, so the result is good only while node lives unchanged. A key that holds null
// is still found, and so is reported as having the wrong form and not as missing.
const json* Member(const json& node, const char* key) {
  if (!node.is_object()) return nullptr;
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}
}  // namespace

bool ReadTextField(const json& node, const char* key, std::string& out) {
  const json* v = Member(node, key);
  if (!v) return false;
  auto t = LeafText(*v);
  if (!t) return false;
  // Written only on success, as in the two readers below; a caller's default survives a failed
  // read.
  out = std::move(*t);
  return true;
}

bool ReadIntField(const json& node, const char* key, std::int32_t& out, bool* clamped) {
  const json* v = Member(node, key);
  if (!v) return false;
  auto i = LeafInt(*v, clamped);
  if (!i) return false;
  out = *i;
  return true;
}

bool ReadBoolField(const json& node, const char* key, bool& out) {
  const json* v = Member(node, key);
  if (!v) return false;
  if (v->is_boolean()) {
    out = v->get<bool>();
    return true;
  }
  if (v->is_string()) {
    const auto& s = v->get_ref<const std::string&>();
    // Just these two spellings of each value count; "TRUE" or the number 1 does not read.
    if (s == "true" || s == "True") return out = true, true;
    if (s == "false" || s == "False") return out = false, true;
  }
  return false;
}

namespace {
template <class Read>
bool Need(const json& node, const char* key, std::string& problem, Read read) {
  // Runs the reader first and looks the key up again only on failure, to tell a missing field from
  // one of the wrong form. problem is untouched on success.
  if (read(node, key)) return true;
  problem = std::string("field ") + key + (Member(node, key) ? " has the wrong form" : " is missing");
  return false;
}
}  // namespace

std::optional<MatchEntry> ReadMatchEntry(const json& node, std::string& problem) {
  MatchEntry e;
  // Makes a reader bound to one destination string, in the shape Need calls.
  auto text = [](std::string& dst) {
    return [&dst](const json& n, const char* k) { return ReadTextField(n, k, dst); };
  };
  if (!Need(node, "playerID", problem, text(e.playerID))) return std::nullopt;
  if (!Need(node, "playerName", problem, text(e.playerName))) return std::nullopt;
  // No clamped flag is passed, so a rankPoint of 3000000000 reads as the upper bound without a
  // word. CheckPublishedRecord catches such a value by looking at the raw node.
  if (!Need(node, "rankPoint", problem,
            [&](const json& n, const char* k) { return ReadIntField(n, k, e.rankPoint); }))
    return std::nullopt;
  if (!Need(node, "deckInfo", problem, text(e.deckInfo))) return std::nullopt;
  return e;
}

std::optional<ReMatchEntry> ReadReMatchEntry(const json& node, std::string& problem) {
  ReMatchEntry e;
  auto text = [](std::string& dst) {
    return [&dst](const json& n, const char* k) { return ReadTextField(n, k, dst); };
  };
  auto integer = [](std::int32_t& dst) {
    return [&dst](const json& n, const char* k) { return ReadIntField(n, k, dst); };
  };
  if (!Need(node, "bWin", problem, [&](const json& n, const char* k) { return ReadBoolField(n, k, e.bWin); }))
    return std::nullopt;
  if (!Need(node, "playerID", problem, text(e.playerID))) return std::nullopt;
  if (!Need(node, "playerName", problem, text(e.playerName))) return std::nullopt;
  if (!Need(node, "rankPoint", problem, integer(e.rankPoint))) return std::nullopt;
  // Logs written before the change was recorded lack the key; they count as no change.
  if (Member(node, "rankPointChanged") &&
      !Need(node, "rankPointChanged", problem, integer(e.rankPointChanged)))
    return std::nullopt;
  if (!Need(node, "deckInfo", problem, text(e.deckInfo))) return std::nullopt;
  return e;
}

std::optional<Mail> ReadMail(const json& node, std::string& problem) {
  std::int32_t type = 0;
  Mail m;
  if (!Need(node, "type", problem, [&](const json& n, const char* k) { return ReadIntField(n, k, type); }))
    return std::nullopt;
  // The number is checked against the enum before it is stored, so a Mail never leaves here with a
  // type outside MailType.
  auto t = EnumFromValue<MailType>(type);
  if (!t) {
    problem = "field type holds " + std::to_string(type) + ", not a mail type";
    return std::nullopt;
  }
  m.type = *t;
  if (!Need(node, "titleText", problem,
            [&](const json& n, const char* k) { return ReadTextField(n, k, m.titleText); }))
    return std::nullopt;
  if (!Need(node, "mainText", problem,
            [&](const json& n, const char* k) { return ReadTextField(n, k, m.mainText); }))
    return std::nullopt;
  if (!Need(node, "attachment", problem,
            [&](const json& n, const char* k) { return ReadIntField(n, k, m.attachment); }))
    return std::nullopt;
  // Refuses the whole mail, since claiming a negative attachment would take moonstones away.
  if (IsOutsideGrantRefused(m.attachment)) {
    problem = "field attachment holds " + std::to_string(m.attachment) + ", a negative grant";
    return std::nullopt;
  }
  return m;
}

std::optional<PlayerInfo> ReadPlayerInfo(const json& node, std::vector<std::string>& problems) {
  if (!node.is_object()) return std::nullopt;
  PlayerInfo p;
  auto text = [&](const char* key, std::string& dst) {
    // Drops the defaults of PlayerInfo: a missing playerName reads as empty and not as "Player1".
    // number does the same, so a missing rankPoint is 0 and not 1000.
    dst.clear();
    if (!ReadTextField(node, key, dst))
      problems.push_back(std::string("field ") + key +
                         (Member(node, key) ? " has the wrong form" : " is missing"));
  };
  auto number = [&](const char* key, std::int32_t& dst) {
    dst = 0;
    const json* v = Member(node, key);
    if (!v) return;  // a missing number reads as 0
    bool clamped = false;
    // A number that was clamped is kept and reported as well. Only that message dumps the value:
    // clamped is set for numbers alone, whereas dumping text that is not UTF-8 would throw.
    if (!ReadIntField(node, key, dst, &clamped))
      problems.push_back(std::string("field ") + key + " is not an integer");
    else if (clamped)
      problems.push_back(std::string("field ") + key + " holds " + v->dump() +
                         ", outside the 32-bit range; read as " + std::to_string(dst));
  };
  text("userID", p.userID);
  text("playerName", p.playerName);
  number("rankPoint", p.rankPoint);
  number("gold", p.gold);
  number("moonstone", p.moonstone);
  number("stage", p.stage);
  text("leagueReward", p.leagueReward);
  text("specialPackage", p.specialPackage);
  text("collections", p.collections);
  const json* deck = Member(node, "deck");
  for (int slot = 0; slot < kDeckSlots; ++slot) {
    const std::string key = std::to_string(slot);
    p.deck[slot].clear();
    const json* v = nullptr;
    // The deck may come back as an object or an array. With {"3": "..."} slot 3 is filled and
    // slots 0 to 2 are reported missing; an array shorter than four leaves its last slots missing
    // in the same way.
    if (deck && deck->is_object()) {
      auto it = deck->find(key);
      if (it != deck->end()) v = &*it;
    } else if (deck && deck->is_array() && slot < static_cast<int>(deck->size())) {
      v = &(*deck)[slot];
    }
    auto t = v ? LeafText(*v) : std::nullopt;
    if (t)
      p.deck[slot] = std::move(*t);
    else
      problems.push_back("field deck/" + key + (v ? " has the wrong form" : " is missing"));
  }
  text("coins", p.coins);
  return p;
}

PendingRankChange ReadPendingRankChange(const json& playerNode) {
  PendingRankChange p;
  const json* s = Member(playerNode, "settlement");
  if (!s || !s->is_object()) return p;
  std::int32_t change = 0;
  auto key = s->find("key");
  // Both parts are needed, and p is filled only once both have been read, so a half-written
  // settlement counts as none. The key here is rankPointChange; defence logs use rankPointChanged.
  if (key == s->end() || !key->is_string() || !ReadIntField(*s, "rankPointChange", change)) return p;
  p.key = key->get<std::string>();
  p.change = change;
  return p;
}

json ToJson(const PendingRankChange& p) {
  // Each inner pair starts with a string, so the braces build an object and not an array of
  // arrays.
  return {{"key", p.key}, {"rankPointChange", p.change}};
}

}  // namespace qv
