#pragma once
// Bullet: a projectile that flies at its target enemy and acts on its first contact.
//
//   Life   created inactive by a hero (Hero::Shoot) -> Initialize -> SetActive(true) -> flies every fixed
//          step -> first contact: OnContact (damage, break effect, removal); or its target is gone:
//          it stops, fades out and is removed one second later, ignoring every later contact.
//
// Projectile classes (heroes/skills/) derive from Bullet and replace OnContact (and, rarely, the flight in
// FixedUpdate). The common contact pattern is spelled out by the helpers:
//     void OnContact(Collider2D* other) override {
//       if (!BeginContact()) return;                 // first contact only
//       if (Enemy* e = EnemyOf(other)) { e->TakeDamage(dmg, false); SpawnBreakFX(); }
//       Remove();
//     }
//
// Contracts: the projectile's collider should be a trigger on its own layer; contacts with the layer
// "Enemy" are the ones that hurt. `BulletTarget` empties itself when the enemy object is removed; an
// enemy already scheduled for removal counts as gone. Main thread only.
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace qv {

class Collider2D;
class Enemy;

class Bullet : public Component {
 public:
  QV_CLONEABLE(Bullet)

  bool bPlayerBullet = false;        // fired from the player's board: the break effect may sound
  float dmg = 1;
  float skillValue = 0;              // meaning given by each projectile class
  const GameObject* BreakFX = nullptr;  // effect template created where the projectile hits
  Ref<Enemy> BulletTarget;
  bool bCollided = false;            // already hit, or lost its target
  float speed = 40;                  // world units per second

  void Initialize(float heroDmg, float skillpower, Enemy* Target, bool bPlayer);

  // Flight (virtual in slot order: fixed step, then contact).
  void FixedUpdate() override;
  virtual void OnContact(Collider2D* other);

  void OnTriggerEnter(Collider2D* other) override { OnContact(other); }
  void OnCollisionEnter(Collider2D* other) override { OnContact(other); }

 protected:
  // Sets bCollided; false when it was already set (the contact must then do nothing).
  bool BeginContact();
  // The enemy behind `other` (on its object or a parent) when it lies on the layer "Enemy", else
  // nullptr. A dead enemy still waiting for removal is returned too; its TakeDamage ignores the hit.
  static Enemy* EnemyOf(Collider2D* other);
  // BreakFX at the projectile's position, unrotated, inside the projectile's parent, its sound flag set
  // to this projectile's side when `sideSound`; activated. Returns the effect object (or nullptr).
  GameObject* SpawnBreakFX(bool sideSound = true);
  // Removes the projectile at the next safe point.
  void Remove();

 private:
  bool fadeScheduled_ = false;
};

}  // namespace qv
