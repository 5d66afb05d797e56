/*
 * Keeps one process-wide set of callbacks and wraps each in a static call that supplies a
 * fallback. The wrappers test a hook before calling it, because calling an empty std::function
 * throws. They look it up anew each time, so installing or clearing a hook takes effect at the
 * next call.
 */
#include "battle/BattleHooks.h"

#include "platform/services/Log.h"

namespace qv {

BattleHooks& BattleHooks::Get() {
  static BattleHooks hooks;
  return hooks;
}

// Assigns a fresh struct over the shared one, which empties every hook at once, whoever installed
// it; references obtained from Get stay valid.
void BattleHooks::Reset() {
  Get() = BattleHooks{};
}

void BattleHooks::EndGame(bool bWinner) {
  if (Get().endGame)
    Get().endGame(bWinner);
  else
    Log::Info("battle end (", bWinner ? "won" : "lost", ") with no battle flow installed");
}

const HeroesListData* BattleHooks::Deck(bool bPlayer) {
  return Get().deck ? Get().deck(bPlayer) : nullptr;
}

float BattleHooks::Difficulty() {
  return Get().difficulty ? Get().difficulty() : 1.0f;
}

GameMode BattleHooks::Mode() {
  return Get().gameMode ? Get().gameMode() : GameMode::Standard;
}

bool BattleHooks::VibrateOn() {
  return Get().vibrateOn ? Get().vibrateOn() : true;
}

const BalanceSettings& BattleHooks::Balance() {
  // Static because the function returns a reference, which must outlive the call.
  static const BalanceSettings builtIn;
  return Get().balance ? Get().balance() : builtIn;
}

BoardSynergy BattleHooks::Synergy() {
  return Get().synergy ? Get().synergy() : BoardSynergy{};
}

bool BattleHooks::TutorialRunning() {
  return Get().tutorialRunning && Get().tutorialRunning();
}

bool BattleHooks::TutorialNoHeroes() {
  return Get().tutorialNoHeroes && Get().tutorialNoHeroes();
}

const GameObject* BattleHooks::HeroTemplate(const HeroData& hero) {
  return Get().heroTemplate ? Get().heroTemplate(hero) : nullptr;
}

int BattleHooks::StartSoloWave(HeroesManager& board) {
  return Get().startSoloWave ? Get().startSoloWave(board) : 0;
}

void BattleHooks::Vibrate() {
  if (Get().vibrate) Get().vibrate();
}

void BattleHooks::PlaySound(const std::string& clip) {
  if (Get().playSound) Get().playSound(clip);
}

}  // namespace qv
