/*
 * Setting a trigger logs its name and stamps the time, then starts a task for the event bound to
 * it, if there is one.
 */
#include "platform/engine/Animator.h"

#include "platform/engine/Time.h"

namespace qv {

namespace {
// Taken by value, so the coroutine frame owns the callback across the wait and rebinding the
// trigger leaves a pending event unchanged.
Task ClipEventTask(float seconds, std::function<void()> fn) {
  co_await WaitForSeconds(seconds);
  fn();
}
}  // namespace

void Animator::SetTrigger(const std::string& name) {
  log_.push_back(name);
  // The 257th entry drops the oldest 128, leaving 129, so TriggerCount covers recent triggers
  // only.
  if (log_.size() > 256) log_.erase(log_.begin(), log_.begin() + 128);
  lastTime_ = Time::time();
  auto it = events_.find(name);
  if (it != events_.end() && isActiveAndEnabled()) StartTask(ClipEventTask(it->second.seconds, it->second.fn));
}
void Animator::ResetTrigger(const std::string& name) {}
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}
void Animator::BindClipEvent(const std::string& trigger, float clipSeconds, std::function<void()> event) {
  events_[trigger] = ClipEvent{clipSeconds, std::move(event)};
}
int Animator::TriggerCount(const std::string& name) const {
  int n = 0;
  for (auto& t : log_) n += t == name ? 1 : 0;
  return n;
}
const std::string& Animator::lastTrigger() const {
  // Gives the returned reference something to bind to while the log is empty.
  static const std::string kNone;
  return log_.empty() ? kNone : log_.back();
}

}  // namespace qv
