/*
 * Builds the settings and terms overlays in code and connects their widgets to the game's state.
 * Moving a slider, switch or language list takes effect at once through the controller, while the
 * save button asks GameManager to store its settings. A language change in the menu scene reloads
 * that scene and leaves a flag, which the menu can take to open the settings again. The terms
 * button builds its pages on demand and shows the one that fits the system language.
 */
#include "shell/SettingsController.h"

#include <fstream>
#include <sstream>

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "menus/MenuFrame.h"
#include "menus/MenuOverlay.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/services/Assets.h"
#include "platform/services/AudioService.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/ui/UiFactory.h"
#include "services/LoginPanel.h"
#include "services/WebLink.h"
#include "shell/AudioMixerCtrl.h"
#include "shell/InterfaceUtilities.h"
#include "shell/LocalizeInit.h"
#include "tutorial/TutorialButton.h"

namespace qv {
namespace {

// Shared by all controllers of a run, since each opening of the overlay builds a new one.
bool gSettingsLoaded = false;
// Static because it has to survive the scene reload that destroys the overlay.
bool gReopen = false;

std::string Text(const char* key) {
  return Localization::Instance().Text("Settings", key);
}

const Color kInk = Color::FromRGBA8(210, 220, 245);

Label* RowLabel(GameObject* root, const std::string& text, float y, const char* name) {
  Label* l = ui::CreateLabel(root, text, 30, kInk, TextAnchor::MiddleLeft, name);
  l->shrinkToFit = true;
  l->wrap = false;
  RectOf(l->gameObject())->Place({0, 1}, {40, y}, {230, 60});
  return l;
}

// Positions are taken from the parent's top left corner, so rows further down have a more negative
// y.
void Place(GameObject* g, float x, float y, float w, float h) {
  RectOf(g)->Place({0, 1}, {x, y}, {w, h});
}

// Creates a notice that is hidden at first. Its TextFader starts on showing, so activating the
// object is all a caller does to display the text and have it fade.
Label* Fading(GameObject* parent, float x, float y, float w, const char* name) {
  Label* l = ui::CreateLabel(parent, "", 24, Color::FromRGBA8(150, 230, 160), TextAnchor::MiddleLeft, name);
  l->shrinkToFit = true;
  l->wrap = false;
  Place(l->gameObject(), x, y, w, 40);
  l->gameObject()->AddComponent<TextFader>()->label = Ref<Label>(l);
  l->gameObject()->SetActive(false);
  return l;
}

// Creates the widgets from top to bottom and hands the controller and helper components references
// to them. Levels and switches get neutral values here; the controller's Initialize puts in the
// real ones.
void BuildSettings(GameObject& root) {
  GameObject* r = &root;
  AddOverlayBackButton(root);
  Label* title = ui::CreateLabel(r, Text("Title"), 44, Color::White(), TextAnchor::MiddleCenter, "Title");
  title->bold = true;
  title->shrinkToFit = true;
  RectOf(title->gameObject())->Place({0.5f, 1}, {40, -30}, {360, 80});  // clear of the back button

  auto* ctrl = r->AddComponent<SettingsController>();
  RowLabel(r, Text("Music"), -140, "MusicLabel");
  // The range is in decibels, from silence up to 0 for full volume, so the value goes to the mixer
  // unconverted.
  Slider* music = ui::CreateSlider(r, kSilentDb, 0, 0, "BGMSlider");
  Place(music->gameObject(), 290, -148, 380, 44);
  RowLabel(r, Text("Effects"), -230, "EffectsLabel");
  Slider* fx = ui::CreateSlider(r, kSilentDb, 0, 0, "FXSlider");
  Place(fx->gameObject(), 290, -238, 380, 44);
  Toggle* vib = ui::CreateToggle(r, Text("Vibration"), nullptr, "VibrationToggle");
  Place(vib->gameObject(), 40, -320, 420, 60);
  RowLabel(r, Text("Language"), -410, "LanguageLabel");
  std::vector<std::string> names;
  // Entries follow the order of Locales(), so a dropdown position is also the locale index that
  // LocaleSelected expects.
  for (const LocaleInfo& l : Localization::Locales()) names.push_back(l.menuText);
  Dropdown* dd = ui::CreateDropdown(r, names, "LanguageDropdown");
  Place(dd->gameObject(), 290, -410, 380, 64);
  // These must be set before the controller's Start runs, as Start and Initialize skip empty
  // references.
  ctrl->BGMSlider = Ref<Slider>(music);
  ctrl->FXSlider = Ref<Slider>(fx);
  ctrl->vibToggle = Ref<Toggle>(vib);
  ctrl->dropdown = Ref<Dropdown>(dd);

  Button* save = ui::CreateButton(r, Text("Save"), "ButtonGreen", "SaveButton");
  Place(save->gameObject(), 40, -500, 260, 84);
  auto* saver = save->gameObject()->AddComponent<SettingsSave>();
  saver->doneText = Ref<Label>(Fading(r, 320, -522, 360, "SavedText"));
  // The listener is registered under the saver, which sits on the same object as the button.
  save->onClick.Add(saver, [saver] { saver->SaveSettings(); });

  // The player's identifier, to quote to support.
  const DBManager* db = DBManager::Instance();
  RowLabel(r, Text("PlayerId"), -610, "PlayerIdLabel");
  // Without a DBManager the identifier is left blank and the screen still opens.
  Label* uid = ui::CreateLabel(r, db ? db->PlayerInfo.userID : std::string(), 26, Color::White(),
                               TextAnchor::MiddleLeft, "PlayerIdText");
  uid->shrinkToFit = true;
  uid->wrap = false;
  Place(uid->gameObject(), 290, -610, 230, 60);
  Button* copy = ui::CreateButton(r, Text("Copy"), "ButtonBlue", "CopyIdButton");
  Place(copy->gameObject(), 530, -606, 150, 68);
  auto* getId = copy->gameObject()->AddComponent<GetUserID>();
  getId->button = Ref<Button>(copy);
  getId->doneText = Ref<Label>(Fading(r, 290, -670, 390, "CopiedText"));

  // The music now playing.
  RowLabel(r, Text("NowPlaying"), -740, "NowPlayingLabel");
  Label* track = ui::CreateLabel(r, "", 26, Color::White(), TextAnchor::MiddleLeft, "TrackTitle");
  track->shrinkToFit = true;  // long titles take two lines
  Place(track->gameObject(), 290, -740, 170, 60);
  Button* next = ui::CreateButton(r, Text("NextTrack"), "ButtonGrey", "NextTrackButton");
  Place(next->gameObject(), 470, -736, 210, 68);
  if (BGMPlayer* player = World::FindObjectOfType<BGMPlayer>()) {
    // The index can lie outside the titles, for example when the list is empty; the label then
    // stays blank.
    if (player->audioIndex >= 0 && player->audioIndex < static_cast<int>(player->bgmInfo.size()))
      track->text = player->bgmInfo[static_cast<size_t>(player->audioIndex)];
    Ref<BGMPlayer> p(player);
    Ref<Label> t(track);
    // Captures references instead of raw pointers because the player or label may be gone by the
    // time of a press.
    next->onClick.Add(next, [p, t] {
      if (!p) return;
      p->NextTitle();
      if (t && p->audioIndex < static_cast<int>(p->bgmInfo.size()))
        t->text = p->bgmInfo[static_cast<size_t>(p->audioIndex)];
    });
  } else {
    // With no player in the scene there is nothing to skip, so the button is greyed out.
    next->interactable = false;
  }

  Button* terms = ui::CreateButton(r, Text("Terms"), "Button", "TermsButton");
  Place(terms->gameObject(), 40, -830, 310, 76);
  terms->gameObject()->AddComponent<TOSButton>();
  Button* tutorial = ui::CreateButton(r, Localization::Instance().Text("Tutorial", "Button"), "Button",
                                      "TutorialButton");
  Place(tutorial->gameObject(), 370, -830, 310, 76);
  tutorial->gameObject()->AddComponent<TutorialButton>();

  // Outside links.
  RowLabel(r, Text("Community"), -930, "CommunityLabel");
  GameObject* links = World::Create("WebLinks", r);
  RectOf(links)->Stretch();
  // The group is switched off while it is filled. WebLink then gets its OnEnable after the cafe
  // button has been assigned, and can hide it for other locales before it is seen.
  links->SetActive(false);
  auto* web = links->AddComponent<WebLink>();
  struct Link {
    const char* key;
    void (*open)();
  };
  const Link list[] = {{"Site", WebLink::OpenVELMORA},       {"Guide", WebLink::OpenVELMORATutorial},
                       {"Videos", WebLink::OpenYoutube},     {"Facebook", WebLink::OpenFacebook},
                       {"Instagram", WebLink::OpenInstgram}, {"Discord", WebLink::OpenDiscord},
                       {"Cafe", WebLink::OpenNaverCafe}};
  int i = 0;
  for (const Link& l : list) {
    Button* b = ui::CreateButton(links, Text(l.key), "ButtonBlue", std::string("Link-") + l.key);
    if (Label* bl = ui::ButtonLabel(b)) bl->fontSize = 24;
    // Four buttons to a row: number 5 falls in column 1, row 1, at x = 40 + 162 = 202 and y =
    // -1000 - 90 = -1090.
    Place(b->gameObject(), 40 + static_cast<float>(i % 4) * 162, -1000 - static_cast<float>(i / 4) * 90, 150,
          76);
    // Copies the function pointer, since the list is local and is gone when the button is pressed.
    auto open = l.open;
    b->onClick.Add(b, [open] { open(); });
    // Remembers this one button so that WebLink can show it by locale.
    if (std::string(l.key) == "Cafe") web->NaverCafeButton = Ref<GameObject>(b->gameObject());
    ++i;
  }
  links->SetActive(true);
}

// Fills the owner's six page references with hidden panels; TaskOnClick picks the one to show once
// this returns.
void BuildTerms(GameObject& root, TOSButton& owner) {
  AddOverlayBackButton(root);
  Label* title = ui::CreateLabel(&root, Text("Terms"), 40, Color::White(), TextAnchor::MiddleCenter, "Title");
  title->bold = true;
  title->shrinkToFit = true;
  RectOf(title->gameObject())->Place({0.5f, 1}, {60, -30}, {460, 80});
  // The name serves both as the panel's object name and as the text's file name: "TOS_EN" loads
  // terms/TOS_EN.txt.
  auto page = [&](const char* name) {
    Image* panel = ui::CreatePanel(&root, "Panel", Color::White(), name);
    RectOf(panel->gameObject())->Stretch(30, 150, 30, 130);
    Label* l = ui::CreateLabel(panel->gameObject(), TOSButton::PageText(name), 26,
                               Color::FromRGBA8(44, 52, 80), TextAnchor::UpperLeft, "Text");
    l->shrinkToFit = true;
    RectOf(l->gameObject())->Stretch(30, 30, 30, 30);
    panel->gameObject()->SetActive(false);
    return Ref<GameObject>(panel->gameObject());
  };
  owner.TOS_EN = page("TOS_EN");
  owner.TOS_KR = page("TOS_KR");
  owner.TOS_CH = page("TOS_CH");
  owner.TOS_JP = page("TOS_JP");
  owner.TOS_FR = page("TOS_FR");
  owner.TOS_DE = page("TOS_DE");
  Button* english = ui::CreateButton(&root, Text("TermsInEnglish"), "ButtonGrey", "EnglishButton");
  RectOf(english->gameObject())->Place({0.5f, 0}, {0, 40}, {420, 80});
  // The pages belong to the overlay and the owner to the settings screen, so the listener checks
  // that the owner still exists.
  Ref<TOSButton> self(&owner);
  english->onClick.Add(english, [self] {
    if (self) self->SwitchTosToEN();
  });
}

}  // namespace

// ---- settings ----------------------------------------------------------------------------------------

void OpenSettingsOverlay() {
  OpenMenuOverlay("Settings", BuildSettings);
}

void InstallSettingsScreen() {
  SetMenuSettingsOpener(OpenSettingsOverlay);
}

// Reading clears the flag, so one language change leads to at most one reopening.
bool TakeSettingsReopen() {
  const bool r = gReopen;
  gReopen = false;
  return r;
}

// Makes the next Initialize call LoadSettings again, replacing what GameManager holds.
void SettingsController::ForgetLoadedSettings() {
  gSettingsLoaded = false;
}

void SettingsController::Start() {
  // Widgets get their values before the listeners are added, and without notification, so opening
  // the screen does not count as a change by the player.
  Initialize();
  Ref<SettingsController> self(this);
  if (Slider* s = BGMSlider.get())
    s->onValueChanged.Add(this, [](float v) { AudioMixerCtrl::SetMusicVol(v); });
  if (Slider* s = FXSlider.get()) s->onValueChanged.Add(this, [](float v) { AudioMixerCtrl::SetFxVol(v); });
  if (Toggle* t = vibToggle.get())
    t->onValueChanged.Add(this, [self](bool on) {
      if (self) self->SetVibration(on);
    });
  if (Dropdown* d = dropdown.get())
    d->onValueChanged.Add(this, [self](int i) {
      if (self) self->LocaleSelected(i);
    });
}

// Listeners are registered under this controller, so one Remove per widget is enough to detach
// them.
void SettingsController::OnDisable() {
  if (Slider* s = BGMSlider.get()) s->onValueChanged.Remove(this);
  if (Slider* s = FXSlider.get()) s->onValueChanged.Remove(this);
  if (Toggle* t = vibToggle.get()) t->onValueChanged.Remove(this);
  if (Dropdown* d = dropdown.get()) d->onValueChanged.Remove(this);
}

void SettingsController::Initialize() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // The stored values are read when the screen first opens in a run; later openings show what is in
  // effect (unsaved changes included).
  if (!gSettingsLoaded) {
    gm->LoadSettings();
    // Set only after a real load: without a GameManager the method has already returned, and a
    // later opening tries again.
    gSettingsLoaded = true;
  }
  if (Slider* s = BGMSlider.get()) s->SetValueWithoutNotify(gm->bgmVolume);
  if (Slider* s = FXSlider.get()) s->SetValueWithoutNotify(gm->sfxVolume);
  if (Toggle* t = vibToggle.get()) t->SetIsOnWithoutNotify(gm->bVibrateOn);
  // Shows the locale in effect, which can come from the system language while no index has been
  // chosen.
  if (Dropdown* d = dropdown.get()) d->SetValueWithoutNotify(Localization::Instance().SelectedIndex());
}

