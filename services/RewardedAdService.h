#pragma once
// The rewarded-advertisement service as the game uses it, and the game's own implementation of it: house
// advertisements (a full-screen overlay about the game itself) that play for a set time.
//
//   RewardedAdService     Request() an advertisement; IsLoaded(); Show(). Handlers are plain callbacks,
//                         all called on the main thread: loaded, failedToLoad(message), opening,
//                         failedToShow(message), earnedReward, closed.
//   HouseAdService        always has one advertisement after Request(). Show() opens an overlay that
//                         plays `adSeconds` of real time (it runs while the battle is frozen); watched to
//                         the end it reports earnedReward then closed; closed early (Close(), the overlay's
//                         close control or Escape) it reports only closed. One overlay at a time.
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"

namespace qv {

struct RewardedAdHandlers {
  std::function<void()> loaded;
  std::function<void(const std::string&)> failedToLoad;
  std::function<void()> opening;
  std::function<void(const std::string&)> failedToShow;
  std::function<void()> earnedReward;
  std::function<void()> closed;
};

class RewardedAdService {
 public:
  virtual ~RewardedAdService() = default;
  virtual void Initialize() {}
  // Replaces the handlers; the next Request or Show reports through them.
  virtual void SetHandlers(RewardedAdHandlers handlers) { handlers_ = std::move(handlers); }
  virtual void Request() = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  // Ends a showing advertisement early (no reward). Nothing when none is showing.
  virtual void Close() = 0;
  virtual bool IsShowing() const = 0;

 protected:
  RewardedAdHandlers handlers_;
};

class HouseAdOverlay;

class HouseAdService : public RewardedAdService {
 public:
  explicit HouseAdService(float adSeconds = 5.0f) : adSeconds_(adSeconds) {}
  ~HouseAdService() override;

  void Request() override;
  bool IsLoaded() const override { return loaded_; }
  void Show() override;
  void Close() override;
  bool IsShowing() const override;

  float adSeconds() const { return adSeconds_; }
  void SetAdSeconds(float s) { adSeconds_ = s < 0 ? 0 : s; }
  GameObject* overlay() const;

  // Overlay side.
  void Finished(bool watchedToEnd);

 private:
  float adSeconds_;
  bool loaded_ = false;
  Ref<HouseAdOverlay> overlay_;
};

// The overlay object: counts real time and tells its service when it is over.
class HouseAdOverlay : public Component {
 public:
  QV_CLONEABLE(HouseAdOverlay)
  HouseAdService* service = nullptr;
  float duration = 5;
  float elapsed = 0;
  Ref<GameObject> countdownLabel;

  void Close();
  void Update() override;

 private:
  bool done_ = false;
};

}  // namespace qv
