/*
 * Takes a battle from the chosen decks through scene loading to a stored result. StartGame fixes
 * the opponent, decks and synergies before the scene loads; EndGame decides the outcome, then runs
 * two things side by side: SettleResult, which writes the result behind the server gate, and
 * FinishGame, which waits out the slow motion and then that write. They meet in settling_, while
 * rankPointChanged, newStage and lastSettlement carry the outcome to the result screen. Boards
 * reach the manager through the installed hooks.
 */
#include "battle/GameManager.h"

#include <cmath>

#include "battle/BattleHooks.h"
#include "battle/HeroesManager.h"
#include "battle/ResultPanelManager.h"
#include "battle/SceneChanger.h"
#include "data/DBManager.h"
#include "data/Settlement.h"
#include "heroes/SynergyActivator.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"

namespace qv {

void GameManager::Awake() {
  sceneNumber = 0;
  firstTutoiral = true;
  // A later copy stops here, before it could bind its own opponent list or replace the hooks of
  // the running instance.
  if (!ClaimInstance()) return;
  if (auto* db = DBManager::Instance()) {
    PlayerInfo = db->PlayerInfo;
    totalHeroes = db->totalHeroes;
    db->BindRecentOpponents(&matchedUsers);
  }
  defaultDeltaTime = Time::fixedDeltaTime();
  matchedUsers = {"null"};
  currentGameInfo = GameInfo(GameType::Ranked, PlayType::PVP, GameMode::Standard);
  LoadSettings();
  gameRewards.clear();
  InstallBattleHooks();
}

void GameManager::OnDestroy() {
  // The same holds on the way out: a copy being destroyed must not clear the hooks of the real
  // instance.
  if (Instance() != this) return;
  if (auto* db = DBManager::Instance()) db->BindRecentOpponents(nullptr);
  auto& h = BattleHooks::Get();
  h.endGame = nullptr;
  h.deck = nullptr;
  h.difficulty = nullptr;
  h.gameMode = nullptr;
  h.vibrateOn = nullptr;
}

void GameManager::InstallBattleHooks() {
  // The hooks can be called after the manager is gone, so each tests the reference and falls back
  // to no deck, difficulty 1, Standard mode or vibration on. The decks are handed out as pointers
  // to the manager's own fields, so later changes show through them.
  Ref<GameManager> self(this);
  auto& h = BattleHooks::Get();
  h.endGame = [self](bool w) {
    if (self) self->EndGame(w);
  };
  h.deck = [self](bool bPlayer) -> const HeroesListData* {
    if (!self) return nullptr;
    return bPlayer ? &self->selectedPlayerDeck : &self->opDeck;
  };
  h.difficulty = [self] { return self ? self->currentGameInfo.difficulty : 1.0f; };
  h.gameMode = [self] { return self ? self->currentGameInfo.gameMode : GameMode::Standard; };
  h.vibrateOn = [self] { return self ? self->bVibrateOn : true; };
}

// ---- battle -------------------------------------------------------------------------------------------

bool GameManager::CheckReady() const {
  return selectedPlayerDeck.Count() == 6;
}

void GameManager::StartGame(const MatchEntry& opInfo, const GameInfo& gInfo, int pressedScene) {
  currentGameInfo = gInfo;
  auto* db = DBManager::Instance();
  if (db) playerEntry = db->MakePlayerEntry();
  opEntry = opInfo;
  if (db) {
    if (!db->ApplyOPDeck(opInfo.deckInfo))
      Log::Error("battle: the opponent's deck of ", opInfo.playerID,
                 " is not playable; keeping the last one");
    opDeck = db->opDeck;
    // The shared server lets the settlement touch the defender's record only for a recorded battle.
    if (gInfo.gameType == GameType::Ranked) db->RecordRankedBattle(opInfo);
  }
  sceneNumber = pressedScene;
  // Cleared for each new battle, because a battle whose gate stayed closed leaves the flag set and
  // EndGame would then ignore this one.
  bGameEnded = false;
  if (auto* syn = SynergyActivator::Instance()) {
    syn->Initialize();
    // Both decks must be final by now, so this follows the assignment of opDeck.
    syn->CheckSynergy(selectedPlayerDeck, true);
    syn->CheckSynergy(opDeck, false);
  }
  if (db) PlayerInfo = db->PlayerInfo;
  const char* scene = gInfo.playType == PlayType::PVP ? "Game" : "SoloGame";
  if (auto* sc = SceneChanger::Instance())
    sc->LoadSceneAsyncByName(scene);
  else
    SceneChanger::LoadSceneByName(scene);
}

void GameManager::EndGame(bool bWinner) {
  endGameHighest = playerBoard ? playerBoard->FindHighestNumber() : 0;
  if (bGameEnded) return;
  bGameEnded = true;
  lastWinner = bWinner;
  rankPointChanged = 0;
  SlowMotionFX();
  soloGameWin = false;
  if (HeroesManager* loser = bWinner ? opBoard.get() : playerBoard.get()) loser->GameEnd();

  if (currentGameInfo.gameType == GameType::Exploration) {
    const int stage = currentGameInfo.stage;
    auto* db = DBManager::Instance();
    const int progress = db ? db->PlayerInfo.stage : PlayerInfo.stage;
    // Decided now; stored with the rest of the result (memory follows the write).
    newStage = bWinner && stage <= kLastRegularStage && progress < stage + 1;
    soloGameWin = newStage;
    if (newStage) PlayerInfo.stage = stage + 1;
  }
  lastSettlement = Settled{};
  // newStage and the emptied lastSettlement have to be in place before this call, since its
  // callbacks read the one and fill the other.
  settling_ = SettleResult(bWinner);
  StartTask(FinishGame(bWinner));
}

void GameManager::SlowMotionFX() {
  Time::SetTimeScale(kSlowMotionScale);
  // The fixed step shrinks with the time scale, to 0.5 * 0.02 = 0.01, so fixed updates keep their
  // rate in real time.
  Time::SetFixedDeltaTime(kSlowMotionScale * kDefaultFixedStep);
}

Task GameManager::FinishGame(bool bWinner) {
  co_await WaitForSeconds(kSlowMotionSeconds);
  Time::SetTimeScale(1);
  Time::SetFixedDeltaTime(defaultDeltaTime);
  // The local copy stays with this battle's settlement even if settling_ is assigned again during
  // the wait.
  const Async<bool> settling = settling_;
  co_await WaitFor(settling);
  if (!settling.IsCompletedSuccessfully() || !settling.Result()) co_return;  // gate closed: nothing settled
  if (resultPanelManager) resultPanelManager->GameFinished(bWinner, rankPointChanged);
  bGameEnded = false;
}

Async<bool> GameManager::SettleResult(bool bWinner) {
  auto* db = DBManager::Instance();
  if (!db) {
    Log::Error("battle: no player-data manager; the result cannot be settled");
    return Async<bool>::FromResult(false);
  }
  // Every path below must complete `done`, or FinishGame would wait for ever.
  AsyncSource<bool> done;
  Ref<GameManager> self(this);
  db->LoadServerStatus().Then([self, bWinner, done](const Async<Unit>&) mutable {
    auto* db = DBManager::Instance();
    if (!self || !db || !db->CheckServerStatus()) {
      done.SetResult(false);
      return;
    }
    GameManager& gm = *self;
    const GameInfo& info = gm.currentGameInfo;
    BattleSettlement s;
    const bool ranked = info.gameType == GameType::Ranked;
    int opChange = 0;
    if (ranked) {
      // Both changes are computed before the write, from the same stored points; afterwards the
      // player's total may already have moved.
      gm.rankPointChanged = gm.ComputeELO(bWinner, true);
      opChange = gm.ComputeELO(!bWinner, false);
      s.ranked = true;
      s.rankPointChange = gm.rankPointChanged;
    }
    // What the victory panel offers at once: gold in ranked battles, the new stage and its 10 moonstones,
    // one coin while the player holds at most three.
    if (bWinner && info.gameType != GameType::Mine) {
      s.gold = gm.GetRewardGoldInfo(info);
      if (info.gameType == GameType::Exploration && gm.newStage) {
        s.stage = info.stage + 1;
        s.moonstone = 10;
      }
      if (db->enchantCoinsList.Count() <= 3) s.coin = gm.GetRewardCoinInfo(info, false);
    }
    gm.lastSettlement.gold = s.gold;
    gm.lastSettlement.moonstone = s.moonstone;
    // A lost exploration battle, for example, has nothing to store and completes without a write.
    // A ranked loss does not pass here, since its points change.
    const bool nothing = !s.ranked && s.gold == 0 && s.moonstone == 0 && !s.coin && !s.stage;
    if (nothing) {
      gm.lastSettlement.done = true;
      done.SetResult(true);
      return;
    }
    // Copied because another StartGame could replace the member before the write completes.
    const MatchEntry opEntry = gm.opEntry;
    db->SettleBattle(s).Then(
        [self, bWinner, opEntry, opChange, ranked, done](const Async<SettlementResult>& r) mutable {
          auto* db = DBManager::Instance();
          if (self) {
            self->lastSettlement.done = true;
            self->lastSettlement.failed = r.IsFaulted();
            if (r.IsFaulted()) {
              // Nothing was stored, so nothing is shown as won.
              self->rankPointChanged = 0;
              self->newStage = false;
              self->soloGameWin = false;
            } else {
              self->lastSettlement.coinAdded = r.Result().coinAdded;
            }
          }
          // The opponent's side follows our own stored result: their rank points and the defence log.
          if (db && ranked && !r.IsFaulted() && !opEntry.IsBot()) {
            db->SaveDefenseLog(opEntry, bWinner, opChange);
            db->UpdateRankPoint(opEntry.playerID, opChange);
          }
          // True even after a failed write: the result screen must still appear, and
          // lastSettlement.failed tells it what happened.
          done.SetResult(true);
        });
  });
  return done.GetAsync();
}

// ---- rank points --------------------------------------------------------------------------------------

int GameManager::EloChange(int playerPoints, int opPoints, bool bWin, bool bPlayer) {
  // The sign turns the point gap round for the opponent, so `e` is the expected score of the side
  // asked about. For 1000 against 1200 points, `a` is 10^0.5 = 3.16 and `e` 0.24, so a win brings
  // the player 0.76 * 32 = 24.3, cut to 24.
  const double s = bPlayer ? 1.0 : -1.0;
  const double a = std::pow(10.0, s * (opPoints - playerPoints) * 0.0025);
  const double e = 1.0 / (1.0 + a);
  const double k = playerPoints < 2100 ? 32.0 : 16.0;
  const double r = bWin ? (1.0 - e) * k : -(e * k);
  // Cutting towards zero keeps both sides equal: the beaten opponent's -24.3 becomes -24, where
  // rounding down would give -25.
  return static_cast<int>(std::trunc(r));
}

int GameManager::ComputeELO(bool bWin, bool bPlayer) const {
  const auto* db = DBManager::Instance();
  // Uses the data manager's points when there is one, as they are newer than the copy taken at
  // StartGame.
  const int rp = db ? db->PlayerInfo.rankPoint : PlayerInfo.rankPoint;
  return EloChange(rp, opEntry.rankPoint, bWin, bPlayer);
}

// ---- rewards ------------------------------------------------------------------------------------------

int GameManager::GetRewardGoldInfo(const GameInfo& info) const {
  return info.gameType == GameType::Ranked ? 10 : 0;
}

int GameManager::GetAdsRewardGoldInfo(const GameInfo& info) const {
  switch (info.gameType) {
    case GameType::Ranked:
      return 20;
    case GameType::Exploration:
      return 5;
    default:
      return 0;
  }
}

EnchantCoin GameManager::GetRewardCoinInfo(const GameInfo& info, bool bAdsReward) const {
  switch (info.gameType) {
    case GameType::Ranked:
      return EnchantCoin(kRarityCoin, GetPVPCoinGrade(opEntry.rankPoint));
    case GameType::Exploration: {
      int index = static_cast<int>(info.exploreGroup);
      if (info.exploreGroup == ExploreGroup::None) {
        const auto* db = DBManager::Instance();
        const int nGroup = db && db->nGroup > 0 ? db->nGroup : kHeroGroupCount;
        // A stage without a group draws one on each call, so two calls for the same battle can
        // give different coins.
        index = Random::Range(0, nGroup);
      }
      return EnchantCoin(index, GetExpCoinGrade(info.stage, bAdsReward));
    }
    default:
      return EnchantCoin(kRarityCoin, 0);
  }
}

int GameManager::GetExpCoinGrade(int stage, bool bAdsReward) {
  // Stages up to 15 give 0, 16 to 30 give 1 and later ones 2; the advertisement adds one, so the
  // highest grade is 3.
  int g = stage > 30 ? 2 : stage > 15 ? 1 : 0;
  return g + (bAdsReward ? 1 : 0);
}

int GameManager::GetPVPCoinGrade(int opRankPoint) {
  const int league = static_cast<int>(DBManager::ComputeRank(opRankPoint));
  // Leagues up to 3 give 0, 4 to 6 give 1, and 7 or more give 2.
  return league > 6 ? 2 : league > 3 ? 1 : 0;
}

// ---- settings -----------------------------------------------------------------------------------------

void GameManager::LoadSettings() {
  bgmVolume = DeviceSettings::GetFloat("bgmVolume", 0);
  sfxVolume = DeviceSettings::GetFloat("sfxVolume", 0);
  languageIdx = DeviceSettings::GetInt("languageIdx", -1);
  // The key's spelling is part of the stored data; changing it would lose the player's saved
  // choice.
  bVibrateOn = DeviceSettings::GetInt("vibateToggle", 1) != 0;
}

void GameManager::SaveSettings() const {
  DeviceSettings::SetFloat("bgmVolume", bgmVolume);
  DeviceSettings::SetFloat("sfxVolume", sfxVolume);
  DeviceSettings::SetInt("languageIdx", languageIdx);
}

void GameManager::InitSave() {
  // The fields in memory keep their values until LoadSettings runs again.
  DeviceSettings::DeleteAll();
}

Color GameManager::SetUIColor(HeroRarity rarity) {
  switch (rarity) {
    case HeroRarity::common:
      return {0.466f, 0.431f, 0.396f, 1};
    case HeroRarity::special:
      return {0.1136f, 0.4763f, 0.65f, 1};
    // Rarities other than the two above share this colour.
    default:
      return {1, 0.68f, 0, 1};
  }
}

}  // namespace qv
