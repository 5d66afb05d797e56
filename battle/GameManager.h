#pragma once
// GameManager: carries a battle from the menu into the battle scene and back. One instance for the
// whole run (the first created; later copies remove themselves); it survives scene changes.
//
// Index
//   battle        CheckReady, StartGame, EndGame (once per battle), SlowMotionFX, the finishing task
//   rank points   ComputeELO (and the pure EloChange), the rank points of both sides after a ranked battle
//   rewards       GetRewardGoldInfo, GetAdsRewardGoldInfo, GetRewardCoinInfo, GetExpCoinGrade,
//                 GetPVPCoinGrade (read by the result panels and the stage panel)
//   settings      LoadSettings, SaveSettings, InitSave (device store: volumes, language, vibration)
//   colours       SetUIColor(rarity)
//
// Contracts:
//   - Main thread only. The player-data manager (DBManager::Instance()) may be missing (tests, tools):
//     the flow then treats the server gate as closed after a battle and starts battles with no opponent
//     deck; nothing crashes.
//   - The battle scene tells the manager its boards (playerBoard / opBoard) and its result screen
//     (resultPanelManager); all three are references that turn null with the scene.
//   - The result (rank points, rewards, coin, a new stage and its bonus) is decided at EndGame and
//     written as one update right after the gate read, not after the slow motion: a quit or a kill
//     leaves all of it or none. The result panels only show what was stored (lastSettlement).
//   - EndGame processes only the first call of a battle; later calls only refresh endGameHighest. The
//     flag stays set when the gate fails after the battle, so nothing later ends that battle again.
//   - Installs the battle-flow hooks the boards and lanes use (end of battle, decks, difficulty, mode,
//     vibration) when it becomes the instance, and removes them when it is destroyed.
#include <deque>
#include <string>
#include <vector>

#include "battle/GameInfo.h"
#include "data/EnchantCoin.h"
#include "data/MatchEntry.h"
#include "data/PlayerInfo.h"
#include "heroes/HeroesListData.h"
#include "platform/engine/Async.h"
#include "platform/engine/Math.h"
#include "platform/engine/SingleInstance.h"

namespace qv {

class HeroesManager;
class ResultPanelManager;

inline constexpr float kDefaultFixedStep = 0.02f;
inline constexpr float kSlowMotionScale = 0.5f;
inline constexpr float kSlowMotionSeconds = 1.75f;
inline constexpr int kLastRegularStage = 41;

class GameManager : public SingleInstance<GameManager> {
 public:
  // ---- fields, in their declared order ----
  HeroesListData totalHeroes;
  HeroesListData selectedPlayerDeck;
  int selectedPlayerDeckIndex = 0;
  HeroesListData onBuildDeck;
  HeroesListData opDeck;
  bool soloGameWin = true;
  bool newStage = false;
  qv::PlayerInfo PlayerInfo;
  EnchantCoin selectedCoin;
  MatchEntry playerEntry, opEntry;
  GameInfo currentGameInfo{GameType::Ranked, PlayType::PVP, GameMode::Standard};
  std::vector<GameReward> gameRewards;
  int rankPointChanged = 0;
  Ref<ResultPanelManager> resultPanelManager;
  bool bGameEnded = false;
  std::deque<std::string> matchedUsers{"null"};
  float bgmVolume = 0, sfxVolume = 0;
  int languageIdx = -1;
  bool bVibrateOn = true;
  int tutoProgress = 0;
  bool firstTutoiral = true;
  int sceneNumber = 0;
  float defaultDeltaTime = kDefaultFixedStep;
  int endGameHighest = 0;

  // The boards of the running battle scene (set by the scene; null outside a battle).
  Ref<HeroesManager> playerBoard, opBoard;
  // The side the first EndGame of the last battle named (tools read it).
  bool lastWinner = false;

  // How the last battle's result was stored: the result panels show it, and say so when it failed.
  struct Settled {
    bool done = false;       // the write finished (successfully or not)
    bool failed = false;     // nothing of the result was stored
    bool coinAdded = false;  // the basic reward's coin went into the list
    int gold = 0, moonstone = 0;
  };
  Settled lastSettlement;

  // ---- battle ----
  bool CheckReady() const;
  void StartGame(const MatchEntry& opInfo, const GameInfo& gInfo, int pressedScene);
  void EndGame(bool bWinner);
  void SlowMotionFX();

  // ---- rank points ----
  int ComputeELO(bool bWin, bool bPlayer) const;
  // The rating formula on its own: `playerPoints` decide K (32 below 2100, else 16) for both sides.
  static int EloChange(int playerPoints, int opPoints, bool bWin, bool bPlayer);

  // ---- rewards ----
  int GetRewardGoldInfo(const GameInfo& info) const;
  int GetAdsRewardGoldInfo(const GameInfo& info) const;
  EnchantCoin GetRewardCoinInfo(const GameInfo& info, bool bAdsReward) const;
  static int GetExpCoinGrade(int stage, bool bAdsReward);
  static int GetPVPCoinGrade(int opRankPoint);

  // ---- settings ----
  void LoadSettings();
  void SaveSettings() const;
  void InitSave();

  static Color SetUIColor(HeroRarity rarity);

  // ---- hooks ----
  void Awake() override;
  void OnDestroy() override;

 private:
  Task FinishGame(bool bWinner);
  // Passes the server gate and writes the whole result as one update, as soon as it is decided (while
  // the slow motion runs). Completes true when the gate was open (the write then finished either way).
  Async<bool> SettleResult(bool bWinner);
  Async<bool> settling_;
  void InstallBattleHooks();
};

}  // namespace qv
