#pragma once
// Hero: the base behaviour of every battle hero. A hero object is made from its definition's template,
// placed in a block's hero slot and activated; from then on it picks targets among the enemies of its own
// lane, fires projectiles at a fixed rate, grows when its block merges and dies with its block.
//
// Index
//   Life          OnEnable (appearance) -> Initialize -> SetManager; FixedUpdate (attack cycle); Death
//   Targets       FindFrontEnemy (oldest wave, largest bearing), FindClosestEnemy (within `range`)
//   Growth        UpdateHero (merge: x1.5), SetDamage (from the block number), SetDamageByRatio
//   Speed         AttackSpeedUp (percentage points), SetAttackSpeed (factor)
//   Skill kit     AttackCycle, Shoot, ShowHeroFX, UseSkill, OwnEnemies, LaneLocal
//
// The board knows a hero only as a BoardHero (battle/BoardHero.h); Hero overrides every one of its hooks.
// How the board uses a hero (the block's side of the seam):
//   1. Instantiate the hero template inside the block's heroSlot (templates are inactive, nothing runs),
//      set the block's `Hero` to it; on the opponent's board write `heroData` to the opponent deck record.
//   2. SetActive(true): OnEnable runs Initialize, which finds the NumBlock among the hero's parents and
//      takes the block's side (`bPlayer`) and cell (`indexX`, `indexY`).
//   3. After a merge into the block: UpdateHero(newNumber). When the number is set by other means:
//      SetDamage((float)number). Whenever the block's cell changes: SetBoardIndex(x, y).
//   4. When the block is destroyed: Death(). A block absorbed by a merge simply removes its hero with it.
//   The hero reads the block's `bPlayer`, `indexX`, `indexY`, `dmgRatio` and `Hero` (cleared by Death when
//   it still names this hero), and the board's EnemyPool, BulletPool, FXPool, useSkill and ShowHeroFX.
//
// How a skill class is written (heroes/skills/):
//   class Archer : public Hero {
//    public:
//     QV_CLONEABLE(Archer)                       // every concrete class declares itself cloneable
//     void OnEnable() override { Hero::OnEnable(); ... }          // appearance: base steps first
//     void FixedUpdate() override { if (!UseSkill()) { AttackCycle(); return; } ... }
//     void UpdateHero(int n) override { Hero::UpdateHero(n); if (UseSkill()) Skill(n); }  // merge skill
//     void Death() override { ...; Hero::Death(); }
//   };
//   - Shoot(target, damage, skillValue) makes one projectile from the `Bullet` template (or any other
//     template given), activates it and returns its Bullet component (or the derived projectile class
//     asked for). PrepareShot does the same but leaves the projectile inactive, so a skill can fill in
//     fields of its own projectile class first and then call gameObject()->SetActive(true).
//   - The field named `Bullet` (the projectile template, as the designers name it) hides the class name
//     inside Hero and its subclasses: write `qv::Bullet` for the class there.
//   - Timed skill steps: StartTask(...) on the hero; Death stops them all.
//   - Positions: heroes, enemies and boards of one side share a root object; LaneLocal() gives a world
//     point relative to that root, which is what bearings and circle queries of the rules are about.
//
// Contracts:
//   - Main thread only. `heroesManager`, `opHeroesManager` and `numBlock` are non-owning; both boards and
//     every block outlive their heroes (they live as long as the battle scene; a block's heroes are its
//     children). `heroData` points at a catalogue or deck record that outlives the battle.
//   - `Target` turns empty by itself when the enemy object is removed; an enemy whose removal is already
//     scheduled (it died this step) counts as gone as well.
//   - After Death() no hook of the hero acts again; a second Death() does nothing.
#include <vector>

#include "battle/BoardHero.h"
#include "heroes/HeroData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace qv {

class HeroesManager;
class NumBlock;
class Enemy;
class Bullet;

class Hero : public BoardHero {
 public:
  QV_CLONEABLE(Hero)

  // ---- fields, in the designers' order (heroData, boardIndexX/Y and bDead live in BoardHero) ----
  bool bPlayerHero = false;            // stands on the player's board; skill sounds play only then
  HeroesManager* heroesManager = nullptr;    // own board
  HeroesManager* opHeroesManager = nullptr;  // the other board (skills that reach across)
  Ref<Enemy> Target;                   // current target, kept until that enemy is gone
  const GameObject* Bullet = nullptr;  // projectile template (inactive object with a Bullet component)
  GameObject* BulletPool = nullptr;    // where shots are created: the own board's BulletPool
  int dmg = 2;
  float atkSpeed = 0.5f;               // attacks per second
  float skillValue = 0;
  float skillRate = 0;
  float range = 30;                    // reach of FindClosestEnemy
  float startTimeAttack = 0;           // fires when 0 or below
  float attackRatio = 1;               // speed of the attack timer; 0 freezes it (Spy)
  bool boolPlayer = false;             // plain copy of the side flag; nothing reads it
  int nPromoted = 0;                   // promotion tier of the definition at placing time
  GameObject* SkillFX = nullptr;       // effect template, or an effect object the hero carries
  NumBlock* numBlock = nullptr;        // the block carrying the hero

