/*
 * Carries a projectile toward its target in fixed steps and settles its first contact. bCollided
 * links the two paths: a hit or the loss of the target sets it, and BeginContact then refuses
 * later contacts.
 */
#include "heroes/Bullet.h"

#include "enemies/Enemy.h"
#include "enemies/Lane.h"
#include "heroes/CombatViews.h"
#include "heroes/FXaudioPlayer.h"
#include "heroes/Hero.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"

namespace qv {

void Bullet::Initialize(float heroDmg, float skillpower, Enemy* Target, bool bPlayer) {
  dmg = heroDmg;
  skillValue = skillpower;
  BulletTarget = Target;
  bPlayerBullet = bPlayer;
}

void Bullet::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  Transform& t = gameObject()->transform;
  Enemy* target = BulletTarget.get();
  if (!EnemyAlive(target)) {
    // This branch runs on every step until removal, so the flag keeps the one-second countdown
    // from being requested again.
    if (!fadeScheduled_) {
      fadeScheduled_ = true;
      World::Destroy(gameObject(), 1.0f);
    }
    bCollided = true;
    // Each step takes away the fraction dt of what remains: with dt 0.02, alpha goes 1, 0.98,
    // 0.9604.
    if (auto* sprite = gameObject()->GetComponentInChildren<SpriteView>(true))
      sprite->color.a += (0.0f - sprite->color.a) * dt;
    t.localScale = t.localScale + (Vector3{} - t.localScale) * dt;
    return;
  }
  const Vector3 pos = t.position();
  // MoveTowards stops at the target instead of overshooting; z keeps its value.
  const Vector2 next = Vector2::MoveTowards(pos.xy(), target->Position().xy(), speed * dt);
  t.SetPosition(Vector3(next.x, next.y, pos.z));
}

// A contact with something other than an enemy still uses up the projectile, without damage or
// effect.
void Bullet::OnContact(Collider2D* other) {
  if (!BeginContact()) return;
  if (Enemy* e = EnemyOf(other)) {
    e->TakeDamage(dmg, false);
    SpawnBreakFX();
  }
  Remove();
}

bool Bullet::BeginContact() {
  if (bCollided) return false;
  bCollided = true;
  return true;
}

Enemy* Bullet::EnemyOf(Collider2D* other) {
  static const int enemyLayer = Physics2D::NameToLayer(kEnemyLayer);
  if (!other || other->Layer() != enemyLayer) return nullptr;
  return FindInParents<Enemy>(other->gameObject());
}

GameObject* Bullet::SpawnBreakFX(bool sideSound) {
  if (!BreakFX) return nullptr;
  GameObject* fx = World::Instantiate(BreakFX, gameObject()->transform.position(), gameObject()->parent());
  fx->transform.SetRotation(0);
  // FXaudioPlayer reads this flag in OnEnable, so it must be set before SetActive.
  if (sideSound)
    if (auto* audio = fx->GetComponent<FXaudioPlayer>()) audio->bPlayerFX = bPlayerBullet;
  fx->SetActive(true);
  return fx;
}

void Bullet::Remove() { World::Destroy(gameObject()); }

}  // namespace qv
