/*
 * Moves an orb towards targetPos and, after a delay fixed at activation, heals the owner's base
 * and destroys the orb. The heal follows the timer, not arrival, so targetPos must be set before
 * activation.
 */
#include "enemies/RestoreOP.h"

#include "enemies/CombatMath.h"
#include "enemies/HealthSystem.h"
#include "enemies/Lane.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace qv {

void RestoreOP::OnEnable() {
  // The delay is 0.05 s per unit of distance: 20 units give 1 s.
  timeToActiavte = Vector3::Distance(gameObject()->transform.position(), targetPos) * 0.05f;
  StartTask(HealLater());
}

void RestoreOP::FixedUpdate() {
  Transform& t = gameObject()->transform;
  const Vector3 pos = t.position();
  const Vector2 next = Vector2::MoveTowards(pos.xy(), targetPos.xy(), speed * Time::fixedDeltaTime());
  t.SetPosition(Vector3(next.x, next.y, pos.z));
}

Task RestoreOP::HealLater() {
  co_await WaitForSeconds(timeToActiavte);
  // The base is looked up after the wait, so one that has gone is skipped. A maximum of 2000 heals
  // 600.
  if (HealthSystem* base = BaseOf(opHeroesManager))
    base->Heal(TruncToInt(static_cast<float>(base->baseHPMax) * 0.3f));
  World::Destroy(gameObject());
}

}  // namespace qv
