/*
 * Holds each cooldown as a start time plus a length, and works out expiry from the clock whenever
 * it is asked, so nothing has to tick. The start exists twice: in the device store, which survives
 * restarts, and in `timers`, which the queries read. Clicks, resets and changes write the stored
 * copy, and Initialize brings it into memory.
 */
#include "services/TimerButtonManager.h"

#include "platform/engine/World.h"
#include "platform/services/DeviceSettings.h"
#include "platform/services/Log.h"
#include "services/DailyRewardsSettings.h"

namespace qv {
namespace {

Ref<TimerButtonManager>& InstanceSlot() {
  static Ref<TimerButtonManager> r;
  return r;
}

std::string Key(TimerButtonIDs id) {
  return std::string(EnumName(id));
}

}  // namespace

TimerButtonManager* TimerButtonManager::Instance() {
  if (auto* m = InstanceSlot().get()) return m;
  GameObject* go = World::Create("TimerButtonManager");
  auto* m = go->AddComponent<TimerButtonManager>();
  World::DontDestroyOnLoad(go);
  InstanceSlot() = Ref<TimerButtonManager>(m);
  return m;
}

void TimerButtonManager::Awake() {
  auto& slot = InstanceSlot();
  if (slot && slot.get() != this) {
    World::Destroy(gameObject());
    return;
  }
  slot = Ref<TimerButtonManager>(this);
}

void TimerButtonManager::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here and must not clear the slot of the
  // surviving manager.
  if (InstanceSlot().get() == this) InstanceSlot().reset();
}

const TimerProperties* TimerButtonManager::Find(TimerButtonIDs id) const {
  for (const auto& t : timers)
    if (t.buttonID == id) return &t;
  return nullptr;
}

// The reference points into `timers`, so adding another timer can invalidate it.
TimerProperties& TimerButtonManager::Take(TimerButtonIDs id) {
  for (auto& t : timers)
    if (t.buttonID == id) return t;
  timers.push_back(TimerProperties{id, 0, {}});
  return timers.back();
}

std::optional<std::int64_t> TimerButtonManager::StoredStart(TimerButtonIDs id) {
  const std::string key = Key(id);
  if (!DeviceSettings::HasKey(key)) return std::nullopt;
  std::string text = DeviceSettings::GetString(key, "");
  auto v = DecodeStoredTime(text);
  if (!v) {
    Log::Error("timer ", key, ": stored start time is not a number; the cooldown starts afresh");
    // With the key gone the timer counts as never started, and Initialize gives it a first start.
    DeviceSettings::DeleteKey(key);
  }
  return v;
}

void TimerButtonManager::StoreStart(TimerButtonIDs id, std::int64_t ticks) {
  DeviceSettings::SetString(Key(id), EncodeStoredTime(ticks));
}

void TimerButtonManager::Initialize(TimerButtonIDs id, InitDone done) {
  const TimerButtonProperties* p = DailyRewardsSettings::Default().Find(id);
  if (!p) {
    Log::Info("timer ", Key(id), ": no settings for this timer");
    return;
  }
  TimerProperties& t = Take(id);
  t.timeToPass = TimeSpan::FromHMS(p->hours, p->minutes, p->seconds);
  const std::int64_t now = TimerClock::NowTicks();
  auto stored = StoredStart(id);
  if (!stored && p->availableAtStart) {
    // Backdates the first start by one full cooldown, so the timer is expired at once: a one-hour
    // timer first loaded at 10:00 is stored as 9:00.
    stored = now - t.timeToPass.ticks;
    StoreStart(id, *stored);
  }
  if (!stored) {
    stored = now;
    StoreStart(id, now);
  }
  t.savedTime = *stored;
  // Called last: the callback may initialise another timer and move the vector's elements, after
  // which `t` must not be used.
  if (done) done(GetRemainingTime(id), p->interactable, p->completeText);
}

bool TimerButtonManager::TimeExpired(TimerButtonIDs id) const {
  const TimerProperties* t = Find(id);
  if (!t) return false;
  const std::int64_t c = t->timeToPass.WholeSeconds();
  if (c <= 0) return true;  // a zero cooldown never holds a button back
  const std::int64_t e = TimeSpan{TimerClock::NowTicks() - t->savedTime}.WholeSeconds();
  // Counts whole cooldowns passed: for 3600 s, 3599 gives 0 and 3600 gives 1. If the clock was set
  // back, the elapsed time is negative and the timer is still running.
  return e / c > 0;
}

TimeSpan TimerButtonManager::GetRemainingTimeSpan(TimerButtonIDs id) const {
  const TimerProperties* t = Find(id);
  if (!t || TimeExpired(id)) return {};
  return t->timeToPass - TimeSpan{TimerClock::NowTicks() - t->savedTime};
}

std::string TimerButtonManager::GetRemainingTime(TimerButtonIDs id) const {
  return FormatRemaining(GetRemainingTimeSpan(id));
}

void TimerButtonManager::ButtonClicked(TimerButtonIDs id, ClickResult result) {
  // Read once, before the new start is stored, so the listener and the result get the state at the
  // click. An early click stores nothing but is still reported to both.
  const bool expired = TimeExpired(id);
  if (expired) StoreStart(id, TimerClock::NowTicks());
  if (ClickListener) ClickListener(id, expired);
  if (result) result(expired);
}

void TimerButtonManager::ResetTimer(TimerButtonIDs id) {
  StoreStart(id, TimerClock::NowTicks());
  Initialize(id, nullptr);
}

void TimerButtonManager::ModifyTime(TimerButtonIDs id, TimeSpan span, bool add) {
  const std::int64_t now = TimerClock::NowTicks();
  const std::int64_t start = StoredStart(id).value_or(now);
  std::int64_t elapsed = now - start;
  elapsed = add ? elapsed + span.ticks : elapsed - span.ticks;
  // Moves the start rather than the length. With 10 minutes elapsed, adding 5 stores a start 15
  // minutes ago and shortens the wait; subtracting 5 stores one 5 minutes ago.
  StoreStart(id, now - elapsed);
  Initialize(id, nullptr);
}

}  // namespace qv