// Applies a language at once. A valid index is also noted in GameManager, while -1 follows the
// system language and leaves the player's stored choice alone.
void SettingsController::LocaleSelected(int index) {
  GameManager* gm = GameManager::Instance();
  auto& l10n = Localization::Instance();
  // Kept for comparison below, because a selection may leave the locale as it was.
  const int before = l10n.SelectedIndex();
  if (index == -1) {
    LocalizeInit::LocaleSelected(-1);  // languageIdx stays as it is
  } else {
    // An index outside the locale list is dropped before it can reach GameManager.
    if (index < 0 || index >= static_cast<int>(Localization::Locales().size())) return;
    if (gm) gm->languageIdx = index;
    l10n.Select(index);
  }
  // Reads the selection back, so the list shows the actual result even for -1 or a refused locale.
  if (Dropdown* d = dropdown.get()) d->SetValueWithoutNotify(l10n.SelectedIndex());
  // Texts built earlier hold strings in the old language, so the menu is rebuilt. An unchanged
  // locale skips the reload, and in other scenes the new language applies without one.
  if (l10n.SelectedIndex() != before && SceneManager::ActiveSceneName() == "Menu") {
    // Has to be set before the load, so that the rebuilt menu can find it.
    gReopen = true;
    SceneManager::LoadScene("Menu");
  }
}

