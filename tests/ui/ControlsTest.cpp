/*
 * Drives an input field, a slider and a dropdown with simulated touches and keys, and calls the
 * null audio service directly. Each UI test builds its own fixture and gives its control a known
 * rectangle, so a tap position can be worked out as a value, a row or a miss. Listeners record
 * what the control reports, and the test compares that with the control's own state. Typed text
 * and key presses are followed by a frame before the result is read.
 */
#include <gtest/gtest.h>

#include "platform/services/AudioService.h"
#include "tests/ui/UiTestSupport.h"

namespace qv {
namespace {

using test::UiFixture;

TEST(InputField, TypesDeletesLimitsAndEnds) {
  UiFixture ui;
  auto* f = ui::CreateInputField(ui.canvas, "Name");
  RectOf(f->gameObject())->SetRect(100, 100, 300, 64);
  f->characterLimit = 5;
  std::vector<std::string> ended;
  f->onEndEdit.Add(&ended, [&](const std::string& s) { ended.push_back(s); });
  Input::TypeText("ignored");
  ui.Frames(1);
  EXPECT_EQ(f->text(), "");  // not focused yet
  EXPECT_TRUE(f->placeholder->activeSelf());
  ui.Tap({200, 130});
  ASSERT_TRUE(f->isFocused());
  EXPECT_FALSE(f->placeholder->activeSelf());
  Input::TypeText("Zoë");
  ui.Frames(1);
  Input::TypeText("\x07日本語");  // a control character is dropped; the limit counts code points
  ui.Frames(1);
  // Three code points are already in, so only two of the next three fit: 3 + 2 = 5. A limit
  // counted in UTF-8 bytes would cut earlier.
  EXPECT_EQ(f->text(), "Zoë日本");
  Input::PressKey(Key::Backspace);
  ui.Frames(1);
  Input::ReleaseKey(Key::Backspace);
  EXPECT_EQ(f->text(), "Zoë日");
  Input::PressKey(Key::Backspace);
  ui.Frames(1);
  Input::ReleaseKey(Key::Backspace);
  Input::PressKey(Key::Backspace);
  ui.Frames(1);
  Input::ReleaseKey(Key::Backspace);
  EXPECT_EQ(f->text(), "Zo");  // whole code points go
  // A press elsewhere ends editing.
  ui.Tap({600, 1000});
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"Zo"});
  EXPECT_EQ(f->textComponent->text, "Zo");
}

TEST(Slider, FollowsThePointerAndClamps) {
  UiFixture ui;
  auto* s = ui::CreateSlider(ui.canvas, -80, 0, 0);
  RectOf(s->gameObject())->SetRect(100, 100, 400, 40);
  std::vector<float> values;
  s->onValueChanged.Add(&values, [&](float v) { values.push_back(v); });
  ui.Touch({200, 120}, TouchPhase::Began);  // a quarter along
  // The track runs from x 100 to 500, so 200 is (200 - 100) / 400 = 0.25 and the value is -80 +
  // 0.25 * 80 = -60.
  EXPECT_FLOAT_EQ(s->value(), -60);
  ui.Touch({250, 120}, TouchPhase::Moved);  // dragging: 0.375
  ui.Touch({900, 120}, TouchPhase::Moved);  // past the end
  ui.Touch({900, 120}, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(s->value(), 0);
  // The release at the same clamped position changes nothing, so it adds no fourth entry.
  EXPECT_EQ(values, (std::vector<float>{-60, -50, 0}));
  EXPECT_FLOAT_EQ(s->fillImage->fillAmount, 1);
}

TEST(Dropdown, OpensOnTopAndReportsTheChoice) {
  UiFixture ui;
  auto* d = ui::CreateDropdown(ui.canvas, {"English (US)", "Deutsch", "日本語"});
  RectOf(d->gameObject())->SetRect(100, 800, 300, 60);
  int chosen = -1;
  d->onValueChanged.Add(&chosen, [&](int v) { chosen = v; });
  GameObject* cover = ui.Box("Cover", {0, 0, 720, 790});  // drawn after the dropdown
  (void)cover;
  ui.Frames(1);
  ui.Tap({200, 830});
  ASSERT_TRUE(d->isExpanded());
  // Items open downward in 56 px rows below the control, over the later sibling.
  ui.Tap({200, 800 - 6 - 56 - 28});
  // That tap is at y 710: past the 6 px gap and the whole first row, in the middle of the second,
  // which is index 1.
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(d->captionText->text, "Deutsch");
  ui.Frames(1);
  EXPECT_FALSE(d->isExpanded());
  // A click outside the list only closes it.
  ui.Tap({200, 830});
  ASSERT_TRUE(d->isExpanded());
  ui.Tap({650, 100});
  ui.Frames(1);
  EXPECT_FALSE(d->isExpanded());
  EXPECT_EQ(chosen, 1);
}

TEST(AudioService, MixerLevelsInDecibels) {
  NullAudio a;
  EXPECT_TRUE(a.SetMixerLevel("bgmVolume", -12));
  EXPECT_FLOAT_EQ(a.GetMixerLevel("bgmVolume"), -12);
  EXPECT_TRUE(a.SetMixerLevel("fxVolume", -200));
  // A level below the floor is stored as the floor, while an unknown mixer name is refused with
  // false.
  EXPECT_FLOAT_EQ(a.GetMixerLevel("fxVolume"), kSilentDb);
  EXPECT_FALSE(a.SetMixerLevel("masterVolume", 0));
  EXPECT_FLOAT_EQ(MixerLevels::ToLinear(0), 1);
  EXPECT_FLOAT_EQ(MixerLevels::ToLinear(-80), 0);
  // Decibels convert as 10^(dB / 20), so -20 gives 0.1, but -80 is cut to exactly 0.
  EXPECT_NEAR(MixerLevels::ToLinear(-20), 0.1f, 1e-6);
  a.PlayMusic("bgm1");
  EXPECT_TRUE(a.IsMusicPlaying());
  a.FinishTrack();
  EXPECT_FALSE(a.IsMusicPlaying());
  EXPECT_EQ(a.MusicTracks().size(), 3u);
  Audio::Set(&a);
  Audio::Get().PlayOneShot("merge");
  // The global audio pointer refers to a local object, so it is cleared before that object goes
  // out of scope.
  Audio::Set(nullptr);
  EXPECT_EQ(a.oneShots, std::vector<std::string>{"merge"});
}

}  // namespace
}  // namespace qv
