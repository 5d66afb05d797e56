// The per-player rules: one table of path patterns, each with a named read check and a named write
// check. A write is judged per record: the record's value before and after the write is handed to the
// record's check, so a rule sees the whole change whatever path the client wrote at.
#include "server/Rules.h"

#include <map>
#include <optional>

#include "data/Leagues.h"
#include "data/ListFormats.h"
#include "data/PlayerInfo.h"
#include "data/RecordJson.h"
#include "data/StorePaths.h"
#include "platform/db/DbPath.h"
#include "platform/db/MemoryStore.h"

namespace qv::server {
namespace {

using nlohmann::json;

constexpr int kHeroCatalogue = 48;  // hero indexes 0..47
constexpr size_t kMaxText = 4096;   // any text field
constexpr size_t kMaxRecordBytes = 64 * 1024;

struct Record {
  std::string path;                 // the record's node ("rank/u1")
  std::vector<std::string> params;  // the values bound to $ segments, in order
};

struct WriteContext {
  const Actor& who;
  const Record& rec;
  const json& before;
  const json& after;
  bool conditional;
  ReadView& view;
  std::vector<StoreWrite>& extra;  // bookkeeping the server adds
};

using ReadCheck = Decision (*)(const Actor&, const Record&, const std::string& path);
using WriteCheck = Decision (*)(WriteContext&);

// ---- shapes -------------------------------------------------------------------------------------------

// Every leaf: text within kMaxText, numbers finite; and the record within kMaxRecordBytes.
Decision GenericShape(const json& v) {
  if (v.is_null()) return Decision::Allow();
  if (v.dump().size() > kMaxRecordBytes) return Decision::Bad("the record is larger than 64 KB");
  std::vector<const json*> todo{&v};
  while (!todo.empty()) {
    const json* n = todo.back();
    todo.pop_back();
    if (n->is_object()) {
      for (auto& c : *n) todo.push_back(&c);
    } else if (n->is_string() && n->get_ref<const std::string&>().size() > kMaxText) {
      return Decision::Bad("a text field is longer than 4096 bytes");
    }
  }
  return Decision::Allow();
}

// "index,level|" items with an index 0..47 and a level 1..11 each (up to `maxItems`).
std::string CheckDeckText(const json& v, size_t maxItems) {
  if (!v.is_string()) return "is not text";
  auto items = ParseDeck(v.get<std::string>());
  if (items.size() > maxItems) return "holds more than " + std::to_string(maxItems) + " heroes";
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& it = items[i];
    if (!it.value) return "item " + std::to_string(i) + ": " + it.problem;
    if (it.value->index < 0 || it.value->index >= kHeroCatalogue)
      return "item " + std::to_string(i) + ": hero index " + std::to_string(it.value->index) +
             " is not 0..47";
    if (it.value->level < 1 || it.value->level > 11)
      return "item " + std::to_string(i) + ": level " + std::to_string(it.value->level) + " is not 1..11";
  }
  return {};
}

bool IsInt(const json& v) {
  return LeafInt(v).has_value();
}

// users/$uid: the known fields in their forms; other fields only within the generic limits.
Decision UserShape(const json& v, const std::string& uid) {
  if (v.is_null()) return Decision::Allow();
  if (!v.is_object()) return Decision::Bad("a player record must be an object");
  if (Decision d = GenericShape(v); !d.ok()) return d;
  for (const char* k : {"rankPoint", "gold", "moonstone", "stage"})
    if (v.contains(k) && !IsInt(v[k])) return Decision::Bad(std::string("field ") + k + " is not an integer");
  for (const char* k : {"playerName", "leagueReward", "specialPackage", "collections", "coins"})
    if (v.contains(k) && !v[k].is_string()) return Decision::Bad(std::string("field ") + k + " is not text");
  if (v.contains("userID") && v["userID"] != uid)
    return Decision::Bad("field userID is not the record's owner");
  if (v.contains("collections")) {
    auto items = ParseCollections(v["collections"].get<std::string>());
    if (items.size() > static_cast<size_t>(kHeroCatalogue))
      return Decision::Bad("collections list more than 48 heroes");
    for (auto& it : items)
      if (!it.value || it.value->level < 0 || it.value->level > 11 || it.value->quantity < 0)
        return Decision::Bad("collections: " + (it.value ? std::string("a level is not 0..11") : it.problem));
  }
  if (v.contains("coins"))
    for (auto& it : ParseCoins(v["coins"].get<std::string>()))
      if (!it.value) return Decision::Bad("coins: " + it.problem);
  if (v.contains("deck")) {
    if (!v["deck"].is_object()) return Decision::Bad("field deck is not a list");
    for (auto& [slot, text] : v["deck"].items())
      if (std::string p = CheckDeckText(text, kDeckSize); !p.empty())
        return Decision::Bad("field deck/" + slot + " " + p);
  }
  return Decision::Allow();
}

// rank/$uid: a published record as matchmaking reads it.
Decision RankShape(const json& v, const std::string& uid) {
  if (v.is_null()) return Decision::Allow();
  if (Decision d = GenericShape(v); !d.ok()) return d;
  std::string problem;
  auto e = ReadMatchEntry(v, problem);
  if (!e) return Decision::Bad("rank record: " + problem);
  if (e->playerID != uid) return Decision::Bad("rank record: playerID is not the record's owner");
  if (e->playerName.size() > 64) return Decision::Bad("rank record: playerName is longer than 64 bytes");
  if (e->rankPoint < kRankPointFloor) return Decision::Bad("rank record: rankPoint is below 1000");
  if (std::string p = CheckPlayableDeck(e->deckInfo, kHeroCatalogue); !p.empty())
    return Decision::Bad("rank record: deckInfo " + p);
  return Decision::Allow();
}

// One defence-log entry.
Decision LogEntryShape(const json& v, const std::string* attacker) {
  if (Decision d = GenericShape(v); !d.ok()) return d;
  std::string problem;
  auto e = ReadReMatchEntry(v, problem);
  if (!e) return Decision::Bad("defence log entry: " + problem);
  if (attacker && e->playerID != *attacker)
    return Decision::Bad("defence log entry: playerID is not the writer");
  if (std::abs(e->rankPointChanged) > kMaxRankPointChange)
    return Decision::Bad("defence log entry: rankPointChanged is beyond one battle");
  if (std::string p = CheckPlayableDeck(e->deckInfo, kHeroCatalogue); !p.empty())
    return Decision::Bad("defence log entry: deckInfo " + p);
  return Decision::Allow();
}

Decision DefenseLogShape(const json& v) {
  if (v.is_null()) return Decision::Allow();
  if (!v.is_object()) return Decision::Bad("a defence log must be an object");
  for (auto& [k, c] : v.items()) {
    if (k == "cnt") {
      if (!IsInt(c) || *LeafInt(c) < 0) return Decision::Bad("defence log cnt is not a count");
    } else if (k == "logs") {
      if (!c.is_object()) return Decision::Bad("defence log logs is not a list");
      for (auto& [key, entry] : c.items())
        if (Decision d = LogEntryShape(entry, nullptr); !d.ok()) return d;
    } else {
      return Decision::Bad("defence log holds an unknown field " + k);
    }
  }
  return Decision::Allow();
}

// ---- battles ------------------------------------------------------------------------------------------

// The open parts of the battle `attacker` started against `defender`: "rank", "log", "cnt".
json OpenBattle(ReadView& view, const std::string& attacker, const std::string& defender) {
  json v;
  if (!view.Get(std::string(kBattlesNode) + "/" + attacker + "/" + defender, v).ok()) return nullptr;
  return v.is_object() ? v : json();
}

void CloseBattlePart(WriteContext& c, const std::string& defender, const char* part) {
  c.extra.push_back({std::string(kBattlesNode) + "/" + c.who.uid + "/" + defender + "/" + part, nullptr});
}

// ---- read checks --------------------------------------------------------------------------------------

Decision Everyone(const Actor&, const Record&, const std::string&) {
  return Decision::Allow();
}
Decision OwnerOnly(const Actor& who, const Record& r, const std::string&) {
  if (!r.params.empty() && r.params[0] == who.uid) return Decision::Allow();
  return Decision::Deny("only its owner may read " + r.path);
}
Decision OwnerOrCounter(const Actor& who, const Record& r, const std::string& path) {
  if (!r.params.empty() && r.params[0] == who.uid) return Decision::Allow();
  if (path == r.path + "/cnt") return Decision::Allow();
  return Decision::Deny("only its owner may read " + r.path + " (others may read its cnt)");
}
Decision NobodyReads(const Actor&, const Record&, const std::string& path) {
  return Decision::Deny("no one may read " + Printable(path));
}

// ---- write checks -------------------------------------------------------------------------------------

Decision OwnUserRecord(WriteContext& c) {
  if (c.rec.params[0] != c.who.uid) return Decision::Deny("a player writes only their own users record");
  return UserShape(c.after, c.rec.params[0]);
}

Decision RankPoints(WriteContext& c) {
  const std::string& uid = c.rec.params[0];
  if (uid == c.who.uid) {
    if (Decision d = RankShape(c.after, uid); !d.ok()) return d;
    return Decision::Allow();
  }
  // Another player's record: only its rank points, by one battle's change, once per battle.
  if (!c.conditional)
    return Decision::Deny("another player's rank points change only by a conditional write");
  if (!c.before.is_object() || !c.after.is_object())
    return Decision::Deny("another player's rank record may not be created or removed");
  json a = c.before, b = c.after;
  a.erase("rankPoint");
  b.erase("rankPoint");
  if (a != b) return Decision::Deny("of another player's rank record only rankPoint may change");
  auto from = LeafInt(c.before.value("rankPoint", json())), to = LeafInt(c.after.value("rankPoint", json()));
  if (!to) return Decision::Bad("rankPoint is not an integer");
  int was = from.value_or(kStartingRankPoint);
  if (std::abs(*to - was) > kMaxRankPointChange || *to < kRankPointFloor)
    return Decision::Deny("the change of rank points is beyond what one battle gives");
  json battle = OpenBattle(c.view, c.who.uid, uid);
  if (!battle.is_object() || !battle.contains("rank"))
    return Decision::Deny("no open ranked battle against " + uid + " allows changing its rank points");
  CloseBattlePart(c, uid, "rank");
  return Decision::Allow();
}

Decision DefenseLogAppend(WriteContext& c) {
  const std::string& uid = c.rec.params[0];
  if (uid == c.who.uid) return DefenseLogShape(c.after);
  if (!c.after.is_object()) return Decision::Deny("another player's defence log may not be removed");
  json before = c.before.is_object() ? c.before : json::object();
  json battle = OpenBattle(c.view, c.who.uid, uid);
  bool logAdded = false, counted = false;
  for (auto& [k, v] : c.after.items()) {
    if (k == "cnt") {
      int was = before.contains("cnt") ? LeafInt(before["cnt"]).value_or(0) : 0;
      auto now = LeafInt(v);
      if (!now) return Decision::Bad("defence log cnt is not an integer");
      if (*now == was) continue;
      if (*now != was + 1) return Decision::Deny("another player raises a defence log's cnt by one only");
      counted = true;
    } else if (k == "logs") {
      if (!v.is_object()) return Decision::Bad("defence log logs is not a list");
      json old = before.value("logs", json::object());
      for (auto& [key, entry] : v.items()) {
        if (old.contains(key)) {
          if (old[key] != entry) return Decision::Deny("another player may not change a defence log entry");
          continue;
        }
        if (logAdded) return Decision::Deny("one battle appends one defence log entry");
        if (Decision d = LogEntryShape(entry, &c.who.uid); !d.ok()) return d;
        logAdded = true;
      }
      for (auto& [key, entry] : old.items())
        if (!v.contains(key)) return Decision::Deny("another player may not remove a defence log entry");
    } else {
      return Decision::Bad("defence log holds an unknown field " + k);
    }
  }
  if (before.contains("cnt") && !c.after.contains("cnt"))
    return Decision::Deny("another player may not remove a defence log's cnt");
  if (!logAdded && !counted) return Decision::Allow();  // nothing changed
  if (!battle.is_object())
    return Decision::Deny("no open ranked battle against " + uid + " allows a defence log");
  if (logAdded) {
    if (!battle.contains("log")) return Decision::Deny("this battle's defence log entry is already written");
    CloseBattlePart(c, uid, "log");
  }
  if (counted) {
    if (!battle.contains("cnt")) return Decision::Deny("this battle's defence log is already counted");
    CloseBattlePart(c, uid, "cnt");
  }
  return Decision::Allow();
}

Decision StartBattle(WriteContext& c) {
  const std::string& attacker = c.rec.params[0];
  const std::string& defender = c.rec.params[1];
  if (attacker != c.who.uid) return Decision::Deny("a player records only their own battles");
  if (c.after.is_null()) return Decision::Allow();  // abandoning
  if (defender == attacker) return Decision::Deny("a battle needs another player");
  json published;
  if (!c.view.Get("rank/" + defender, published).ok() || !published.is_object())
    return Decision::Deny("a ranked battle needs the opponent's published record rank/" + defender);
  // Whatever the client sent, the server records the three parts the settlement may close.
  c.extra.push_back({c.rec.path, json{{"rank", 1}, {"log", 1}, {"cnt", 1}}});
  return Decision::Allow();
}

Decision OperatorsOnly(WriteContext& c) {
  return Decision::Deny("only operators write " + c.rec.path);
}
Decision NobodyWrites(WriteContext& c) {
  return Decision::Deny("no one may write " + c.rec.path);
}

// ---- the table ----------------------------------------------------------------------------------------

// How much of a record a write check is shown: all of it, or only the parts the write touches (for
// records that grow, such as defence logs, whose checks look at the written entries alone).
enum class Scope { Whole, Written };

struct Rule {
  const char* pattern;  // '/'-separated; "$name" matches one key and binds it
  ReadCheck read;
  WriteCheck write;
  Scope scope = Scope::Whole;
};

const Rule kRules[] = {
    // A player's own record (progress, decks, inbox): read and written by its owner alone; values keep
    // the record's forms (list texts, hero indexes 0..47, levels 1..11).
    {"users/$uid", OwnerOnly, OwnUserRecord, Scope::Written},
    // Published rank records: everyone reads them (matchmaking, ranking); the owner publishes a
    // well-formed one; another player changes only its rankPoint, by a conditional write within one
    // battle's change, once per ranked battle they started against it.
    {"rank/$uid", Everyone, RankPoints},
    // Defence logs: the owner reads and tidies them; anyone may read the counter; another player only
    // appends one well-formed entry and raises the counter by one for a battle they started.
    {"defenseLog/$uid", OwnerOrCounter, DefenseLogAppend, Scope::Written},
    // Ranked battles in progress: the attacker records the start against a published record; the server
    // writes what settling may close.
    {"battles/$uid/$opponent", OwnerOnly, StartBattle},
    // The operators' switches (server status, version): read by every player, written by operators.
    {"admin", Everyone, OperatorsOnly},
    // Accounts and tokens of the server itself.
    {"_server", NobodyReads, NobodyWrites},
};

// Paths here are canonical and patterns are written by hand, so a plain split serves both.
std::vector<std::string> Segments(std::string_view path) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    if (j > i) out.emplace_back(path.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

// The rule for `path` and, when the path reaches the rule's depth, the record it names.
const Rule* Find(const std::string& path, std::optional<Record>& rec) {
  std::vector<std::string> segs = Segments(path);
  if (segs.empty()) return nullptr;
  for (const Rule& r : kRules) {
    std::vector<std::string> pat = Segments(r.pattern);
    if (pat[0] != segs[0]) continue;
    if (segs.size() >= pat.size()) {
      Record out;
      for (size_t i = 0; i < pat.size(); ++i) {
        if (pat[i][0] == '$') out.params.push_back(segs[i]);
        out.path = out.path.empty() ? segs[i] : out.path + "/" + segs[i];
      }
      rec = std::move(out);
    }
    return &r;
  }
  return nullptr;
}

}  // namespace

Decision CheckRead(const Actor& who, const std::string& path) {
  std::optional<Record> rec;
  const Rule* r = Find(path, rec);
  if (who.isOperator) {
    if (r && r->read == NobodyReads) return Decision::Deny("no one may read " + Printable(path));
    return Decision::Allow();
  }
  if (!r) return Decision::Deny("no rule lets players read " + Printable(path));
  if (!rec) {
    // Above the records: a whole collection, readable only when every record in it is.
    if (r->read == Everyone) return Decision::Allow();
    return Decision::Deny("players may not read all of " + Printable(path));
  }
  return r->read(who, *rec, path);
}

Decision CheckWrite(const Actor& who, ReadView& view, std::vector<StoreWrite>& writes, bool conditional) {
  std::map<std::string, std::pair<const Rule*, Record>> records;
  std::map<std::string, std::vector<StoreWrite>> byRecord;
  for (const StoreWrite& w : writes) {
    if (w.path.empty()) return Decision::Deny("no one may write the whole tree");
    std::optional<Record> rec;
    const Rule* r = Find(w.path, rec);
    if (r && r->write == NobodyWrites) return Decision::Deny("no one may write " + Printable(w.path));
    if (who.isOperator) continue;
    if (!r) return Decision::Deny("no rule lets players write " + Printable(w.path));
    if (!rec) return Decision::Deny("players write one record at a time, not all of " + Printable(w.path));
    records.emplace(rec->path, std::make_pair(r, *rec));
    byRecord[rec->path].push_back(w);
  }
  std::vector<StoreWrite> extra;
  for (auto& [path, ruleRec] : records) {
    json before;
    if (ruleRec.first->scope == Scope::Whole) {
      if (StoreStatus st = view.Get(path, before); !st.ok()) return Decision{500, st.error};
    } else {
      // Only the written parts, each at its place in the record.
      MemoryStore parts;
      for (const StoreWrite& w : byRecord[path]) {
        json v;
        if (StoreStatus st = view.Get(w.path, v); !st.ok()) return Decision{500, st.error};
        if (!v.is_null()) parts.Update({{"x" + w.path.substr(path.size()), v}});
      }
      parts.Get("x", before);
    }
    // The record after the write, built the way the store would build it.
    MemoryStore scratch;
    scratch.Update({{"x", before}});
    std::vector<StoreWrite> relative;
    for (const StoreWrite& w : byRecord[path])
      relative.push_back({"x" + w.path.substr(path.size()), w.value});
    scratch.Update(relative);
    json after;
    scratch.Get("x", after);
    WriteContext c{who, ruleRec.second, before, after, conditional, view, extra};
    if (Decision d = ruleRec.first->write(c); !d.ok()) return d;
  }
  // Bookkeeping that lies inside a path the client wrote replaces that part of the client's write.
  for (StoreWrite& e : extra) {
    std::erase_if(writes, [&](const StoreWrite& w) { return PathContains(e.path, w.path); });
    writes.push_back(std::move(e));
  }
  return Decision::Allow();
}

}  // namespace qv::server
