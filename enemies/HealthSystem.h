#pragma once
// HealthSystem: one base's health (on the board object). PlayerBase is the base's collision body;
// HealthBarShrink draws the bar with a trailing "recent damage" part.
//
//   set-up (first OnEnable)  max = trunc(Project synergy x configured max), full health; Survive mode
//                            takes 1023 at once; "bAlert" below 20 %
//   Damage(n)                ignored once destroyed; the opponent's base in "SoloGame" takes 0; in
//                            "Tutorial" never below 1; at 0 the base falls once and the battle ends
//                            (BattleHooks::EndGame(!bPlayer))
//   Heal(n)                  capped at the maximum; heal effect at BaseTrans
//   GetHealthNormalized()    baseHP / baseHPMax
//
// Contracts: OnDamaged / OnHealed are raised after every damage / heal (after the label shows the new
// value); the battle ends at most once per base. A fallen base is not healed back. Main thread only.
#include "platform/engine/Animator.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

namespace qv {

class BoardText;
class Enemy;

inline constexpr int kSurviveModeBaseLoss = 1023;

class HealthSystem : public Component {
 public:
  QV_CLONEABLE(HealthSystem)

  Event<> OnDamaged, OnHealed;
  bool bPlayer = true;
  float dmgRatio = 1.0f;           // factor on the damage of enemies reaching the base (boss skills)
  int baseHP = 0;
  int baseHPMax = 2000;            // configured maximum; scaled by the synergy at set-up
  BoardText* baseHPText = nullptr;
  GameObject* BaseTrans = nullptr;
  const GameObject* HealFX = nullptr;
  bool bDestroyed = false;
  Animator* alertAnim = nullptr;   // bool parameter "bAlert"

  void OnEnable() override;
  void Damage(int amount);
  void Heal(int amount);
  float GetHealthNormalized() const;

 private:
  void ShowHP();
  bool setUp_ = false;
};

class PlayerBase : public Component {
 public:
  QV_CLONEABLE(PlayerBase)

  Ref<HealthSystem> hpSystem;

  void OnTriggerEnter(Collider2D* other) override { Touch(other); }
  void OnCollisionEnter(Collider2D* other) override { Touch(other); }

 private:
  void Touch(Collider2D* other);
};

class HealthBarShrink : public Component {
 public:
  QV_CLONEABLE(HealthBarShrink)

  static constexpr float DAMAGED_HEALTH_SHRINK_TIMER_MAX = 0.5f;

  Ref<HealthSystem> healthSystem;
  float damagedHealthShrinkTimer = 0;
  float hpSlider = 1;      // fill of the current-health bar, 0..1
  float damageSlider = 1;  // fill of the trailing recent-damage bar, 0..1

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void Subscribe();
  bool started_ = false;
};

}  // namespace qv
