#pragma once
// InGameTutorial: the menu guide. In the "Menu" scene it leads a new player through the first menus,
// chosen anew each time the menu shows it from the player's exploration progress and the last battle:
//
//   progress 0                                  Guide 0: "Step0-6" (or "Retry" after a lost battle), then
//                                               the pointer at stage 1 and at the panel's start button
//   progress 1, last battle exploration         Guide 1: the heroes menu, a hero, its upgrade, stage 2
//                                               ("Retry" and stage 2 alone after a lost battle)
//   progress 2, first-battle flag cleared,      Guide 5: the defence deck, the defence and ranking menus
//     last battle exploration                   (each unlocked as it is explained)
//   progress 41, last battle exploration        Guide 6: the closing words
//     that cleared a new stage
//
// It talks in a text panel (one line of table "GameTutorial" per tap on the panel, SetReadyToNext),
// points with a hand-shaped pointer at the button to press next and waits until that press has
// happened. Lock images over the defence and ranking buttons block them until they are explained; at
// progress 0 and 1 the mail button is hidden as well. The panel and the pointer draw above the menu's
// overlays only for the overlay the guide is talking about (the hero panel); any other overlay (the
// settings, the inbox) hides them until it is closed. Locks stay as the guide left them until the menu
// is built again; leaving the menu ends a running guide. Nothing is saved.
//
// The menu is found by the names it gives its objects (menus/MenuFrame.h, the pages' own names); a
// missing one makes the guide skip that pointer, never stop the menu.
//
//   BuildMenuGuide();   // in the menu scene's build, after the frame
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Task.h"
#include "platform/ui/Graphic.h"
#include "tutorial/GuideText.h"

namespace qv {

class InGameTutorial : public Component {
 public:
  QV_CLONEABLE(InGameTutorial)

  // ---- fields, in their declared order (the menu objects the guide uses) ----
  int stage = 0;
  Ref<GameObject> TouchGuide;  // the pointer
  bool touchInput = false;
  Ref<GameObject> Talk;  // the text panel
  GuideText localizedGuideText;
  Ref<GameObject> DefBlock, RankBlock;  // locks over the defence and ranking buttons
  Ref<GameObject> InBox;                // the mail button
  Ref<GameObject> TopCanvas;            // holds the text panel and the pointer above the overlays

  static InGameTutorial* Instance() { return instance_.get(); }
  void SetReadyToNext() { touchInput = true; }
  const std::string& ShownLine() const { return localizedGuideText.key; }
  // Which guide the menu shows now: 0, 1, 5, 6, or -1 for none.
  int ChosenGuide() const { return chosen_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  // The overlay the guide talks about now ("" for none); every other overlay hides the guide.
  const std::string& TalksOver() const { return talkOver_; }

 private:
  Task Say(std::string a, std::string b = {}, std::string c = {}, std::string d = {});
  void CloseTalk();
  bool PointAt(GameObject* target);
  void HidePointer();
  // Closes the talk and points at the stage button, then (once the stage panel shows) at its start button.
  Task LeadToStage(std::string stageButton);
  Task Guide0(bool won);
  Task Guide1(bool won);
  Task Guide5(bool won);
  Task Guide6(bool won);

  int chosen_ = -1;
  bool upgraded_ = false;
  std::string talkOver_;
  static inline Ref<InGameTutorial> instance_;
};

// Finds a shown object of the menu: "Pages/<page>", "MenuBar/Toggle-<page>", or any shown object by
// name. Null when it is not shown.
GameObject* FindShownMenuObject(const std::string& name);

// Switches a lock made by BuildMenuGuide on or off (its button takes presses only while it is off).
void SetLock(GameObject* lock, bool on);

InGameTutorial* BuildMenuGuide();

}  // namespace qv
