#pragma once
// The board's seams to the parts of the battle it does not own: the battle flow (end of battle, decks,
// game info, vibration setting), the synergy state, the tutorial, the hero templates, the lanes' wave
// spawners and the device (sound, vibration). The owners install their hook when they start; every hook
// left empty has a harmless default, so a board runs on its own in tests and in the simulator.
//
//   BattleHooks::Get().endGame = [](bool w) { GameManager::Instance()->EndGame(w); };
//   BattleHooks::Reset();   // back to the defaults (tests)
//
// Main thread only. Hooks are read at the moment a rule needs them (the synergy values when a block is
// created, the deck and balance when a board is created), never cached by the board.
#include <functional>
#include <string>

#include "battle/BalanceSettings.h"
#include "heroes/GameEnums.h"
#include "heroes/HeroesListData.h"
#include "platform/engine/GameObject.h"

namespace qv {

class HeroesManager;

// The synergy values the boards read (the rest of the synergy state is read by heroes, lanes, bases).
struct BoardSynergy {
  int doubleBlock = 0;    // chance in percent that a new block of the player shows 4
  int opDoubleBlock = 0;  // the same for the opponent
  bool heroChance3 = false, heroChance6 = false;
  bool opHeroChance3 = false, opHeroChance6 = false;
};

struct BattleHooks {
  // ---- battle flow ----
  // The battle ends; true: the player won. Default: nothing (logged).
  std::function<void(bool bWinner)> endGame;
  // The deck of a side: the selected player deck (true) or the opponent's deck (false). The list must
  // outlive the battle; the board copies it. Default: no deck (blocks carry no heroes).
  std::function<const HeroesListData*(bool bPlayer)> deck;
  // Attack speed factor of the opponent's heroes. Default 1.
  std::function<float()> difficulty;
  // Mode of the current battle. Default Standard.
  std::function<GameMode()> gameMode;
  // The player switched vibration on. Default true.
  std::function<bool()> vibrateOn;
  // The balance settings in force. Default: the built-in values of BalanceSettings.
  std::function<const BalanceSettings&()> balance;

  // ---- synergies ----
  std::function<BoardSynergy()> synergy;  // default: no synergy

  // ---- tutorial ----
  std::function<bool()> tutorialRunning;  // the tutorial supplies the deck itself. Default false.
  std::function<bool()>
      tutorialNoHeroes;  // the tutorial's switch that keeps new blocks empty. Default false.

  // ---- templates ----
  // The inactive battle template of a hero (its object carries a BoardHero), or nullptr when there is
  // none (the block then stays without a hero and an error is logged).
  std::function<const GameObject*(const HeroData&)> heroTemplate;

  // ---- lanes ----
  // Starts the next wave of the board's lane and returns that lane's solo wave energy. Default: no wave,
  // 0 energy.
  std::function<int(HeroesManager& board)> startSoloWave;

  // ---- device ----
  std::function<void()> vibrate;                           // one short pulse
  std::function<void(const std::string& clip)> playSound;  // a one-shot sound by clip name

  static BattleHooks& Get();
  static void Reset();

  // Calls with the defaults applied.
  static void EndGame(bool bWinner);
  static const HeroesListData* Deck(bool bPlayer);
  static float Difficulty();
  static GameMode Mode();
  static bool VibrateOn();
  static const BalanceSettings& Balance();
  static BoardSynergy Synergy();
  static bool TutorialRunning();
  static bool TutorialNoHeroes();
  static const GameObject* HeroTemplate(const HeroData& hero);
  static int StartSoloWave(HeroesManager& board);
  static void Vibrate();
  static void PlaySound(const std::string& clip);
};

}  // namespace qv
