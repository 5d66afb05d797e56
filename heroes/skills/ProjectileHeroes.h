#pragma once
// Heroes whose skill lives in the projectile they fire, plain heroes, and the do-nothing pair.
//
//   Cannon, Farmer, Hound, Mutineer, Sailor, Warthog   the base hero; each fires the projectile class of its
//                                                      own name, which carries the skill in its contact
//   Civilian, Vanilla                                  the base hero and the base projectile (the
//                                                      Civilian's skill value is read by the board's draw)
//   EmptyHero                                          never attacks, never grows, ignores Death
//   EmptyBullet                                        never moves, never reacts
//
// In every projectile here `skillValue` is the firing hero's skill value and `dmg` the block's dmgRatio x
// the hero's damage (the base attack cycle hands both over).
#include <functional>

#include "heroes/Bullet.h"
#include "heroes/Hero.h"

namespace qv {

class Cannon : public Hero {
 public:
  QV_CLONEABLE(Cannon)
};
class Farmer : public Hero {
 public:
  QV_CLONEABLE(Farmer)
};
class Hound : public Hero {
 public:
  QV_CLONEABLE(Hound)
};
class Mutineer : public Hero {
 public:
  QV_CLONEABLE(Mutineer)
};
class Sailor : public Hero {
 public:
  QV_CLONEABLE(Sailor)
};
class Warthog : public Hero {
 public:
  QV_CLONEABLE(Warthog)
};
class Civilian : public Hero {
 public:
  QV_CLONEABLE(Civilian)
};
class Vanilla : public Hero {
 public:
  QV_CLONEABLE(Vanilla)
};

class EmptyHero : public Hero {
 public:
  QV_CLONEABLE(EmptyHero)
  void FixedUpdate() override {}
  void UpdateHero(int) override {}
  // Stays on its block: it leaves only together with the block.
  void Death() override {}
};

// An explosion: on its first contact with anything, every enemy collider within `skillValue` takes the
// full damage if it belongs to the target and half otherwise; the break effect is scaled to the blast.
class CannonBullet : public Bullet {
 public:
  QV_CLONEABLE(CannonBullet)
  void OnContact(Collider2D* other) override;
};

// Double damage (shown as critical) when the enemy's health is at or below `skillValue` percent.
class FarmerBullet : public Bullet {
 public:
  QV_CLONEABLE(FarmerBullet)
  void OnContact(Collider2D* other) override;
};

// Double damage (shown as critical) when the enemy's health is at or above `skillValue` percent.
class MutineerBullet : public Bullet {
 public:
  QV_CLONEABLE(MutineerBullet)
  void OnContact(Collider2D* other) override;
};

// `skillValue` percent more damage (critical) on a wounded enemy; its break effect shows on any first
// contact.
class HoundBullet : public Bullet {
 public:
  QV_CLONEABLE(HoundBullet)
  void OnContact(Collider2D* other) override;
};

// Damage, then a 2 s stun when `skillValue` beats a roll.
class SailorBullet : public Bullet {
 public:
  QV_CLONEABLE(SailorBullet)
  void OnContact(Collider2D* other) override;
};

// Damage, then a knock-back when a roll lands above `skillValue`.
class WarthogBullet : public Bullet {
 public:
  QV_CLONEABLE(WarthogBullet)
  void OnContact(Collider2D* other) override;
};

class EmptyBullet : public Bullet {
 public:
  QV_CLONEABLE(EmptyBullet)
  void FixedUpdate() override {}
  void OnContact(Collider2D*) override {}
};

// The blast shared by the Cannon's and the Grizzly's projectiles: every enemy collider within `radius` of
// the projectile; `hit(enemy, isTarget)` runs once per collider.
void ExplodeAround(const Bullet& bullet, float radius, const std::function<void(Enemy*, bool)>& hit);

}  // namespace qv
