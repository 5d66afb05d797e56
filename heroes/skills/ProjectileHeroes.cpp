/*
 * Resolves what a skill projectile does when it touches something. A contact handler first asks
 * BeginContact whether to go on, then deals damage and shows its break effect, and calls Remove
 * last. The Cannon ignores which collider was touched and strikes through ExplodeAround; the
 * others act on the one enemy behind the collider.
 */
#include "heroes/skills/ProjectileHeroes.h"

#include "enemies/Enemy.h"
#include "heroes/skills/SkillKit.h"
#include "platform/physics/Physics2D.h"

namespace qv {

void ExplodeAround(const Bullet& bullet, float radius, const std::function<void(Enemy*, bool)>& hit) {
  const int enemyLayer = Physics2D::NameToLayer(kEnemyLayer);
  const Vector2 centre = bullet.gameObject()->transform.position().xy();
  const Enemy* target = bullet.BulletTarget.get();
  for (Collider2D* c : Physics2D::OverlapCircleAll(centre, radius, 1 << enemyLayer)) {
    if (!c || c->Layer() != enemyLayer) continue;
    Enemy* e = c->gameObject()->GetComponent<Enemy>();
    if (!e) continue;
    // Without a living target reference no enemy compares equal, so every hit reports false and
    // the Cannon deals only half damage.
    hit(e, e == target);
  }
}

void CannonBullet::OnContact(Collider2D*) {
  if (!BeginContact()) return;
  const float full = dmg;
  ExplodeAround(*this, skillValue,
                [full](Enemy* e, bool isTarget) { e->TakeDamage(isTarget ? full : full * 0.5f, false); });
  // The blast keeps its template's sound setting, and its size follows the radius.
  if (GameObject* fx = SpawnBreakFX(false))
    fx->transform.localScale = {0.2f * skillValue, 0.2f * skillValue, 1};
  Remove();
}

void FarmerBullet::OnContact(Collider2D* other) {
  if (!BeginContact()) return;
  if (Enemy* e = EnemyOf(other)) {
    // Health is read before this hit lands. With skillValue 30, an enemy at 30 percent takes
    // double damage and one at 31 takes the plain amount.
    if (skillValue >= static_cast<float>(e->GetHPpercent()))
      e->TakeDamage(2 * dmg, true);
    else
      e->TakeDamage(dmg, false);
    SpawnBreakFX();
  }
  Remove();
}

void MutineerBullet::OnContact(Collider2D* other) {
  if (!BeginContact()) return;
  if (Enemy* e = EnemyOf(other)) {
    if (skillValue <= static_cast<float>(e->GetHPpercent()))
      e->TakeDamage(2 * dmg, true);
    else
      e->TakeDamage(dmg, false);
    SpawnBreakFX();
  }
  Remove();
}

void HoundBullet::OnContact(Collider2D* other) {
  if (!BeginContact()) return;
  if (Enemy* e = EnemyOf(other)) {
    if (e->bWounded)
      e->TakeDamage(dmg + dmg * skillValue * 0.01f, true);
    else
      e->TakeDamage(dmg, false);
  }
  SpawnBreakFX();
  Remove();
}

void SailorBullet::OnContact(Collider2D* other) {
  if (!BeginContact()) return;
  if (Enemy* e = EnemyOf(other)) {
    e->TakeDamage(dmg, false);
    // The strict comparison makes skillValue the percentage itself: 25 succeeds on rolls 0 to 24.
    if (skillValue > static_cast<float>(SkillRoll())) e->AddStatus(EnemyStatusType::stunned, 2);
    SpawnBreakFX();
  }
  Remove();
}

void WarthogBullet::OnContact(Collider2D* other) {
  if (!BeginContact()) return;
  if (Enemy* e = EnemyOf(other)) {
    e->TakeDamage(dmg, false);
    // Here a lower skillValue pushes more often: 25 succeeds on rolls 26 to 99.
    if (skillValue < static_cast<float>(SkillRoll())) e->TakeKnockBack(2);
    SpawnBreakFX();
  }
  Remove();
}

}  // namespace qv
