#pragma once
// TutorialManager: the board tutorial of the scene "Tutorial". It teaches swiping and merging on the
// player's board, brings heroes and then both lanes in, and ends by changing to "Menu".
//
//   Steps (each runs once, in order; `tutorialStep` counts the finished ones):
//    0  wave energy 2 / 2 and five times the health for the opponent's own common enemies
//    1  guide panel, input paused, the player's board shown, 999 energy; line "1"
//    2  lines "2" "3" "4"
//    3  swipe hint, input on, until a block of 64 exists; then input off, 10 energy
//    4  lines "5" "6"
//    5  battle controls shown, heroes on, board cleared and two new blocks; until the energy is spent
//    6  lines "7" "8" "9"
//    7  input on, the opponent's side and both lanes start; until the player's lane reaches wave 2
//    8  the battle stands still (time scale 0.0001); lines "10" "11" "12" while the base blinks
//    9  until a block of 64 exists again; then input off, 10 energy
//   10  the battle stands still; line "14" when the base is down to 1 health, else "13"
//   11  the tutorial deck's values recomputed; change to "Menu"
//
//   Lines come from table "Tutorial" and wait for a tap on the guide panel (SetReadyToNext). A tap
//   that comes while no line waits is kept and answers the next line at once.
//
// One manager per scene: it becomes Instance() and a second one removes itself. While it exists the
// boards take their decks from the tutorial (BattleHooks::tutorialRunning), new blocks stay without a hero
// while `noHeroes` is set, and the lanes' common enemies are weak (LaneHooks::tutorialFirstWave). Hiding
// its object stops every running step. The player's record is never changed.
#include <string>
#include <vector>

#include "heroes/HeroesListData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Task.h"
#include "tutorial/GuideText.h"

namespace qv {

class HeroesManager;
class BoardController;
class EnemySpawner;
class HealthSystem;
class SpriteRenderer;

inline constexpr const char* kTutorialScene = "Tutorial";
inline constexpr const char* kTutorialTable = "Tutorial";
inline constexpr int kTutorialTargetNumber = 64;
inline constexpr float kTutorialStillTimeScale = 0.0001f;

class TutorialManager : public Component {
 public:
  QV_CLONEABLE(TutorialManager)

  // ---- fields, in their declared order ----
  Ref<GameObject> WorldCanvas, ScreenCanvas;
  Ref<HeroesManager> playerHeroManager;
  Ref<GameObject> playerEnemyManager;  // the player's lane (its spawner), inactive until step 7
  Ref<SpriteRenderer> playerBase;
  Ref<SpriteRenderer> playerBaseHighLight;
  Ref<GameObject> opHeroManager, opEnemyManager;  // the opponent's side, inactive until step 7
  Ref<GameObject> guidePanel;
  Ref<GameObject> swipeGuide;
  Ref<Label> guideText;
  GuideText localizedGuideText;
  Ref<GameObject> worldMap;
  Ref<GameObject> myUI;  // battle controls, hidden until step 5
  int tutorialStep = 0;
  bool noHeroes = true;
  bool firstWave = true;
  bool touchInput = false;

  // What the steps read besides: the player's board picture (shown at step 1), the player's lane
  // spawner and base health, and the tutorial deck (the boards hold copies of the list).
  Ref<GameObject> playerBoardView;
  Ref<EnemySpawner> playerSpawner;
  Ref<HealthSystem> playerBaseHealth;
  HeroesListData tutorialDeck;

  static TutorialManager* Instance() { return instance_.get(); }

  // Bound to a tap on the guide panel.
  void SetReadyToNext() { touchInput = true; }
  // The entry of table "Tutorial" the panel shows ("" before the first line).
  const std::string& ShownLine() const { return localizedGuideText.key; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Task Script();
  // Up to three lines in order (empty ones skipped), one per tap; then time scale 1 and the next step.
  Task ShowText(std::string first, std::string second = {}, std::string third = {});
  Task BaseAlert();
  void NextStep();
  void ShowGuidePanel(bool shown);
  void PauseInput(bool paused);
  void SetEnergy(int energy, bool withLabel);
  void ClearBoard();
  BoardController* Controller() const;

  static inline Ref<TutorialManager> instance_;
};

}  // namespace qv
