/*
 * Plays a two-second house advertisement in a headless app and checks when the reward is earned,
 * how the sound levels go down and come back, and how a lock reacts to the reward. The fixture
 * hooks a log sink, an audio device and a reward listener into global places; the cases then read
 * the results from its counter, its collected lines and the mixer.
 */
#include <gtest/gtest.h>

#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/services/Log.h"
#include "services/AdsLock.h"
#include "services/RewardedAdManager.h"

namespace qv::test {
namespace {

struct Ads : ::testing::Test {
  HeadlessApp app{3};
  RewardedAdManager* ads = nullptr;
  NullAudio audio;  // levels start at 0 dB for every case
  std::shared_ptr<HouseAdService> house = std::make_shared<HouseAdService>(2.0f);
  int watched = 0;
  std::vector<std::string> lines;

  void SetUp() override {
    Log::SetSink([this](LogLevel, const std::string& l) { lines.push_back(l); });
    Audio::Set(&audio);
    GameObject* go = World::Create("Ads");
    // The object stays inactive while it is put together, so the service is already set when the
    // manager starts.
    go->SetActive(false);
    ads = go->AddComponent<RewardedAdManager>();
    ads->rewardedAd = house;
    go->SetActive(true);
    app.Frame();  // Start requests the first advertisement
    RewardedAdManager::OnAdsWatched.Add(this, [this] { ++watched; });
  }
  // The sink, the audio device and the listener all refer to this fixture, so they must be
  // unhooked before it is destroyed.
  void TearDown() override {
    Audio::Set(nullptr);
    RewardedAdManager::OnAdsWatched.Remove(this);
    Log::SetSink(nullptr);
  }
  float Level(const char* n) { return AudioMixer::Master().GetFloat(n); }
  bool Logged(const std::string& s) {
    for (auto& l : lines)
      if (l.find(s) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Ads, WatchedToTheEndEarnsTheRewardOnceWithTheMusicMuted) {
  ASSERT_TRUE(house->IsLoaded());
  ads->UserChoseToWatchAd();
  ASSERT_TRUE(house->IsShowing());
  EXPECT_EQ(Level("bgmVolume"), AudioMixer::kSilent);
  EXPECT_EQ(Level("fxVolume"), AudioMixer::kSilent);
  Time::SetTimeScale(0);  // a frozen battle does not hold the advertisement
  // 1.5 of the 2 seconds: still showing and nothing earned. The 0.6 further down make it 2.1, just
  // past the end.
  app.Seconds(1.5);
  EXPECT_TRUE(house->IsShowing());
  EXPECT_EQ(watched, 0);
  app.Seconds(0.6);
  EXPECT_FALSE(house->IsShowing());
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(Level("bgmVolume"), 0.0f);
  EXPECT_EQ(Level("fxVolume"), 0.0f);
  EXPECT_TRUE(house->IsLoaded()) << "the next advertisement is requested after each close";
  EXPECT_TRUE(Logged("HandleRewardedAdOpening event received"));
  EXPECT_TRUE(Logged("HandleRewardedAdClosed event received"));
  // The next advertisement is loaded but not shown, so more time alone must not raise the count.
  app.Seconds(3);
  EXPECT_EQ(watched, 1);
}

TEST_F(Ads, ClosedEarlyEarnsNothingButRestoresTheLevels) {
  ads->UserChoseToWatchAd();
  app.Seconds(0.5);
  // Held for one frame at about 0.5 of the 2 seconds, which closes the advertisement before the
  // reward is due.
  Input::PressKey(Key::Escape);
  app.Frame();
  Input::ReleaseKey(Key::Escape);
  EXPECT_FALSE(house->IsShowing());
  EXPECT_EQ(watched, 0);
  EXPECT_EQ(Level("bgmVolume"), 0.0f);
  ads->UserChoseToWatchAd();  // the next one can be watched
  app.Seconds(2.1);
  EXPECT_EQ(watched, 1);
}

TEST_F(Ads, NoAdvertisementLoadedDoesNothing) {
  ads->UserChoseToWatchAd();
  ads->UserChoseToWatchAd();  // one is showing; the service has none loaded meanwhile
  EXPECT_TRUE(house->IsShowing());
  app.Seconds(2.1);
  EXPECT_EQ(watched, 1) << "the second request showed nothing and earned nothing";
}

TEST_F(Ads, ASecondManagerRemovesItself) {
  GameObject* go = World::Create("Ads2");
  go->AddComponent<RewardedAdManager>();
  // The second manager is gone after one frame, object included, and the instance is still the one
  // from SetUp.
  app.Frame();
  EXPECT_EQ(RewardedAdManager::Instance(), ads);
  EXPECT_EQ(World::Find("Ads2"), nullptr);
}

TEST_F(Ads, LockOpensAfterAnEarnedReward) {
  GameObject* lock = World::Create("Lock");
  lock->SetActive(false);
  GameObject* icon = World::Create("Icon", lock);
  GameObject* fx = World::Create("Unlock", lock);
  // The effect starts switched off, so finding it active at the end proves that the lock turned it
  // on.
  fx->SetActive(false);
  auto* anim = lock->AddComponent<Animator>();
  auto* l = lock->AddComponent<AdsLock>();
  l->LockIcon = Ref<GameObject>(icon);
  l->UnlockFX = Ref<GameObject>(fx);
  l->anim = Ref<Animator>(anim);
  lock->SetActive(true);
  ads->UserChoseToWatchAd();
  // The reward at 2 seconds only triggers the shake. The icon gives way to the effect after the
  // clip has run, so the test waits for the clip's length plus a margin of 0.1.
  app.Seconds(2.1);
  EXPECT_EQ(anim->TriggerCount("shake"), 1);
  app.Seconds(AdsLock::kShakeClipSeconds + 0.1);
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_TRUE(fx->activeSelf());
}

}  // namespace
}  // namespace qv::test
