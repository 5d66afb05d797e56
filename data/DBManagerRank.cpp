// Ranked play: the published rank record, matchmaking and bots, rank points, defence logs, the ranking,
// and the server gate.
#include <algorithm>

#include "data/Amounts.h"
#include "data/DBManager.h"
#include "data/Leagues.h"
#include "data/PeerRecords.h"
#include "data/RecordJson.h"
#include "data/StorePaths.h"
#include "platform/db/DbPath.h"
#include "platform/engine/Random.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"

namespace qv {

// ---- own entry and rank refresh ----------------------------------------------------------------------

MatchEntry DBManager::MakePlayerEntry() const {
  // Both the published rank record and the defence log left with an opponent are built from this
  // entry, so both carry the deck in the defence slot.
  return MatchEntry(PlayerInfo.userID, PlayerInfo.playerName, PlayerInfo.rankPoint,
                    PlayerInfo.deck[kDefenseDeckSlot]);
}

// Starts the rewrite without waiting for it. Unlike UpdateUserRank, it does not bring rankPoint
// and userRank in memory up to date.
void DBManager::UpdateMatchEntry() {
  if (!HasUser("UpdateMatchEntry")) return;
  RewriteRankRecord();
}

// Rewrites rank/<uid> inside a transaction: rewriting the whole node would undo an opponent's rank-point
// transaction that landed since our read, so the stored rankPoint is kept; a recorded settlement that
// the record has not applied yet is applied here, once. A defence deck that is not playable is never
// published: the stored one (or the starting deck) stays.
Async<TransactionResult> DBManager::RewriteRankRecord(std::shared_ptr<std::int64_t> before) {
  nlohmann::json entry = ToPlainJson(ToJson(MakePlayerEntry()));
  const bool deckPlayable = CheckPlayableDeck(PlayerInfo.deck[kDefenseDeckSlot], CatalogueSize()).empty();
  if (!deckPlayable)
    Log::Error(kDbTag, "UpdateMatchEntry: the defence deck is not playable; the published deck is kept");
  // Local copies fix these values now. Used directly inside the lambda, the members would be read
  // through this when the transaction runs.
  const PendingRankChange pending = pendingRank_;
  const int catalogueSize = CatalogueSize();
  return RankNode(FDBref, PlayerInfo.userID).RunTransaction([=](nlohmann::json& v) {
    // Each run starts from its own copy of the entry, so a repeated run carries nothing over from
    // the one before.
    nlohmann::json next = entry;
    std::int32_t rp = kStartingRankPoint;
    std::string settled;
    if (v.is_object()) {
      if (auto it = v.find("rankPoint"); it != v.end())
        if (auto stored = LeafInt(*it)) rp = *stored;
      if (auto it = v.find("settled"); it != v.end() && it->is_string()) settled = it->get<std::string>();
      if (!deckPlayable) {
        auto d = v.find("deckInfo");
        // The stored deck passes the same check as the player's own before it is kept; otherwise
        // the starting deck takes its place.
        const bool keep =
            d != v.end() && d->is_string() && CheckPlayableDeck(d->get<std::string>(), catalogueSize).empty();
        next["deckInfo"] = keep ? d->get<std::string>() : std::string(kStartingDeck);
      }
    } else if (!deckPlayable) {
      next["deckInfo"] = std::string(kStartingDeck);
    }
    // Reports the points before the pending change, which lets SettleBattle work out what the
    // change really did. It is set on every run, so the last run's value counts.
    if (before) *before = rp;
    // The key of the last applied settlement is stored next to the points. If it equals the
    // pending key, the change is already in rankPoint and must not be added again.
    if (!pending.empty() && pending.key != settled) {
      rp = ApplyRankPointChange(rp, pending.change);
      settled = pending.key;
    }
    next["rankPoint"] = rp;
    // The whole node is replaced, so the key has to be written back even when nothing was pending.
    // Without it, the next rewrite could apply the same settlement twice.
    if (!settled.empty()) next["settled"] = settled;
    v = std::move(next);
    return TransactionAction::Commit;
  });
}

// Takes the points from the transaction's own snapshot, so changes made by opponents and a
// settlement applied just now are both included. On failure, the rank in memory keeps its old
// value.
Async<Unit> DBManager::UpdateUserRank() {
  if (!HasUser("UpdateUserRank")) return Async<Unit>::FromError("no player");
  AsyncSource<Unit> done;
  Then(RewriteRankRecord(), [this, done](const Async<TransactionResult>& r) mutable {
    if (r.IsFaulted()) {
      Log::Error(kDbTag, "UpdateUserRank.IsFaulted: ", r.Error());
      done.SetError(r.Error());
      return;
    }
    int rp = kStartingRankPoint;
    if (auto v = LeafInt(r.Result().snapshot.Child("rankPoint").Value())) rp = *v;
    PlayerInfo.rankPoint = rp;
    userRank = ComputeRank(rp);
    done.SetResult({});
  });
  return done.GetAsync();
}

UserRank DBManager::ComputeRank(int rankPoint) {
  return qv::ComputeRank(rankPoint);
}
int DBManager::GetLeaguePoint(int rankPoint) {
  return qv::GetLeaguePoint(rankPoint);
}

// Changes the rankPoint leaf of any player's record and leaves the rest of that record alone. A
// bot has no record, so it gets an empty successful result. The identifier is checked before it
// becomes part of a path.
Async<TransactionResult> DBManager::UpdateRankPoint(const std::string& playerID, int value) {
  if (playerID == kBotPlayerID) return Async<TransactionResult>::FromResult({});
  if (!IsValidUserID(playerID)) {
    Log::Error(kDbTag, "UpdateRankPoint: not a valid player identifier; nothing changed");
    return Async<TransactionResult>::FromError("not a valid player identifier");
  }
  return RankNode(FDBref, playerID).Child("rankPoint").RunTransaction([value](nlohmann::json& v) {
    // Missing or unreadable points count as 0 here, not as kStartingRankPoint as in
    // RewriteRankRecord.
    v = ApplyRankPointChange(LeafInt(v).value_or(0), value);
    return TransactionAction::Commit;
  });
}

// ---- matchmaking --------------------------------------------------------------------------------------

namespace {
// Planted or broken records inside a window are skipped, and the window is read further, up to this
// many records per attempt, so that they cannot crowd the real opponents out.
constexpr size_t kSearchReadMax = 96;
}  // namespace

void DBManager::SearchMatch() {
  // A search already running raises OnSearched when it ends; a second one would add to the same list.
  if (bSearching_) return;
  // The flag stays set through all the follow-up queries of RunSearch and is cleared where the
  // search ends.
  bSearching_ = true;
  RunSearch(3);
}

// Acts as a loop in which each callback starts the next attempt. An attempt ends the search, reads
// the same window again with a larger limit, or widens the window and goes back to a limit of 3.
// The opponents found so far stay in opList between attempts.
void DBManager::RunSearch(size_t limit) {
  if (opList.size() >= 2) {
    // Cleared before the event is raised, so that a handler can start a new search right away.
    bSearching_ = false;
    OnSearched.Invoke();
    return;
  }
  // The widest window has been tried. The gap is reset for the next search and bots fill the free
  // places: with one opponent found, one bot is added.
  if (searchGap > kSearchGapMax) {
    searchGap = kSearchGapStart;
    MakePVPBOTEntry(2 - static_cast<int>(opList.size()));
    bSearching_ = false;
    OnSearched.Invoke();
    return;
  }
  const int rp = PlayerInfo.rankPoint;
  // The window reaches searchGap points to each side of the player, so 1000 points and a gap of 50
  // would read 950 to 1050. The 64-bit casts keep the bounds from overflowing near the integer
  // limits. When more records match than the limit allows, the highest are returned.
  Query q = FDBref.Child("rank")
                .OrderByChild("rankPoint")
                .StartAt(static_cast<std::int64_t>(rp) - searchGap)
                .EndAt(static_cast<std::int64_t>(rp) + searchGap)
                .LimitToLast(limit);
  Then(q.GetValue(), [this, limit](const Async<DataSnapshot>& r) {
    if (r.IsFaulted()) {
      Log::Error(kDbTag, "SearchMatching.IsFaulted: ", r.Error());
      bSearching_ = false;
      return;
    }
    const auto children = r.Result().Children();
    // The player's own record normally lies in the window, so a single result usually means that
    // nobody else is there.
    if (children.size() <= 1) {
      searchGap += kSearchGapStep;
      RunSearch(3);
      return;
    }
    // The three highest usable records of what was read, in ascending order.
    std::vector<MatchEntry> usable;
    for (const DataSnapshot& child : children) {
      if (child.Key() == PlayerInfo.userID) continue;
      MatchEntry e;
      std::string problem = CheckPublishedRecord(child.Key(), child.Value(), CatalogueSize(), e);
      if (!problem.empty()) {
        Log::Error(kDbTag, "SearchMatching: rank record ", Printable(child.Key()), " skipped: ", problem);
        continue;
      }
      usable.push_back(std::move(e));
    }
    // A full result means that lower records may remain in the window. The limit then doubles from
    // 3 to 6, 12, 24, 48 and 96, where it stops.
    const bool moreInWindow = children.size() == limit && limit < kSearchReadMax;
    if (usable.size() < 3 && moreInWindow) {
      RunSearch(std::min(limit * 2, kSearchReadMax));
      return;
    }
    // The records are in ascending order of points, so cutting at the front keeps the three
    // highest.
    if (usable.size() > 3) usable.erase(usable.begin(), usable.end() - 3);
    auto& recent = matchedUsers();
    for (MatchEntry& e : usable) {
      // The list of recent opponents is bounded and may have dropped the first opponent by now, so
      // the two places are also compared directly.
      if (opList.size() == 1 && e.playerID == opList[0].playerID) continue;
      if (std::find(recent.begin(), recent.end(), e.playerID) != recent.end()) continue;
      recent.push_back(e.playerID);
      // The oldest opponent leaves the list first and can be matched again from then on.
      if (recent.size() > static_cast<size_t>(kRecentOpponents)) recent.pop_front();
      opList.push_back(std::move(e));
      if (opList.size() > 1) {
        bSearching_ = false;
        OnSearched.Invoke();
        return;
      }
    }
    // Fewer than two opponents so far, so the next attempt looks further from the player's points.
    // Those already met are in the recent list and are passed over.
    searchGap += kSearchGapStep;
    RunSearch(3);
  });
}

// Bots share kBotPlayerID, by which UpdateRankPoint recognises them, and take the player's own
// rank points. A count of zero or less adds none.
void DBManager::MakePVPBOTEntry(int n) {
  for (int i = 0; i < n; ++i) {
    std::string deck = MakeBotDeckInfo(-1, EnumValue(userRank));
    std::string name;
    if (!botNames.empty())
      name = botNames[static_cast<size_t>(Random::Range(0, static_cast<int>(botNames.size()) - 1))];
    if (name.empty()) name = "Guest";
    opList.emplace_back(std::string(kBotPlayerID), name, PlayerInfo.rankPoint, deck);
  }
}

// Builds a deck text either from one hero group or, with groupIndex -1, from random heroes. The
// grade affects only the levels, through BotLevelRange.
std::string DBManager::MakeBotDeckInfo(int groupIndex, int grade) {
  const int size = CatalogueSize();
  // The random draw below repeats until it has kDeckSize different heroes, so with a smaller
  // catalogue it would never end.
  if (size < kDeckSize) {
    Log::Error("MakeBotDeckInfo: the catalogue holds too few heroes for a deck");
    return {};
  }
  if (groupIndex < -1 || groupIndex >= nGroup) {
    Log::Error("MakeBotDeckInfo: no hero group ", groupIndex, "; any heroes are used");
    groupIndex = -1;
  }
  std::vector<int> heroes;
  if (groupIndex == -1) {
    while (heroes.size() < static_cast<size_t>(kDeckSize)) {
      int idx = Random::Range(0, size);
      // A hero drawn before is discarded and drawn again, so no hero appears twice in a random
      // deck.
      if (std::find(heroes.begin(), heroes.end(), idx) == heroes.end()) heroes.push_back(idx);
    }
  } else {
    for (int s = 0; s < kHeroesPerGroup; ++s) heroes.push_back(CataloguePosition(groupIndex, s));
  }
  const auto [lo, hi] = BotLevelRange(grade);
  std::vector<DeckItem> items;
  // Each hero gets its own level; the bound hi + 1 lets the highest level of the range come up
  // too.
  for (int idx : heroes) items.push_back({idx, Random::Range(lo, hi + 1)});
  return FormatDeckItems(items);
}

// ---- counters and defence logs ------------------------------------------------------------------------

Async<TransactionResult> DBManager::RefCNTCounter(const std::string& path, bool bAdd) {
  return AddToCounter(FDBref.Child(path), bAdd ? 1 : -1);
}

// A log that is not written gives false, never an error, whether the opponent is a bot, has an
// invalid identifier, has a full log, or the store fails.
Async<bool> DBManager::SaveDefenseLog(const MatchEntry& opEntry, bool bWinner, int opRankPointChanged) {
  if (opEntry.IsBot()) return Async<bool>::FromResult(false);
  if (!IsValidUserID(opEntry.playerID)) {
    Log::Error(kDbTag, "SaveDefenseLog: the opponent's identifier is not valid; no log written");
    return Async<bool>::FromResult(false);
  }
  if (!HasUser("SaveDefenseLog")) return Async<bool>::FromResult(false);
  // The log is written for the defender to read: it names this player as the attacker and turns
  // the outcome round. If the attacker won, the defender's log shows a loss.
  ReMatchEntry log(MakePlayerEntry(), !bWinner);
  log.rankPointChanged = opRankPointChanged;
  const std::string opID = opEntry.playerID;
  AsyncSource<bool> done;
  Then(DefenseLogNode(FDBref, opID).Child("cnt").GetValue(),
       [this, opID, log, done](const Async<DataSnapshot>& r) mutable {
         if (r.IsFaulted()) {
           Log::Error(kDbTag, "logCntCheckTask.IsFalulted: ", r.Error());
           done.SetResult(false);
           return;
         }
         if (r.Result().Exists()) {
           // A counter that is missing or unreadable does not hold the log back; LoadDefenseLog
           // repairs an unreadable one when the defender opens the list.
           auto cnt = LeafInt(r.Result().Value());
           if (cnt && *cnt > kDefenseLogLimit) {
             done.SetResult(false);  // the defender's log is full
             return;
           }
         }
         DatabaseReference node = DefenseLogNode(FDBref, opID);
         // Push makes a new key, so logs left by different attackers at the same time do not
         // overwrite each other. The result follows the write of the log itself and does not wait
         // for the counter.
         DatabaseReference slot = node.Child("logs").Push();
         AddToCounter(node.Child("cnt"), +1);
         slot.SetValue(ToPlainJson(ToJson(log))).Then([done](const Async<Unit>& w) mutable {
           done.SetResult(!w.IsFaulted());
         });
       });
  return done.GetAsync();
}

// Reads the counter first, then hands over to QueryDefenseLogs, directly or through
// RebuildDefenseLogCounter. The lists fill later, so a screen should wait for OnDefenseLogLoaded.
void DBManager::LoadDefenseLog() {
  reMatchEntries.clear();
  reMatchEntiresKeys.clear();
  if (!HasUser("LoadDefenseLog")) return;
  const std::string uid = PlayerInfo.userID;
  Then(DefenseLogNode(FDBref, uid).Child("cnt").GetValue(), [this, uid](const Async<DataSnapshot>& r) {
    // If the counter is absent or its read fails, this stays 0 and QueryDefenseLogs reports an
    // empty list at once.
    int count = 0;
    bool rebuild = false;
    if (r.IsFaulted()) {
      Log::Error(kDbTag, "LoadDefenseLog cnt.IsFaulted: ", r.Error());
    } else if (r.Result().Exists()) {
      auto v = LeafInt(r.Result().Value());
      if (!v || *v < 0) {
        Log::Error(kDbTag, "LoadDefenseLog: the log counter holds ", Printable(r.Result().Value().dump(), 40),
                   "; it is rebuilt from the stored logs");
        rebuild = true;
      } else {
        count = *v;
      }
    }
    if (rebuild) {
      RebuildDefenseLogCounter(uid);
      return;
    }
    QueryDefenseLogs(uid, count);
  });
}

void DBManager::RebuildDefenseLogCounter(const std::string& uid) {
  DatabaseReference node = DefenseLogNode(FDBref, uid);
  Then(node.Child("logs").GetValue(), [this, uid, node](const Async<DataSnapshot>& r) {
    if (r.IsFaulted()) {
      Log::Error(kDbTag, "LoadDefenseLog.IsFaulted: ", r.Error());
      return;
    }
    // The cap is applied to the size before the cast, so the number always fits a counter.
    const int stored = static_cast<int>(std::min<size_t>(r.Result().ChildrenCount(), kAmountMax));
    // Only a counter that is still unreadable is replaced; one mended meanwhile is left alone.
    node.Child("cnt").RunTransaction([stored](nlohmann::json& v) {
      auto now = LeafInt(v);
      if (v.is_null() || (now && *now >= 0)) return TransactionAction::Abort;
      v = stored;
      return TransactionAction::Commit;
    });
    // Uses the number just counted and does not wait for the counter to be mended.
    QueryDefenseLogs(uid, stored);
  });
}

// The count must not be negative, because it is cast to an unsigned limit below; both callers
// ensure this. It only limits how many logs are read.
void DBManager::QueryDefenseLogs(const std::string& uid, int count) {
  if (count == 0) {
    OnDefenseLogLoaded.Invoke();
    return;
  }
  // At most kDefenseLogsShown logs are read, starting from the lowest keys. A smaller count reads
  // just that many.
  count = std::min(count, kDefenseLogsShown);
  Query q = DefenseLogNode(FDBref, uid).Child("logs").OrderByKey().LimitToFirst(static_cast<size_t>(count));
  Then(q.GetValue(), [this, uid](const Async<DataSnapshot>& lr) {
    if (lr.IsFaulted()) {
      Log::Error(kDbTag, "LoadDefenseLog.IsFaulted: ", lr.Error());
      return;
    }
    struct Candidate {
      std::string key;
      ReMatchEntry entry;
    };
    // Shared, because the reads of the attackers' records finish after this callback has returned.
    auto candidates = std::make_shared<std::vector<Candidate>>();
    for (const DataSnapshot& child : lr.Result().Children()) {
      ReMatchEntry e;
      std::string problem = CheckDefenseLog(child.Value(), uid, CatalogueSize(), e);
      if (!problem.empty()) {
        Log::Error(kDbTag, "LoadDefenseLog: log ", Printable(child.Key()), " skipped: ", problem);
        continue;
      }
      candidates->push_back({child.Key(), std::move(e)});
    }
    if (candidates->empty()) {
      OnDefenseLogLoaded.Invoke();  // raised even for an empty result, so the screen stops waiting
      return;
    }
    // A log is only as good as the record of the player it names: that record must exist, be sound and
    // carry the same name. The revenge then meets the attacker as published now (deck and rank points),
    // not as the log describes them.
    auto published = std::make_shared<std::map<std::string, std::optional<MatchEntry>>>();
    // Looking up a missing key inserts an empty record, so each attacker gets one slot: five logs
    // by two players lead to two reads. A slot still empty at the end marks a record that could
    // not be used.
    for (const Candidate& c : *candidates) (*published)[c.entry.playerID];
    // Set to the full number before the first read starts, so a read that completes immediately
    // cannot trigger finish too early.
    auto pending = std::make_shared<size_t>(published->size());
    // Runs once, after the last record has come in. It goes through the candidates in their
    // original order, so the order in which the reads complete does not matter.
    auto finish = [this, candidates, published]() {
      for (Candidate& c : *candidates) {
        const auto& rec = (*published)[c.entry.playerID];
        std::string problem =
            rec ? CheckLogAgainstRecord(c.entry, *rec) : "the player it names has no sound published record";
        if (!problem.empty()) {
          Log::Error(kDbTag, "LoadDefenseLog: log ", Printable(c.key), " skipped: ", problem);
          continue;
        }
        c.entry.rankPoint = rec->rankPoint;
        c.entry.deckInfo = rec->deckInfo;
        reMatchEntries.push_back(std::move(c.entry));
        reMatchEntiresKeys.push_back(c.key);
      }
      OnDefenseLogLoaded.Invoke();
    };
    for (auto& [attacker, slot] : *published) {
      const std::string id = attacker;
      // The callback only assigns to a slot that already exists, so the map being walked here
      // never changes its shape.
      Then(RankNode(FDBref, id).GetValue(),
           [this, id, published, pending, finish](const Async<DataSnapshot>& rr) {
             if (rr.IsFaulted()) {
               Log::Error(kDbTag, "LoadDefenseLog: the record of ", id, " cannot be read: ", rr.Error());
             } else if (rr.Result().Exists()) {
               MatchEntry e;
               std::string problem = CheckPublishedRecord(id, rr.Result().Value(), CatalogueSize(), e);
               if (problem.empty())
                 (*published)[id] = std::move(e);
               else
                 Log::Error(kDbTag, "LoadDefenseLog: the record of ", id, " is not sound: ", problem);
             }
             // Failed and unsound records count down as well; otherwise one of them would keep
             // finish from running and the screen waiting.
             if (--*pending == 0) finish();
           });
    }
  });
}

Async<Unit> DBManager::RemoveDefenseLog(int index) {
  if (index < 0 || index >= static_cast<int>(reMatchEntiresKeys.size())) {
    Log::Error("RemoveDefenseLog: no defence log at position ", index);
    return Async<Unit>::FromError("no such log");
  }
  if (!HasUser("RemoveDefenseLog")) return Async<Unit>::FromError("no player");
  // The index holds only for the lists as they are now, so the key is copied before the removal
  // starts.
  const std::string key = reMatchEntiresKeys[static_cast<size_t>(index)];
  DatabaseReference node = DefenseLogNode(FDBref, PlayerInfo.userID);
  AsyncSource<Unit> done;
  Then(RemoveIfPresent(node.Child("logs").Child(key)),
       [this, node, key, done](const Async<TransactionResult>& r) mutable {
         if (r.IsFaulted()) {
           Log::Error(kDbTag, "RemoveDefenseLog.IsFaulted: ", r.Error());
           done.SetError(r.Error());
           return;
         }
         // Only the removal that took the log away counts it off; a second one found nothing.
         if (r.Result().committed) AddToCounter(node.Child("cnt"), -1);
         // Looked up by key: the lists may have been rebuilt while the removal ran.
         auto it = std::find(reMatchEntiresKeys.begin(), reMatchEntiresKeys.end(), key);
         if (it != reMatchEntiresKeys.end()) {
           const auto pos = it - reMatchEntiresKeys.begin();
           reMatchEntiresKeys.erase(it);
           reMatchEntries.erase(reMatchEntries.begin() + pos);
         }
         done.SetResult({});
       });
  return done.GetAsync();
}

// ---- ranking ------------------------------------------------------------------------------------------

void DBManager::GetRankers() {
  ReadRankers(kRankersShown);
}

// Reads the top records and, if too many are unusable, starts over with twice the limit. Nothing
// is added to rankers until the last attempt, so the repeats leave no duplicates.
void DBManager::ReadRankers(size_t limit) {
  // Ending at the largest integer leaves out rank points stored as text or objects, which the order puts
  // above every number.
  Query q = FDBref.Child("rank").OrderByChild("rankPoint").EndAt(kAmountMax).LimitToLast(limit);
  Then(q.GetValue(), [this, limit](const Async<DataSnapshot>& r) {
    if (r.IsFaulted()) {
      Log::Error(kDbTag, "GetRankers.IsFaulted: ", r.Error());
      return;
    }
    const auto children = r.Result().Children();
    if (children.empty()) return;
    std::vector<MatchEntry> found;
    for (const DataSnapshot& child : children) {
      MatchEntry e;
      std::string problem = CheckPublishedRecord(child.Key(), child.Value(), CatalogueSize(), e);
      if (!problem.empty()) {
        Log::Error("bad rank writed: ", Printable(child.Key()), ": ", problem);
        continue;
      }
      found.push_back(std::move(e));
    }
    // A result shorter than the limit means that the ranking holds no more records, so a larger
    // read would bring nothing new.
    if (found.size() < kRankersShown && children.size() == limit && limit < kSearchReadMax) {
      ReadRankers(std::min(limit * 2, kSearchReadMax));
      return;
    }
    if (found.size() > kRankersShown) found.erase(found.begin(), found.end() - kRankersShown);
    // The query returns ascending points, and the reverse iterators put the best player first: 10,
    // 20, 30 is added as 30, 20, 10.
    rankers.insert(rankers.end(), found.rbegin(), found.rend());
    OnRankingLoaded.Invoke();
  });
}

// ---- server gate ----------------------------------------------------------------------------------------

Async<Unit> DBManager::LoadServerStatus() {
  serverStatus.clear();
  appVersion.clear();
  AsyncSource<Unit> done;
  Then(FDBref.Child("admin").GetValue(), [this, done](const Async<DataSnapshot>& r) mutable {
    if (r.IsFaulted()) {
      Log::Error("LoadServerStatus.IsFalulted: ", r.Error());
    } else {
      ReadTextField(r.Result().Value(), "serverStatus", serverStatus);
      ReadTextField(r.Result().Value(), "appVersion", appVersion);
    }
    done.SetResult({});
  });
  return done.GetAsync();
}

// Call it after LoadServerStatus has completed. A pass uses up the loaded values, so a second
// check without a new load ends in the maintenance notice.
bool DBManager::CheckServerStatus() {
  if (serverStatus == "on" || serverStatus == "On") {
    // The versions must match exactly; a newer application is turned away just like an older one.
    if (appVersion == applicationVersion) {
      serverStatus.clear();
      appVersion.clear();
      return true;
    }
    CreateNotice(static_cast<int>(NoticeKind::UpdateRequired));
    return false;
  }
  CreateNotice(static_cast<int>(NoticeKind::Maintenance));
  return false;
}

// Picks one probe: an embedded store that failed to open, the configured web address, or else a
// read from the database. Only failures raise a notice, and the web and database results arrive
// after this returns.
void DBManager::CheckNetwork() {
  if (bEmbeddedStore && database && !database->IsOpen()) {
    Log::Error("CheckNetwork: the saved game cannot be used: ", database->OpenError());
    CreateNotice(static_cast<int>(NoticeKind::StoreUnusable));
    return;
  }
  if (!bEmbeddedStore && WebRequest) {
    const std::string address = DeviceSettings::GetString(std::string(kNetworkCheckAddressKey), "");
    if (!address.empty()) {
      Then(WebRequest(address), [this](const Async<Unit>& r) {
        if (r.IsFaulted()) CreateNotice(static_cast<int>(NoticeKind::NoNetwork));
      });
      return;
    }
    Log::Error("CheckNetwork: no address in setting ", kNetworkCheckAddressKey,
               "; the database is probed instead");
  }
  Then(FDBref.Child("admin").GetValue(), [this](const Async<DataSnapshot>& r) {
    if (r.IsFaulted()) {
      Log::Error("CheckNetwork: the database cannot be reached: ", r.Error());
      CreateNotice(static_cast<int>(NoticeKind::NoNetwork));
    }
  });
}

// Only raises the event; showing the notice is up to its listeners.
void DBManager::CreateNotice(int kind) {
  Log::Info("notice ", kind);
  OnNoticeRequested.Invoke(kind);
}

}  // namespace qv
