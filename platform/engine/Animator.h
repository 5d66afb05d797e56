#pragma once
// Records animation triggers and bool parameters; the front end may play clips from them, tests read
// them. A trigger can be bound to an event that fires after the clip's length in scaled time (a card's
// "Open" clip calls Flip at its end).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace qv {

class Animator : public Component {
 public:
  QV_CLONEABLE(Animator)

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;
  // Calls `event` `clipSeconds` after each SetTrigger(trigger) while the object is active.
  void BindClipEvent(const std::string& trigger, float clipSeconds, std::function<void()> event);

  int TriggerCount(const std::string& name) const;
  const std::vector<std::string>& triggerLog() const { return log_; }
  const std::string& lastTrigger() const;
  // Seconds since the last trigger (scaled); the renderer uses it to animate.
  double lastTriggerTime() const { return lastTime_; }

 private:
  struct ClipEvent {
    float seconds;
    std::function<void()> fn;
  };
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, ClipEvent> events_;
  std::vector<std::string> log_;
  double lastTime_ = 0;
};

}  // namespace qv