void SettingsController::SetVibration(bool bOn) {
  if (GameManager* gm = GameManager::Instance()) gm->bVibrateOn = bOn;
  // Written to the device settings at once as 1 or 0, unlike the volumes, which wait for the save
  // button.
  DeviceSettings::SetInt("vibateToggle", bOn ? 1 : 0);
}

void SettingsSave::SaveSettings() {
  if (GameManager* gm = GameManager::Instance()) gm->SaveSettings();
  if (Label* l = doneText.get()) {
    l->text = Text("Saved");
    // Off and on again restarts the fader, so a second save during the fade shows the notice in
    // full once more.
    l->gameObject()->SetActive(false);
    l->gameObject()->SetActive(true);
  }
}

// ---- tips --------------------------------------------------------------------------------------------

void TipsLoader::OnEnable() {
  // The upper bound is exclusive, and the number itself is the text's key: tip 7 is entry "7" of
  // the table.
  shownTip = Random::Range(0, kTipCount);
  if (Label* l = tipsText.get()) l->text = Localization::Instance().Text("Tips", std::to_string(shownTip));
}

// ---- terms of service --------------------------------------------------------------------------------

void TOSButton::OnEnable() {
  Ref<TOSButton> self(this);
  // The component works on whichever object holds it, provided there is a Button beside it;
  // without one, TaskOnClick must be called directly.
  if (auto* b = gameObject()->GetComponent<Button>())
    b->onClick.Add(this, [self] {
      if (self) self->TaskOnClick();
    });
}

