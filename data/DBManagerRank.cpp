// Ranked play: the published rank record, matchmaking and bots, rank points, defence logs, the ranking,
// and the server gate.
#include <algorithm>

#include "data/DBManager.h"
#include "data/Leagues.h"
#include "data/RecordJson.h"
#include "data/StorePaths.h"
#include "platform/engine/Random.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"

namespace qv {

// ---- own entry and rank refresh ----------------------------------------------------------------------

MatchEntry DBManager::MakePlayerEntry() const {
  return MatchEntry(PlayerInfo.userID, PlayerInfo.playerName, PlayerInfo.rankPoint,
                    PlayerInfo.deck[kDefenseDeckSlot]);
}

void DBManager::UpdateMatchEntry() {
  if (!HasUser("UpdateMatchEntry")) return;
  // Rewriting the whole node would undo an opponent's rank-point transaction that landed since our read;
  // so the record is rewritten inside a transaction that keeps a stored rankPoint.
  nlohmann::json entry = nlohmann::json::parse(ToJson(MakePlayerEntry()).dump());
  RankNode(FDBref, PlayerInfo.userID).RunTransaction([entry](nlohmann::json& v) {
    nlohmann::json next = entry;
    if (v.is_object() && v.contains("rankPoint") && LeafInt(v["rankPoint"]))
      next["rankPoint"] = *LeafInt(v["rankPoint"]);
    v = std::move(next);
    return TransactionAction::Commit;
  });
}

Async<Unit> DBManager::UpdateUserRank() {
  if (!HasUser("UpdateUserRank")) return Async<Unit>::FromError("no player");
  AsyncSource<Unit> done;
  Then(RankNode(FDBref, PlayerInfo.userID).Child("rankPoint").GetValue(),
       [this, done](const Async<DataSnapshot>& r) mutable {
         if (r.IsFaulted()) {
           Log::Error(kDbTag, "UpdateUserRank.IsFaulted: ", r.Error());
           done.SetError(r.Error());
           return;
         }
         int rp = kStartingRankPoint;
         if (r.Result().Exists()) {
           if (auto v = LeafInt(r.Result().Value()))
             rp = *v;
           else
             Log::Error(kDbTag, "UpdateUserRank: stored rank points are not an integer; counted as ", rp);
         }
         PlayerInfo.rankPoint = rp;
         userRank = ComputeRank(rp);
         UpdateMatchEntry();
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

Async<TransactionResult> DBManager::UpdateRankPoint(const std::string& playerID, int value) {
  if (playerID == kBotPlayerID) return Async<TransactionResult>::FromResult({});
  if (!IsValidUserID(playerID)) {
    Log::Error(kDbTag, "UpdateRankPoint: not a valid player identifier; nothing changed");
    return Async<TransactionResult>::FromError("not a valid player identifier");
  }
  return RankNode(FDBref, playerID).Child("rankPoint").RunTransaction([value](nlohmann::json& v) {
    v = ApplyRankPointChange(LeafInt(v).value_or(0), value);
    return TransactionAction::Commit;
  });
}

// ---- matchmaking --------------------------------------------------------------------------------------

namespace {
// Another player's published record, checked before it can become an opponent. Empty means usable.
std::string CheckPublishedEntry(const DataSnapshot& child, int catalogueSize, MatchEntry& out) {
  std::string problem;
  auto e = ReadMatchEntry(child.Value(), problem);
  if (!e) return problem;
  if (e->playerID != child.Key()) return "field playerID names another player than its key";
  problem = CheckPlayableDeck(e->deckInfo, catalogueSize);
  if (!problem.empty()) return problem;
  out = std::move(*e);
  return {};
}
}  // namespace

void DBManager::SearchMatch() {
  RunSearch();
}

void DBManager::RunSearch() {
  if (opList.size() >= 2) {
    OnSearched.Invoke();
    return;
  }
  if (searchGap > kSearchGapMax) {
    searchGap = kSearchGapStart;
    MakePVPBOTEntry(2 - static_cast<int>(opList.size()));
    OnSearched.Invoke();
    return;
  }
  const int rp = PlayerInfo.rankPoint;
  Query q = FDBref.Child("rank")
                .OrderByChild("rankPoint")
                .StartAt(rp - searchGap)
                .EndAt(rp + searchGap)
                .LimitToLast(3);
  Then(q.GetValue(), [this](const Async<DataSnapshot>& r) {
    if (r.IsFaulted()) {
      Log::Error(kDbTag, "SearchMatching.IsFaulted: ", r.Error());
      return;
    }
    const auto children = r.Result().Children();
    if (children.size() <= 1) {
      searchGap += kSearchGapStep;
      RunSearch();
      return;
    }
    auto& recent = matchedUsers();
    for (const DataSnapshot& child : children) {
      if (child.Key() == PlayerInfo.userID) continue;
      if (opList.size() == 1 && child.Key() == opList[0].playerID) continue;
      MatchEntry e;
      std::string problem = CheckPublishedEntry(child, CatalogueSize(), e);
      if (!problem.empty()) {
        Log::Error(kDbTag, "SearchMatching: rank record ", child.Key(), " skipped: ", problem);
        continue;
      }
      if (std::find(recent.begin(), recent.end(), e.playerID) != recent.end()) continue;
      recent.push_back(e.playerID);
      if (recent.size() > static_cast<size_t>(kRecentOpponents)) recent.pop_front();
      opList.push_back(std::move(e));
      if (opList.size() > 1) {
        OnSearched.Invoke();
        return;
      }
    }
    searchGap += kSearchGapStep;
    RunSearch();
  });
}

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

std::string DBManager::MakeBotDeckInfo(int groupIndex, int grade) {
  const int size = CatalogueSize();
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
      if (std::find(heroes.begin(), heroes.end(), idx) == heroes.end()) heroes.push_back(idx);
    }
  } else {
    for (int s = 0; s < kHeroesPerGroup; ++s) heroes.push_back(CataloguePosition(groupIndex, s));
  }
  const auto [lo, hi] = BotLevelRange(grade);
  std::vector<DeckItem> items;
  for (int idx : heroes) items.push_back({idx, Random::Range(lo, hi + 1)});
  return FormatDeckItems(items);
}

// ---- counters and defence logs ------------------------------------------------------------------------

Async<TransactionResult> DBManager::RefCNTCounter(const std::string& path, bool bAdd) {
  return AddToCounter(FDBref.Child(path), bAdd ? 1 : -1);
}

Async<bool> DBManager::SaveDefenseLog(const MatchEntry& opEntry, bool bWinner, int opRankPointChanged) {
  if (opEntry.IsBot()) return Async<bool>::FromResult(false);
  if (!IsValidUserID(opEntry.playerID)) {
    Log::Error(kDbTag, "SaveDefenseLog: the opponent's identifier is not valid; no log written");
    return Async<bool>::FromResult(false);
  }
  if (!HasUser("SaveDefenseLog")) return Async<bool>::FromResult(false);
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
           auto cnt = LeafInt(r.Result().Value());
           if (cnt && *cnt > kDefenseLogLimit) {
             done.SetResult(false);  // the defender's log is full
             return;
           }
         }
         DatabaseReference node = DefenseLogNode(FDBref, opID);
         DatabaseReference slot = node.Child("logs").Push();
         AddToCounter(node.Child("cnt"), +1);
         slot.SetRawJson(ToJson(log).dump()).Then([done](const Async<Unit>& w) mutable {
           done.SetResult(!w.IsFaulted());
         });
       });
  return done.GetAsync();
}