  // ---- life (virtual, in slot order: appearance, fixed step, UpdateHero, Death) ----
  // Appearance: Initialize, then a random first-shot delay in [0, 2] s so heroes placed together do not
  // fire in step.
  void OnEnable() override;
  // The base attack cycle (AttackCycle below).
  void FixedUpdate() override;
  // A merge into the hero's block: damage x1.5 (truncated) unless dead. `newNumber` is for skills.
  void UpdateHero(int newNumber) override;
  void Death() override;

  // ---- set-up ----
  void Initialize();
  void SetManager(bool bPlayer);

  // ---- targets ----
  // The enemy of the oldest wave in the own EnemyPool with the largest bearing, measured from
  // (0, -10, 0) of the side's root against the left direction; an angle of exactly 0 is never chosen.
  Enemy* FindFrontEnemy() const;
  // The nearest enemy of the own EnemyPool within `range` of `currentPos` (world position).
  Enemy* FindClosestEnemy(Vector3 currentPos) const;

  // ---- figures ----
  void SetDamage(float blockNumber) override;  // from the definition: atkDamage x 1.5^(log2 n - 1)
  void SetDamageByRatio(float ratio);          // dmg = trunc(ratio x dmg)
  // A raise that lasts while its source (a named boss) lives: dmg = trunc(ratio x dmg). Ending it gives
  // the damage the hero would have without that raise, growth since included, and keeps the raises of
  // other sources. A new damage from the block number (SetDamage) or a fresh set-up drops every raise.
  void BoostDamage(const void* source, float ratio);
  void EndDamageBoost(const void* source);
  void AttackSpeedUp(float percentagePoints);
  void SetAttackSpeed(float factor) override;
  void SetBoardIndex(int x, int y) override;

  // ---- kit for the skill classes ----
  // One step of the base cycle: target (kept or front enemy), shot, timer. Skill classes call it when
  // they fall back to the plain attack.
  void AttackCycle();
  // Creates a projectile from `tmpl` (default: `Bullet`) one unit above the hero, unrotated, inside
  // BulletPool, and initialises it with (damage, skillPower, target, own side). PrepareShot leaves it
  // inactive; Shoot activates it. Both return the projectile's component of type B, or nullptr when there
  // is no template or it carries no such component (an error is logged and nothing is created).
  template <class B = ::qv::Bullet>
  B* PrepareShot(Enemy* target, float damage, float skillPower, const GameObject* tmpl = nullptr);
  template <class B = ::qv::Bullet>
  B* Shoot(Enemy* target, float damage, float skillPower, const GameObject* tmpl = nullptr);
  // The damage of one plain shot: block dmgRatio x dmg.
  float ShotDamage() const;
  // 0 appearance, 1 death, 2 attack speed up (through the own board's ShowHeroFX).
  void ShowHeroFX(int indexFX);
  // Skills allowed on the own board (false during a boss's silence).
  bool UseSkill() const;
  // Live enemies of the own lane in pool order (dead ones waiting for removal are left out).
  std::vector<Enemy*> OwnEnemies() const;
  // A world point relative to the root of the hero's side.
  Vector3 LaneLocal(Vector3 world) const;
  // The world position of the hero.
  Vector3 Position() const { return gameObject()->transform.position(); }

  void OnCloned(const CloneMap& map) override;

 protected:
  struct DamageBoost {
    const void* source;
    float ratio;
  };
  std::vector<DamageBoost> damageBoosts_;
  int unboostedDmg_ = 0;  // dmg without the raises above (kept only while there are any)

  // Removes a prepared projectile of the wrong class at once (logged).
  void DiscardShot(::qv::Bullet* b);
  ::qv::Bullet* MakeShot(Enemy* target, float damage, float skillPower, const GameObject* tmpl);
};

// True while `e` names an enemy whose object is not removed or scheduled for removal.
bool EnemyAlive(const Enemy* e);

}  // namespace qv

#include "heroes/Bullet.h"

namespace qv {

template <class B>
B* Hero::PrepareShot(Enemy* target, float damage, float skillPower, const GameObject* tmpl) {
  ::qv::Bullet* b = MakeShot(target, damage, skillPower, tmpl);
  if constexpr (std::is_same_v<B, ::qv::Bullet>) {
    return b;
  } else {
    B* typed = dynamic_cast<B*>(b);
    if (b && !typed) DiscardShot(b);
    return typed;
  }
}

template <class B>
B* Hero::Shoot(Enemy* target, float damage, float skillPower, const GameObject* tmpl) {
  B* b = PrepareShot<B>(target, damage, skillPower, tmpl);
  if (b) b->gameObject()->SetActive(true);
  return b;
}

}  // namespace qv