void TOSButton::OnDisable() {
  if (auto* b = gameObject()->GetComponent<Button>()) b->onClick.Remove(this);
}

// Maps a system language to its page. The result may be null while the pages have not been built.
GameObject* TOSButton::PageFor(const std::string& systemLanguage) const {
  // The case numbers are positions in the locale list (4 is Korean, as in WebLink), so they must
  // change along with any reordering of it.
  switch (Localization::IndexForSystemLanguage(systemLanguage)) {
    case 7:
      return TOS_CH.get();
    case 2:
      return TOS_FR.get();
    case 3:
      return TOS_DE.get();
    case 11:
      return TOS_JP.get();
    case 4:
      return TOS_KR.get();
    // Takes in locales without a page of their own as well as the negative index for an unknown
    // system language.
    default:
      return TOS_EN.get();
  }
}

void TOSButton::TaskOnClick() {
  // An empty English page stands for "no pages yet"; when the pages are already assigned, no
  // overlay is opened and only their visibility changes.
  if (!TOS_EN) {
    Ref<TOSButton> self(this);
    OpenMenuOverlay("Terms", [self](GameObject& root) {
      if (self) BuildTerms(root, *self);
    });
  }
  // Goes by the system language, not by the language chosen in the game, and must come after the
  // build that fills the references.
  GameObject* shown = PageFor(Localization::SystemLanguage());
  // Visits all six pages, so whichever was visible before is hidden; unassigned ones are skipped.
  for (GameObject* p : {TOS_EN.get(), TOS_KR.get(), TOS_CH.get(), TOS_JP.get(), TOS_FR.get(), TOS_DE.get()})
    if (p) p->SetActive(p == shown);
}

// Hides the other five first, so the English text does not lie over a translated page.
void TOSButton::SwitchTosToEN() {
  for (GameObject* p : {TOS_KR.get(), TOS_CH.get(), TOS_JP.get(), TOS_FR.get(), TOS_DE.get()})
    if (p) p->SetActive(false);
  if (GameObject* p = TOS_EN.get()) p->SetActive(true);
}

std::string TOSButton::PageText(const std::string& name) {
  // Binary mode keeps the bytes of the file as they are, with no line-end conversion.
  std::ifstream in(AssetPath("terms/" + name + ".txt"), std::ios::binary);
  if (!in) {
    // An unreadable file yields an empty page and a logged error; the overlay still opens.
    Log::Error("terms: terms/", name, ".txt cannot be read");
    return {};
  }
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace qv