void DBManager::LoadDefenseLog() {
  reMatchEntries.clear();
  reMatchEntiresKeys.clear();
  if (!HasUser("LoadDefenseLog")) return;
  const std::string uid = PlayerInfo.userID;
  Then(DefenseLogNode(FDBref, uid).Child("cnt").GetValue(), [this, uid](const Async<DataSnapshot>& r) {
    int count = 0;
    if (r.IsFaulted())
      Log::Error(kDbTag, "LoadDefenseLog cnt.IsFaulted: ", r.Error());
    else if (r.Result().Exists()) {
      if (auto v = LeafInt(r.Result().Value()))
        count = *v;
      else
        Log::Error(kDbTag, "LoadDefenseLog: the log counter is not an integer");
    }
    if (count == 0) {
      OnDefenseLogLoaded.Invoke();
      return;
    }
    if (count < 0) {
      // The counter drifted; logs may still be stored, so the oldest ones are read regardless.
      Log::Error(kDbTag, "LoadDefenseLog: the log counter is ", count, "; reading the oldest logs anyway");
      count = kDefenseLogsShown;
    }
    count = std::min(count, kDefenseLogsShown);
    Query q = DefenseLogNode(FDBref, uid).Child("logs").OrderByKey().LimitToFirst(static_cast<size_t>(count));
    Then(q.GetValue(), [this](const Async<DataSnapshot>& lr) {
      if (lr.IsFaulted()) {
        Log::Error(kDbTag, "LoadDefenseLog.IsFaulted: ", lr.Error());
        return;
      }
      for (const DataSnapshot& child : lr.Result().Children()) {
        std::string problem;
        auto e = ReadReMatchEntry(child.Value(), problem);
        if (e && !IsValidUserID(e->playerID)) problem = "field playerID is not a valid player identifier";
        if (e && problem.empty()) problem = CheckPlayableDeck(e->deckInfo, CatalogueSize());
        if (!e || !problem.empty()) {
          Log::Error(kDbTag, "LoadDefenseLog: log ", child.Key(), " skipped: ", problem);
          continue;
        }
        reMatchEntries.push_back(std::move(*e));
        reMatchEntiresKeys.push_back(child.Key());
      }
      // Raised even for an empty result, so the screen stops waiting.
      OnDefenseLogLoaded.Invoke();
    });
  });
}

