#include "data/RecordJson.h"

#include <cmath>
#include <limits>

#include "data/ListFormats.h"

namespace qv {

using nlohmann::json;
using nlohmann::ordered_json;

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
  j["type"] = EnumValue(m.type);
  j["titleText"] = m.titleText;
  j["mainText"] = m.mainText;
  j["attachment"] = m.attachment;
  return j;
}

std::optional<std::string> LeafText(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number() || v.is_boolean()) return v.dump();
  return std::nullopt;
}

std::optional<std::int32_t> LeafInt(const json& v) {
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  if (v.is_number_integer() || v.is_number_unsigned()) {
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(hi)) return std::nullopt;
      return static_cast<std::int32_t>(u);
    }
    auto i = v.get<std::int64_t>();
    if (i < lo || i > hi) return std::nullopt;
    return static_cast<std::int32_t>(i);
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d) || d < lo || d > hi) return std::nullopt;
    return static_cast<std::int32_t>(d);
  }
  if (v.is_string()) {
    std::int32_t out = 0;
    if (ParseInt32(v.get_ref<const std::string&>(), out)) return out;
  }
  return std::nullopt;
}

namespace {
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
  out = std::move(*t);
  return true;
}

bool ReadIntField(const json& node, const char* key, std::int32_t& out) {
  const json* v = Member(node, key);
  if (!v) return false;
  auto i = LeafInt(*v);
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
    if (s == "true" || s == "True") return out = true, true;
    if (s == "false" || s == "False") return out = false, true;
  }
  return false;
}

namespace {
template <class Read>
bool Need(const json& node, const char* key, std::string& problem, Read read) {
  if (read(node, key)) return true;
  problem = std::string("field ") + key + (Member(node, key) ? " has the wrong form" : " is missing");
  return false;
}
}  // namespace

std::optional<MatchEntry> ReadMatchEntry(const json& node, std::string& problem) {
  MatchEntry e;
  auto text = [](std::string& dst) {
    return [&dst](const json& n, const char* k) { return ReadTextField(n, k, dst); };
  };
  if (!Need(node, "playerID", problem, text(e.playerID))) return std::nullopt;
  if (!Need(node, "playerName", problem, text(e.playerName))) return std::nullopt;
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
  return m;
}

std::optional<PlayerInfo> ReadPlayerInfo(const json& node, std::vector<std::string>& problems) {
  if (!node.is_object()) return std::nullopt;
  PlayerInfo p;
  auto text = [&](const char* key, std::string& dst) {
    dst.clear();
    if (!ReadTextField(node, key, dst))
      problems.push_back(std::string("field ") + key +
                         (Member(node, key) ? " has the wrong form" : " is missing"));
  };
  auto number = [&](const char* key, std::int32_t& dst) {
    dst = 0;
    const json* v = Member(node, key);
    if (!v) return;  // a missing number reads as 0
    if (!ReadIntField(node, key, dst)) problems.push_back(std::string("field ") + key + " is not an integer");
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

}  // namespace qv
