#pragma once
// Cooldown timers: a reward button becomes available again a fixed time after it was last used.
//
//   TimerButtonManager::Instance()   the manager; the first call creates the object "TimerButtonManager",
//                                    which survives scene loads.
//   Initialize(id, done)             loads the timer from the settings asset and the device store, then
//                                    calls done(remaining text, interactable, complete text) at once.
//   TimeExpired / GetRemainingTimeSpan / GetRemainingTime
//   ButtonClicked(id, result)        uses an expired timer (stores now as its start); result(expired).
//   ResetTimer(id), ModifyTime(id, span, add), AddClickListener(fn)
//
// Contracts:
//   - Start times live in DeviceSettings under the identifier's name (see TimerClock.h for the text).
//   - The in-memory start changes only in Initialize: callers re-initialise from their result callback.
//   - A timer never initialised, or without settings, reports expired = false and a zero span; a timer
//     without settings only logs (once per Initialize) and leaves its buttons alone.
//   - A cooldown of zero seconds is always expired.
//   - A stored start that is not a number is replaced by "now" with one logged error.
//   - Callbacks run synchronously on the calling (main) thread.
#include <functional>
#include <string>
#include <vector>

#include "heroes/GameEnums.h"
#include "platform/engine/SingleInstance.h"
#include "services/TimerClock.h"

namespace qv {

struct TimerProperties {
  TimerButtonIDs buttonID = TimerButtonIDs::Dice1;
  std::int64_t savedTime = 0;  // UTC ticks
  TimeSpan timeToPass;
};

class TimerButtonManager : public Component {
 public:
  QV_CLONEABLE(TimerButtonManager)
  using InitDone =
      std::function<void(const std::string& remaining, bool interactable, const std::string& completeText)>;
  using ClickResult = std::function<void(bool expired)>;
  using ClickListenerFn = std::function<void(TimerButtonIDs, bool expired)>;

  std::vector<TimerProperties> timers;
  ClickListenerFn ClickListener;

  static TimerButtonManager* Instance();

  void Initialize(TimerButtonIDs id, InitDone done = nullptr);
  bool TimeExpired(TimerButtonIDs id) const;
  TimeSpan GetRemainingTimeSpan(TimerButtonIDs id) const;
  std::string GetRemainingTime(TimerButtonIDs id) const;
  void ButtonClicked(TimerButtonIDs id, ClickResult result = nullptr);
  void ResetTimer(TimerButtonIDs id);
  void ModifyTime(TimerButtonIDs id, TimeSpan span, bool add);
  void AddClickListener(ClickListenerFn fn) { ClickListener = std::move(fn); }

  const TimerProperties* Find(TimerButtonIDs id) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  TimerProperties& Take(TimerButtonIDs id);
  static std::optional<std::int64_t> StoredStart(TimerButtonIDs id);
  static void StoreStart(TimerButtonIDs id, std::int64_t ticks);
};

}  // namespace qv