Async<Unit> DBManager::RemoveDefenseLog(int index) {
  if (index < 0 || index >= static_cast<int>(reMatchEntiresKeys.size())) {
    Log::Error("RemoveDefenseLog: no defence log at position ", index);
    return Async<Unit>::FromError("no such log");
  }
  if (!HasUser("RemoveDefenseLog")) return Async<Unit>::FromError("no player");
  const std::string key = reMatchEntiresKeys[static_cast<size_t>(index)];
  DatabaseReference node = DefenseLogNode(FDBref, PlayerInfo.userID);
  AsyncSource<Unit> done;
  Then(node.Child("logs").Child(key).RemoveValue(), [this, node, key, done](const Async<Unit>& r) mutable {
    if (r.IsFaulted()) {
      Log::Error(kDbTag, "RemoveDefenseLog.IsFaulted: ", r.Error());
      done.SetError(r.Error());
      return;
    }
    AddToCounter(node.Child("cnt"), -1);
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
  Then(FDBref.Child("rank").OrderByChild("rankPoint").LimitToLast(kRankersShown).GetValue(),
       [this](const Async<DataSnapshot>& r) {
         if (r.IsFaulted()) {
           Log::Error(kDbTag, "GetRankers.IsFaulted: ", r.Error());
           return;
         }
         std::vector<MatchEntry> found;
         for (const DataSnapshot& child : r.Result().Children()) {
           MatchEntry e;
           std::string problem = CheckPublishedEntry(child, CatalogueSize(), e);
           if (!problem.empty()) {
             Log::Error("bad rank writed: ", child.Key(), ": ", problem);
             continue;
           }
           found.push_back(std::move(e));
         }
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

bool DBManager::CheckServerStatus() {
  if (serverStatus == "on" || serverStatus == "On") {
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

void DBManager::CheckNetwork() {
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

void DBManager::CreateNotice(int kind) {
  Log::Info("notice ", kind);
  OnNoticeRequested.Invoke(kind);
}

}  // namespace qv
