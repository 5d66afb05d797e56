#pragma once
// FirstGame: the first-battle guide. At the start of a new player's first exploration battle (progress 0,
// the battle flag `firstTutoiral` still set) it holds the battle still and shows the lines "GameStep0-0"
// to "GameStep0-3" of table "GameTutorial" one per tap on its panel; then the battle goes on, the guide
// removes its panel, its canvas and itself, and clears `firstTutoiral`, so it shows at most once per run.
// A second sequence ("GameStep8-0" to "GameStep8-2", ShowSecondGuide) keeps the flag; nothing starts it.
//
//   BuildFirstGameGuide();   // in the battle scene's build; decides for itself whether it shows
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Task.h"
#include "tutorial/GuideText.h"

namespace qv {

inline constexpr const char* kGameTutorialTable = "GameTutorial";

class FirstGame : public Component {
 public:
  QV_CLONEABLE(FirstGame)

  // ---- fields, in their declared order ----
  Ref<GameObject> guidePanelCanvas;
  Ref<GameObject> guidePanel;
  Ref<GameObject> Talk;
  GuideText localizedGuideText;
  bool touchInput = false;

  void SetReadyToNext() { touchInput = true; }
  // The entry the panel shows ("" before the first line).
  const std::string& ShownLine() const { return localizedGuideText.key; }
  // Whether the battle that starts now gets the guide.
  static bool ShouldShow();
  void ShowSecondGuide();

  void Start() override;

 private:
  Task Guide(bool first);
};

// The guide's canvas, panel and figure over the battle screen; returns the guide (its canvas is removed
// at once when the battle gets no guide: the return is then null).
FirstGame* BuildFirstGameGuide();

}  // namespace qv
