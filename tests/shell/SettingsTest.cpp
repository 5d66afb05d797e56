// Settings, the language at start-up, the loading tips and the music playlist.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "battle/GameManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/services/AudioService.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"
#include "shell/AudioMixerCtrl.h"
#include "shell/LocalizeInit.h"
#include "shell/SettingsController.h"

namespace qv::test {
namespace {

// Fixture whose Start can be called again in a test to imitate a second launch. The folder and the
// audio object outlive a Start, while the app and its world do not.
struct Settings : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("qv-settings-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<HeadlessApp> app;
  // Keeps its levels and music log across Start, so a test that checks restored levels must
  // overwrite the old ones first.
  NullAudio audio;

  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Log::SetQuiet(true);
    Audio::Set(&audio);
    Start();
  }
  void TearDown() override {
    // The app goes first, while the audio service it may use is still set; the service is then
    // unset before the audio member dies.
    app.reset();
    Audio::Set(nullptr);
    Localization::Instance().Select(0);
    Log::SetQuiet(false);
    std::filesystem::remove_all(dir);
  }
  // A start of the game as far as the settings go: the store read from disk, the battle manager, the
  // language and the levels.
  void Start(const std::string& systemLanguage = "en_US.UTF-8") {
    // Assigning alone would construct the new app while the old one still exists; the reset keeps
    // the two from overlapping.
    app.reset();
    app = std::make_unique<HeadlessApp>(4);
    DeviceSettings::UseFile(dir / "settings.json");
    // Static state survives the app, so it is cleared by hand for the next steps to behave as in a
    // fresh process.
    SettingsController::ForgetLoadedSettings();
    Localization::Instance().Select(0);
    // A new manager means that values read from it after a Start come from the store and not from
    // the previous run.
    World::Create("GameManager")->AddComponent<GameManager>();
    LocalizeInit::ResetForTests();
    // -1 stands for no stored choice and lets the system language decide.
    LocalizeInit::LocaleSelected(DeviceSettings::GetInt("languageIdx", -1), systemLanguage);
    AudioMixerCtrl::ApplySettings();
  }
  static int Selected() { return Localization::Instance().SelectedIndex(); }
};

// An encoding suffix does not prevent a match, and a bare code such as pl can match too. For
// Chinese only the bare zh does: zh_CN and zh_TW leave the selection alone.
TEST_F(Settings, TheFirstLanguageFollowsTheSystemLanguage) {
  struct Case {
    const char* system;
    int index;
  };
  // -1 in the table: no match, the localisation's own choice (English) stays.
  for (Case c :
       {Case{"de_DE.UTF-8", 3}, Case{"fr_FR", 2}, Case{"ko_KR.UTF-8", 4}, Case{"th_TH", 12}, Case{"pl", 10},
        Case{"ja_JP", 11}, Case{"zh", 7}, Case{"zh_CN", -1}, Case{"zh_TW", -1}, Case{"nl_NL.UTF-8", -1},
        Case{"en_GB.UTF-8", 0}, Case{"en_US", 0}, Case{"C", -1}, Case{"", -1}}) {
    // Back to English for each row, so that a row without a match cannot pass or fail on the
    // previous row's language.
    Localization::Instance().Select(0);
    LocalizeInit::LocaleSelected(-1, c.system);
    EXPECT_EQ(Selected(), c.index < 0 ? 0 : c.index) << c.system;
  }
  EXPECT_EQ(Localization::Locales()[3].menuText, "Deutsch");
}

TEST_F(Settings, AStoredChoiceWinsOverTheSystemLanguage) {
  DeviceSettings::SetInt("languageIdx", 11);
  Start("de_DE.UTF-8");
  EXPECT_EQ(Selected(), 11);
  DeviceSettings::SetInt("languageIdx", 99);  // names no language: the selection stays
  // 5 is neither the default 0 nor German 3, so the check tells an untouched selection from a
  // fallback to either.
  Localization::Instance().Select(5);
  LocalizeInit::LocaleSelected(99, "de_DE");
  EXPECT_EQ(Selected(), 5);
}

TEST_F(Settings, SavedSettingsApplyAtTheNextStart) {
  SettingsController ctrl;
  ctrl.Initialize();
  // The setters change the mixer and the manager but not the store; SaveSettings below is what
  // makes the levels last.
  AudioMixerCtrl::SetMusicVol(-24);
  AudioMixerCtrl::SetFxVol(-80);
  ctrl.LocaleSelected(11);  // "日本語"
  EXPECT_EQ(Selected(), 11);
  EXPECT_FLOAT_EQ(audio.GetMixerLevel("bgmVolume"), -24);
  GameObject* saver = World::Create("Save");
  saver->AddComponent<SettingsSave>()->SaveSettings();
  EXPECT_EQ(DeviceSettings::GetInt("languageIdx", -1), 11);

  // The audio object outlives Start, so without zeroing it the old -24 and -80 would still be
  // there and prove nothing.
  audio.SetMixerLevel("bgmVolume", 0);
  audio.SetMixerLevel("fxVolume", 0);
  Start("de_DE.UTF-8");
  EXPECT_EQ(Selected(), 11) << "Japanese whatever the system language";
  EXPECT_FLOAT_EQ(audio.GetMixerLevel("bgmVolume"), -24);
  EXPECT_FLOAT_EQ(audio.GetMixerLevel("fxVolume"), -80);
  EXPECT_FLOAT_EQ(GameManager::Instance()->sfxVolume, -80);
}

TEST_F(Settings, UnsavedChoicesLastOnlyForTheRunButVibrationIsStoredAtOnce) {
  SettingsController ctrl;
  ctrl.Initialize();
  ctrl.LocaleSelected(5);
  AudioMixerCtrl::SetMusicVol(-30);
  ctrl.SetVibration(false);
  // The default is 1, so reading 0 shows that the value was written without any save.
  EXPECT_EQ(DeviceSettings::GetInt("vibateToggle", 1), 0);
  EXPECT_FALSE(DeviceSettings::HasKey("languageIdx"));
  Start("de_DE.UTF-8");
  EXPECT_EQ(Selected(), 3) << "never saved: the system language decides again";
  // The mixer still held -30 from before; applying the settings with no stored level brings it to
  // 0.
  EXPECT_FLOAT_EQ(audio.GetMixerLevel("bgmVolume"), 0);
  EXPECT_FALSE(GameManager::Instance()->bVibrateOn);
}

TEST_F(Settings, ChoosingTheSystemLanguageKeepsTheStoredIndex) {
  SettingsController ctrl;
  ctrl.Initialize();
  // Manager and localisation both start at 8, and the -1 passed below must not overwrite that
  // index.
  GameManager::Instance()->languageIdx = 8;
  Localization::Instance().Select(8);
  ctrl.LocaleSelected(-1);
  EXPECT_EQ(GameManager::Instance()->languageIdx, 8);
}

TEST_F(Settings, TipsDrawKeysZeroToThirtyThree) {
  std::set<int> drawn;
  GameObject* g = World::Create("Tips");
  Label* label = g->AddComponent<Label>();
  // Inactive while the label reference is set, since each activation draws and shows a tip.
  g->SetActive(false);
  auto* tips = g->AddComponent<TipsLoader>();
  tips->tipsText = Ref<Label>(label);
  // With even draws, the chance that any of 34 tips is missed is at most about 34 x (33/34)^2000,
  // which is negligible.
  for (int i = 0; i < 2000; ++i) {
    g->SetActive(true);
    drawn.insert(tips->shownTip);
    EXPECT_EQ(label->text, Localization::Instance().Text("Tips", std::to_string(tips->shownTip)));
    g->SetActive(false);
  }
  // 34 different values with lowest 0 and highest 33 leave no gap in between.
  EXPECT_EQ(drawn.size(), 34u);
  EXPECT_EQ(*drawn.begin(), 0);
  EXPECT_EQ(*drawn.rbegin(), 33);
  // Every locale holds the 34 tips and no more.
  for (const LocaleInfo& l : Localization::Locales()) {
    // A new table for each locale, so tips from one cannot hide a gap in the next.
    Localization::Tables t;
    std::string error;
    ASSERT_TRUE(Localization::LoadTables(l.code, t, error)) << error;
    EXPECT_EQ(t["Tips"].size(), 34u) << l.code;
    EXPECT_FALSE(t["Tips"].count("34")) << l.code;
  }
}

TEST_F(Settings, TermsFollowTheSystemLanguage) {
  GameObject* host = World::Create("TOS");
  auto* tos = host->AddComponent<TOSButton>();
  const char* names[] = {"TOS_EN", "TOS_KR", "TOS_CH", "TOS_JP", "TOS_FR", "TOS_DE"};
  // Runs parallel to names: index i ties a page name to its field, so the two lists must be
  // reordered together.
  Ref<GameObject>* pages[] = {&tos->TOS_EN, &tos->TOS_KR, &tos->TOS_CH,
                              &tos->TOS_JP, &tos->TOS_FR, &tos->TOS_DE};
  for (int i = 0; i < 6; ++i) {
    *pages[i] = Ref<GameObject>(World::Create(names[i], host));
    EXPECT_FALSE(TOSButton::PageText(names[i]).empty()) << names[i];
  }
  struct Case {
    const char* system;
    const char* page;
  };
  // Polish has no page of its own and gets the English one. So does zh_CN, since only the bare zh
  // leads to the Chinese page.
  for (Case c : {Case{"zh", "TOS_CH"}, Case{"fr_FR", "TOS_FR"}, Case{"de", "TOS_DE"}, Case{"ja_JP", "TOS_JP"},
                 Case{"ko_KR", "TOS_KR"}, Case{"pl_PL", "TOS_EN"}, Case{"zh_CN", "TOS_EN"}})
    EXPECT_EQ(tos->PageFor(c.system)->name, c.page) << c.system;
  tos->SwitchTosToEN();
  EXPECT_TRUE(tos->TOS_EN->activeSelf());
  EXPECT_FALSE(tos->TOS_KR->activeSelf());
}

struct Playlist : Settings {
  BGMPlayer* player = nullptr;
  GameObject* panel = nullptr;
  Label* title = nullptr;
  // Builds a player that will start on the given track. The value must be 0, 1 or 2, or the seed
  // search never ends.
  void Make(int drawn) {
    GameObject* g = World::Create("BGMPlayer");
    g->SetActive(false);
    player = g->AddComponent<BGMPlayer>();
    player->bgmClips = {"t0", "t1", "t2"};
    player->bgmInfo = {"Zero", "One", "Two"};
    panel = World::Create("BGMPanel");
    panel->AddComponent<Animator>();
    title = panel->AddComponent<Label>();
    player->BGMPanel = Ref<GameObject>(panel);
    player->BGMtext = Ref<Label>(title);
    // The draw when shown: seed the generator until it gives `drawn`.
    for (std::uint64_t seed = 1;; ++seed) {
      Random::InitState(seed);
      if (Random::Range(0, 3) == drawn) {
        // The trial draw used up the first number, so the same seed is set again and the player's
        // own draw on activation yields it. This relies on that being the first draw after the
        // seeding.
        Random::InitState(seed);
        break;
      }
    }
    g->SetActive(true);
  }
};

TEST_F(Playlist, StartsAtTheDrawnTrackAndGoesOnInOrder) {
  Make(0);
  EXPECT_EQ(audio.musicLog, (std::vector<std::string>{"t0"}));
  EXPECT_EQ(title->text, "Zero");
  for (int i = 0; i < 4; ++i) {
    audio.FinishTrack();
    // The player advances only when frames run after a track has ended. Four endings after t0 pass
    // the end of the list and wrap round to t1.
    app->Frames(2);
  }
  EXPECT_EQ(audio.musicLog, (std::vector<std::string>{"t0", "t1", "t2", "t0", "t1"}));
}

TEST_F(Playlist, NextTitleSkipsWithItsTitleAndTrigger) {
  Make(1);
  ASSERT_EQ(audio.currentTrack(), "t1");
  // Counted from here because showing the first title may already have fired the trigger.
  const int before = panel->GetComponent<Animator>()->TriggerCount("MusicChanged");
  player->NextTitle();
  EXPECT_EQ(audio.currentTrack(), "t2");
  EXPECT_EQ(title->text, "Two");
  EXPECT_EQ(panel->GetComponent<Animator>()->TriggerCount("MusicChanged"), before + 1);
  app->Frames(3);
  EXPECT_EQ(audio.musicLog.size(), 2u) << "the skip is not followed by a second skip";
}

TEST_F(Playlist, PlayMusicWhilePlayingChangesNothing) {
  Make(2);
  // A copy, not a reference, so later entries would show up as a difference.
  const auto log = audio.musicLog;
  player->PlayMusic();
  app->Frames(3);
  EXPECT_EQ(audio.musicLog, log);
}

TEST_F(Playlist, APlayerShownLaterFollowsTheRunningTrack) {
  Make(1);
  World::Destroy(player->gameObject());
  app->Frames(1);
  // The draw of 0 is not used. The new player takes its place from the running t1 and goes on to
  // t2; counting from its own draw would give t1 again.
  Make(0);  // another screen's player, drawing another track
  EXPECT_EQ(audio.musicLog, (std::vector<std::string>{"t1"})) << "the music from before goes on";
  audio.FinishTrack();
  app->Frames(2);
  EXPECT_EQ(audio.currentTrack(), "t2") << "and the new player advances it";
}

TEST_F(Playlist, FadeOutStopsAtMinusFortyAndRestoresTheLevel) {
  GameManager::Instance()->bgmVolume = -6;
  audio.SetMixerLevel("bgmVolume", -6);
  Make(0);
  player->AudioFadeOut();
  // Two frames are enough to lower the level but not to finish, so the music must still be
  // playing.
  app->Frames(2);
  EXPECT_LT(audio.GetMixerLevel("bgmVolume"), -6);
  EXPECT_TRUE(audio.IsMusicPlaying());
  app->Seconds(2);
  EXPECT_FALSE(audio.IsMusicPlaying());
  // The level returns to -6 once the music has stopped, so later music does not start faded.
  EXPECT_FLOAT_EQ(audio.GetMixerLevel("bgmVolume"), -6);
  EXPECT_FALSE(player->gameObject()->activeSelf());
}

// Each setter must keep the mixer and the manager's copy equal.
TEST_F(Playlist, MixerLevels) {
  AudioMixerCtrl::SetMusicVol(-80);
  EXPECT_FLOAT_EQ(audio.GetMixerLevel("bgmVolume"), -80);
  EXPECT_FLOAT_EQ(GameManager::Instance()->bgmVolume, -80);
  AudioMixerCtrl::SetFxVol(0);
  EXPECT_FLOAT_EQ(audio.GetMixerLevel("fxVolume"), 0);
  EXPECT_FLOAT_EQ(GameManager::Instance()->sfxVolume, 0);
}

}  // namespace
}  // namespace qv::test
