#pragma once
// The two sound channels and the background music.
//
//   AudioMixerCtrl::SetMusicVol(dB)   mixer "bgmVolume" and GameManager.bgmVolume (0 full, -80 silent)
//   AudioMixerCtrl::SetFxVol(dB)      mixer "fxVolume" and GameManager.sfxVolume
//   AudioMixerCtrl::ApplySettings()   the stored levels (GameManager) into the mixer; once at start-up
//   Nothing is stored here: the settings screen stores the levels when the player saves.
//
//   BGMPlayer   plays its tracks one after another, starting at a randomly drawn track and going back to
//               the first after the last, for as long as it is shown; NextTitle() skips to the next
//               track, names it in `BGMtext` and sends "MusicChanged" to `BGMPanel` (when shown);
//               AudioFadeOut() lowers the music channel until -40 dB, then stops the music, restores the
//               level and hides the player. Hiding the player stops the advance, not the music; a player
//               shown while music plays takes that track over instead of starting another.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace qv {

class Label;

class AudioMixerCtrl {
 public:
  static void SetMusicVol(float bgmVol);
  static void SetFxVol(float fxVol);
  static void ApplySettings();
};

class BGMPlayer : public Component {
 public:
  QV_CLONEABLE(BGMPlayer)
  static constexpr float kFadeDbPerSecond = 40.0f;
  static constexpr float kFadeEndDb = -40.0f;

  std::vector<std::string> bgmClips;  // default: every track the audio service has
  std::vector<std::string> bgmInfo;   // titles, parallel to bgmClips (default: table "Music")
  int audioIndex = 0;
  // Real seconds between showing and the first PlayMusic: a track is made when it starts (tens of
  // milliseconds), which a screen's first interactive frame should not wait for. 0: at once.
  float startDelay = 0;
  Ref<GameObject> BGMPanel;
  Ref<Label> BGMtext;

  void PlayMusic();
  void NextTitle();
  void AudioFadeOut();

  void OnEnable() override;

  // The track the running music came from, -1 when none (one music plays at a time).
  static int PlayingIndex();

 private:
  Task EndWatcher();
  Task StartLater();
  void Advance();
  Task FadeOut();
  void ShowTitle();
  TaskHandle watcher_;
};

// The now-playing strip's animation: on each "MusicChanged" trigger of its Animator the strip (a
// CanvasGroup) shows for kShowSeconds of real time, then fades out again.
class BGMPanelView : public Component {
 public:
  QV_CLONEABLE(BGMPanelView)
  static constexpr float kShowSeconds = 3.0f;
  void Update() override;

 private:
  int seen_ = 0;
  double shownAt_ = -1;
};

}  // namespace qv
