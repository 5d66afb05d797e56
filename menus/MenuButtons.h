#pragma once
// The main menu's bottom toggles and the choice of the page that opens with the menu.
//
//   MenuButtons            one bottom toggle: colours its icon and title by its state, shows its page
//                          while on (building it on its first show), plays `touchAudio` on a press
//   MenuPageBackfill       after the menu's first frame, builds one page not shown yet per frame, so
//                          the menu takes input before every page is made and all pages exist soon after
//   MenuToggleController   switches on the page of GameManager.sceneNumber when the menu is shown
//                          (0 explore, 1 defense, 2 rank); any other number leaves the toggles as they are
//
// Contracts: main thread only; the toggles bind their handlers while shown and unbind when hidden.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace qv {

class Image;
class Label;
class Toggle;

class MenuButtons : public Component {
 public:
  QV_CLONEABLE(MenuButtons)

  std::string touchAudio = "click";
  std::array<Color, 2> toggledColors{Color::FromRGBA8(255, 214, 90), Color::FromRGBA8(170, 180, 205)};
  Ref<Label> menuTitle;
  Ref<Image> menuIcon;
  Ref<Toggle> toggle;
  Ref<GameObject> page;                             // the page root this toggle shows
  std::string pageId;                               // the registered page's id
  bool bSilent = false;                             // set while the menu itself switches the toggle
  std::function<void(GameObject& pageRoot)> build;  // fills `page`; runs once, on the first show

  void ToggleIcons(bool isOn);
  // Builds the page now unless it was built already; true when this call built it.
  bool EnsurePageBuilt();
  bool PageBuilt() const { return built_; }
  void SetMenuColor(bool bOn);

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool built_ = false;
};

class MenuToggleController : public Component {
 public:
  QV_CLONEABLE(MenuToggleController)

  Ref<Toggle> explore, defense, rank;
  // Every toggle of the bar, for the pages other than the three above.
  std::vector<Ref<MenuButtons>> buttons;

  // Switches on the toggle of `sceneNumber`'s page; false (nothing changed) when there is none.
  bool OpenPage(int sceneNumber);
  // The id of the page whose toggle is on, "" when none is.
  std::string CurrentPage() const;

  void OnEnable() override;
};

class MenuPageBackfill : public Component {
 public:
  QV_CLONEABLE(MenuPageBackfill)

  Ref<MenuToggleController> controller;

  void Update() override;

 private:
  int framesSeen_ = 0;
};

}  // namespace qv
