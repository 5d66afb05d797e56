#pragma once
// NamedEnemy: the boss of every fifth wave. It carries one hero of the other side's deck (its picture,
// health growing with the hero's level) and that hero's named skills, which act on the lane it walks in
// while it lives and are partly undone when it dies.
//
//   owner        the side whose hero it carries: the other side, or in "SoloGame" always the player
//   lane board   `heroesManager`, the board whose heroes fight it (its lane's base, spawner, controller)
//
// Skills switch on at activation (only when the player's exploration progress is above 3; iron a second
// time above 4) in this order: iron, frozen, critic, warrior, poor, pride, silence, wealth, acceleration,
// duplicity. At death (same progress condition): pride, silence, wealth, acceleration and duplicity are
// undone and a restoration orb flies to the owner's base. Frozen, warrior, critic and poor stay; spawn is
// read by the spawner when the wave starts. An undo takes back only what this boss set: the values go
// through the board's BossHolds (and pride through Hero::BoostDamage), so another boss alive in the same
// lane keeps its effect and the battle mode's values (Survive's pace) come back.
//
// Template set-up: an Enemy template of type boss with this component instead of Enemy; `RestoreFX` is
// the orb template (carrying RestoreOP); the other *FX are effect templates attached to the boss (the
// frozen target effect to the lane board). Main thread only.
#include "enemies/Enemy.h"
#include "heroes/HeroData.h"

namespace qv {

class NamedEnemy : public Enemy {
 public:
  QV_CLONEABLE(NamedEnemy)

  HeroesManager* opHeroesManager = nullptr;  // the owner
  HeroData* namedEnemy = nullptr;
  const GameObject* FrozenFX = nullptr;
  const GameObject* FrozenTargetFX = nullptr;
  const GameObject* RestoreFX = nullptr;
  const GameObject* IronFX = nullptr;
  const GameObject* CriticFX = nullptr;
  const GameObject* PoortFX = nullptr;
  const GameObject* PrideFX = nullptr;
  const GameObject* SilenceFX = nullptr;
  const GameObject* WealthFX = nullptr;
  const GameObject* AccelerationFX = nullptr;
  const GameObject* DuplicityFX_Lead = nullptr;
  const GameObject* DuplicityFX = nullptr;

  static constexpr float kFrozenSeconds = 5.0f;

  void OnEnable() override;
  void FixedUpdate() override;
  void Death(bool byDealt) override;

  bool HasSkill(NamedSkill s) const;
  // Whether the skills switched on at activation (their death counterparts then run as well).
  bool SkillsActive() const { return skillsOn_; }
  bool IronActive() const { return bIron_; }

  // ---- switches ----
  void IronEnable();
  void FrozenEnable();
  void CriticEnable();
  void VolcanoEnable();  // warrior
  void PoorEnable();
  void PrideEnable();
  void SilenceEnable();
  void WealthEnable();
  void AccelerationEnable();
  void DuplicityEnable();
  // The iron boss's hold on the lane: every hero on the lane board's blocks targets it.
  void IronFixed();
  void PrideDisable();
  void SilenceDisable();
  void WealthDisable();
  void AccelerationDisable();
  void DuplicityDisable();
  void RestorationDisable();

 private:
  bool skillsOn_ = false;
  bool bIron_ = false;
};

}  // namespace qv
