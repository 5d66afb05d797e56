/*
 * Passes volume levels to the mixer and runs the background music as an endless playlist. A
 * watcher task waits for the music to fall silent and then advances to the next track, so both the
 * first start and the natural end of a track go through the same step. The index of the running
 * track is shared by all players, which lets a new screen's player carry on from music it did not
 * start.
 */
#include "shell/AudioMixerCtrl.h"

#include <algorithm>

#include "battle/GameManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/services/AudioService.h"
#include "platform/services/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace qv {
namespace {
// Outlives any one player; it is set when a track starts and cleared by a fade-out.
int gPlayingIndex = -1;
}

void AudioMixerCtrl::SetMusicVol(float v) {
  Audio::Get().SetMixerLevel("bgmVolume", v);
  if (GameManager* gm = GameManager::Instance()) gm->bgmVolume = v;
}

void AudioMixerCtrl::SetFxVol(float v) {
  Audio::Get().SetMixerLevel("fxVolume", v);
  if (GameManager* gm = GameManager::Instance()) gm->sfxVolume = v;
}

void AudioMixerCtrl::ApplySettings() {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return;
  Audio::Get().SetMixerLevel("bgmVolume", gm->bgmVolume);
  Audio::Get().SetMixerLevel("fxVolume", gm->sfxVolume);
}

int BGMPlayer::PlayingIndex() {
  // The index stays behind when a track ends by itself, so it counts only while music is really
  // playing.
  return Audio::Get().IsMusicPlaying() ? gPlayingIndex : -1;
}

void BGMPlayer::OnEnable() {
  if (bgmClips.empty()) bgmClips = Audio::Get().MusicTracks();
  // Titles are looked up by track name unless the list already matches the clips in length.
  if (bgmInfo.size() != bgmClips.size()) {
    bgmInfo.clear();
    for (const std::string& t : bgmClips) bgmInfo.push_back(Localization::Instance().Text("Music", t));
  }
  if (bgmClips.empty()) return;
  audioIndex = Random::Range(0, static_cast<int>(bgmClips.size()));
  if (startDelay > 0)
    StartTask(StartLater());
  else
    PlayMusic();
}

Task BGMPlayer::StartLater() {
  co_await WaitForSecondsRealtime(startDelay);
  PlayMusic();
}

void BGMPlayer::PlayMusic() {
  const int n = static_cast<int>(bgmClips.size());
  if (n == 0) return;
  if (Audio::Get().IsMusicPlaying()) {
    // Music from an earlier screen goes on; this player follows it from its track.
    if (gPlayingIndex >= 0 && gPlayingIndex < n) audioIndex = gPlayingIndex;
    ShowTitle();
  } else {
    // Steps back one because the watcher finds silence and Advance adds one. With 5 tracks and 0
    // drawn, this gives 4, and Advance then plays (4 + 1) % 5 = 0.
    audioIndex = (audioIndex + n - 1) % n;
  }
  // Stopping the old watcher first keeps two of them from both advancing when a track ends.
  watcher_.Stop();
  watcher_ = StartTask(EndWatcher());
}

Task BGMPlayer::EndWatcher() {
  while (true) {
    co_await WaitWhile([] { return Audio::Get().IsMusicPlaying(); });
    Advance();
  }
}

void BGMPlayer::NextTitle() {
  Advance();
  // A running watcher simply goes on waiting on the new track; one is started only if none runs
  // and the player is active.
  if (!watcher_.IsRunning() && isActiveAndEnabled()) watcher_ = StartTask(EndWatcher());
}

void BGMPlayer::Advance() {
  const int n = static_cast<int>(bgmClips.size());
  if (n == 0) return;
  Audio::Get().StopMusic();
  audioIndex = (audioIndex + 1) % n;
  Audio::Get().PlayMusic(bgmClips[static_cast<size_t>(audioIndex)]);
  gPlayingIndex = audioIndex;
  if (GameObject* p = BGMPanel.get(); p && p->activeInHierarchy())
    if (auto* a = p->GetComponent<Animator>()) a->SetTrigger("MusicChanged");
  ShowTitle();
}

void BGMPlayer::ShowTitle() {
  if (Label* l = BGMtext.get(); l && audioIndex >= 0 && audioIndex < static_cast<int>(bgmInfo.size()))
    l->text = bgmInfo[static_cast<size_t>(audioIndex)];
}

void BGMPlayer::AudioFadeOut() {
  StartTask(FadeOut());
}

Task BGMPlayer::FadeOut() {
  const GameManager* gm = GameManager::Instance();
  const float start = gm ? gm->bgmVolume : 0.0f;
  float level = start;
  // From 0 dB the fade takes one real second at 40 dB per second; a level already at or below -40
  // dB skips the loop.
  while (level > kFadeEndDb) {
    co_await NextFrame();
    level -= kFadeDbPerSecond * Time::unscaledDeltaTime();
    Audio::Get().SetMixerLevel("bgmVolume", level);
  }
  // The watcher must go before the music, or it would take the silence for the end of a track and
  // start the next.
  watcher_.Stop();
  Audio::Get().StopMusic();
  gPlayingIndex = -1;
  // Fetched again because frames have passed since the fade began. The level is restored after the
  // stop, so the rise is not heard.
  gm = GameManager::Instance();
  Audio::Get().SetMixerLevel("bgmVolume", gm ? gm->bgmVolume : start);
  gameObject()->SetActive(false);
}

void BGMPanelView::Update() {
  auto* anim = gameObject()->GetComponent<Animator>();
  auto* group = gameObject()->GetComponent<CanvasGroup>();
  if (!anim || !group) return;
  // Compares a running count instead of consuming the trigger; several triggers between two
  // updates restart the display once.
  const int n = anim->TriggerCount("MusicChanged");
  if (n != seen_) {
    seen_ = n;
    shownAt_ = Time::unscaledTime();
  }
  // Before the first trigger the age is made huge, which keeps the strip at alpha 0.
  const double age = shownAt_ < 0 ? 1e9 : Time::unscaledTime() - shownAt_;
  const double fade = 0.4;
  // At age 3.2 s the alpha is 1 - 0.2 / 0.4 = 0.5.
  group->alpha =
      age < kShowSeconds ? 1.0f : static_cast<float>(std::max(0.0, 1.0 - (age - kShowSeconds) / fade));
}

}  // namespace qv
