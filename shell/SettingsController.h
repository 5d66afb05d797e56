#pragma once
// The settings screen (a menu overlay) and the texts around it: loading tips and terms of service.
//
//   OpenSettingsOverlay()   the overlay "Settings": music and effects levels, vibration, the language
//                           menu (the thirteen locales in list order, each by its own name), save, the
//                           player's identifier with a copy button, the music now playing, the terms of
//                           service and the outside links
//   SettingsController      Initialize() takes the stored settings (read once per run; later openings show
//                           the levels in effect), LocaleSelected(i) switches the language for the run
//                           (-1: the system language's; saved only by SettingsSave), SetVibration(on) stores
//                           "vibateToggle" at once
//   SettingsSave            SaveSettings(): GameManager.SaveSettings() (levels and language)
//   TipsLoader              when shown, entry n of table "Tips" for an n drawn from 0..33
//   TOSButton               opens the terms page of the system language (Chinese, French, German,
//                           Japanese, Korean; English otherwise); SwitchTosToEN() shows the English page
//
// A language switch rebuilds the menu scene in the new language and opens the settings again, so every
// page shows the new texts.
#include <array>
#include <string>

#include "platform/engine/GameObject.h"

namespace qv {

class Dropdown;
class Label;
class Slider;
class Toggle;

void OpenSettingsOverlay();
// Installs the settings screen behind the menu's settings button.
void InstallSettingsScreen();
// True once after a language switch rebuilt the menu: the menu opens the settings again.
bool TakeSettingsReopen();

class SettingsController : public Component {
 public:
  QV_CLONEABLE(SettingsController)
  Ref<Slider> BGMSlider, FXSlider;
  Ref<Toggle> vibToggle;
  Ref<Dropdown> dropdown;

  void Initialize();
  void LocaleSelected(int index);
  void SetVibration(bool bOn);

  void Start() override;
  void OnDisable() override;

  static void ForgetLoadedSettings();  // tests: the next Initialize reads the store again
};

class SettingsSave : public Component {
 public:
  QV_CLONEABLE(SettingsSave)
  Ref<Label> doneText;
  void SaveSettings();
};

class TipsLoader : public Component {
 public:
  QV_CLONEABLE(TipsLoader)
  static constexpr int kTipCount = 34;
  Ref<Label> tipsText;
  int shownTip = -1;
  void OnEnable() override;
};

class TOSButton : public Component {
 public:
  QV_CLONEABLE(TOSButton)
  Ref<GameObject> TOS_EN, TOS_KR, TOS_CH, TOS_JP, TOS_FR, TOS_DE;

  void TaskOnClick();
  void SwitchTosToEN();
  // The page for a system language value ("ko_KR.UTF-8" -> TOS_KR); TOS_EN for any other.
  GameObject* PageFor(const std::string& systemLanguage) const;
  // The text of page `name` ("TOS_EN", ...) from assets/terms.
  static std::string PageText(const std::string& name);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qv
