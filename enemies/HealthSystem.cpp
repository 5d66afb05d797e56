/*
 * Keeps a base's health, takes off the health of enemies that touch it and animates the trailing
 * part of its bar. A contact goes from PlayerBase::Touch to Damage, which updates the label and
 * then raises OnDamaged; HealthBarShrink listens and re-reads the normalized health. Only setUp_
 * and bDestroyed carry state between calls: the first guards the scaling, the second stops later
 * damage and healing.
 */
#include "enemies/HealthSystem.h"

#include <algorithm>
#include <string>

#include "battle/BattleHooks.h"
#include "battle/BoardText.h"
#include "enemies/CombatMath.h"
#include "enemies/Enemy.h"
#include "heroes/SynergyActivator.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"

namespace qv {

// ---------------------------------------------------------------- HealthSystem

void HealthSystem::OnEnable() {
  if (setUp_) return;  // the maximum is scaled once per battle, however often the base is shown
  setUp_ = true;
  const SynergyActivator& s = SynergyActivator::Values();
  const float f = bPlayer ? s.addHP : s.opAddHP;
  // With a factor of 1.5 and a configured 2000, the maximum becomes 3000. Survive then leaves
  // 1977, and the alert starts below 600.
  baseHPMax = TruncToInt(f * static_cast<float>(baseHPMax));
  baseHP = baseHPMax;
  if (BattleHooks::Mode() == GameMode::Survive) Damage(kSurviveModeBaseLoss);
  if (alertAnim) alertAnim->SetBool("bAlert", baseHP < 0.2f * baseHPMax);
  ShowHP();
}

void HealthSystem::Damage(int amount) {
  if (bDestroyed) return;
  const std::string& scene = SceneManager::ActiveSceneName();
  // The call still goes on with 0, so the label is refreshed and OnDamaged is raised.
  if (scene == "SoloGame" && !bPlayer) amount = 0;
  // The subtraction is done in long long, so an extreme amount cannot overflow int before the
  // clamp.
  baseHP = ClampToInt(static_cast<long long>(baseHP) - amount);
  // This has to come before the zero test, or the tutorial battle could end here.
  if (scene == "Tutorial") baseHP = std::max(baseHP, 1);
  if (baseHP < 0.2f * baseHPMax && alertAnim) alertAnim->SetBool("bAlert", true);
  if (baseHP <= 0) {
    // Set before EndGame, so a Damage or Heal call made from inside it returns at once.
    bDestroyed = true;
    baseHP = 0;
    BattleHooks::EndGame(!bPlayer);
  }
  ShowHP();
  OnDamaged.Invoke();
}

void HealthSystem::Heal(int amount) {
  if (bDestroyed) return;
  // A saturating sum keeps a huge heal from wrapping negative; the cap to the maximum follows.
  baseHP = SaturatingAdd(baseHP, amount);
  if (baseHP >= 0.2f * baseHPMax && alertAnim) alertAnim->SetBool("bAlert", false);
  baseHP = std::min(baseHP, baseHPMax);
  ShowHP();
  if (HealFX) {
    GameObject* at = BaseTrans ? BaseTrans : gameObject();
    World::Instantiate(HealFX, at->transform.position(), at)->SetActive(true);
  }
  OnHealed.Invoke();
}

float HealthSystem::GetHealthNormalized() const {
  return baseHPMax > 0 ? static_cast<float>(baseHP) / static_cast<float>(baseHPMax) : 0.0f;
}

void HealthSystem::ShowHP() {
  if (baseHPText) baseHPText->text = std::to_string(baseHP);
}

// ---------------------------------------------------------------- PlayerBase

void PlayerBase::Touch(Collider2D* other) {
  static const int enemyLayer = Physics2D::NameToLayer(kEnemyLayer);
  if (!other || other->Layer() != enemyLayer || !hpSystem) return;
  Enemy* enemy = other->GetComponent<Enemy>();
  if (!enemy || enemy->bDead) return;
  // Health is read before Death runs. An enemy with 150.5 left and a ratio of 2 costs the base
  // 301.
  hpSystem->Damage(TruncToInt(enemy->hp * hpSystem->dmgRatio));
  enemy->Death(false);
}

// ---------------------------------------------------------------- HealthBarShrink

void HealthBarShrink::Start() {
  started_ = true;
  // Both fills start equal, so no trailing part shows before the first hit.
  if (healthSystem) hpSlider = damageSlider = healthSystem->GetHealthNormalized();
  Subscribe();
}

void HealthBarShrink::OnEnable() {
  // An enable before Start does nothing, since Start subscribes itself; later enables restore what
  // OnDisable removed.
  if (started_) Subscribe();
}

void HealthBarShrink::Subscribe() {
  if (!healthSystem) return;
  HealthSystem* hs = healthSystem.get();
  hs->OnDamaged.Add(this, [this, hs] {
    damagedHealthShrinkTimer = DAMAGED_HEALTH_SHRINK_TIMER_MAX;
    hpSlider = hs->GetHealthNormalized();
  });
  hs->OnHealed.Add(this, [this, hs] {
    hpSlider = hs->GetHealthNormalized();
    damageSlider = hpSlider;
  });
}

void HealthBarShrink::OnDisable() {
  if (!healthSystem) return;
  healthSystem->OnDamaged.Remove(this);
  healthSystem->OnHealed.Remove(this);
}

void HealthBarShrink::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  damagedHealthShrinkTimer -= dt;
  // Each hit restarts the 0.5 s wait. The trail then shrinks by one full bar per second, so going
  // from 1.0 to 0.6 takes 0.4 s.
  if (damagedHealthShrinkTimer < 0 && hpSlider < damageSlider)
    damageSlider = std::max(hpSlider, damageSlider - dt);
}

}  // namespace qv
