// Heroes that execute, stun, wound, slow or weaken the enemies of their lane.
#include "heroes/skills/EnemyControlHeroes.h"

#include <string>

#include "battle/HeroesManager.h"
#include "enemies/CombatMath.h"
#include "enemies/Enemy.h"
#include "enemies/Lane.h"
#include "heroes/CombatViews.h"
#include "heroes/skills/SkillKit.h"
#include "platform/engine/Random.h"
#include "platform/physics/Physics2D.h"

namespace qv {
namespace {

// Parent for effects placed at a point in the world instead of under an enemy. Without a heroes
// manager it is null, and the effect is then created with no parent given.
GameObject* Fx(const Hero& h) {
  return h.heroesManager ? h.heroesManager->FXPool.get() : nullptr;
}

}  // namespace

// ---- Assassin ----

void Assassin::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

// Takes the first enemy in lane order that qualifies: a common one, or one of any type once
// nPromoted is exactly 3. With no match the merge passes without an effect.
void Assassin::MergeSkill() {
  Enemy* mark = nullptr;
  for (Enemy* e : OwnEnemies()) {
    if (nPromoted == 3 || e->type == EnemyType::common) {
      mark = e;
      break;
    }
  }
  if (!mark) return;
  CreateFXUnder(SkillFX, gameObject());
  if (GameObject* fx = PrepareFXUnder(SkillTargetFX, mark->gameObject())) {
    // The chance has to be in place before SetActive, because AssassinKill rolls as soon as it is
    // enabled. Set afterwards, the roll would use the old probability.
    if (auto* k = fx->GetComponent<AssassinKill>()) k->probability = skillRate;
    fx->SetActive(true);
  }
}

// The comparison is strict: a probability of 30 succeeds on a roll of 29 and fails on 30. The roll
// is repeated each time the effect is enabled.
void AssassinKill::OnEnable() {
  if (probability > static_cast<float>(SkillRoll())) StartTask(Kill());
}

// The enemy is looked up after the wait, not before, since it may have died meanwhile from
// something else; Death then runs only for one still alive.
Task AssassinKill::Kill() {
  co_await WaitForSeconds(time);
  GameObject* parent = gameObject()->parent();
  Enemy* e = parent ? FindInParents<Enemy>(parent) : nullptr;
  if (EnemyAlive(e)) e->Death(true);
}

// ---- Captain, Doctor, Solicitor ----

void Captain::MergeSkill() {
  const std::vector<Enemy*> enemies = OwnEnemies();
  if (enemies.empty()) return;
  CreateFXUnder(SkillFX, gameObject());
  PlaySkillSound(*this, SkillAudioFX);
  // A stun this long holds the enemy until it dies.
  auto stun = [](Enemy* e) { e->AddStatus(EnemyStatusType::stunned, 9999); };
  // Below the third promotion skillValue limits how many enemies are stunned; from the third on it
  // is ignored and the whole lane is stunned.
  if (nPromoted < 3) {
    PickDistinctEnemies(enemies, skillValue, stun);
  } else {
    for (Enemy* e : enemies) stun(e);
  }
}

void Doctor::MergeSkill() {
  const std::vector<Enemy*> enemies = OwnEnemies();
  if (enemies.empty()) return;
  CreateFXUnder(SkillFX, gameObject());
  PlaySkillSound(*this, SkillAudioFX);
  PickDistinctEnemies(enemies, skillValue, [](Enemy* e) { e->AddStatus(EnemyStatusType::wounded, 2); });
}

void Solicitor::MergeSkill() {
  const std::vector<Enemy*> enemies = OwnEnemies();
  if (enemies.empty()) return;
  CreateFXUnder(SkillFX, gameObject());
  PlaySkillSound(*this, SkillAudioFX);
  PickDistinctEnemies(enemies, skillValue, [](Enemy* e) { e->AddStatus(EnemyStatusType::slowed, 2); });
}

// ---- Navigator ----

void Navigator::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

void Navigator::MergeSkill() {
  // Unlike most chances this one also succeeds on a roll equal to it.
  if (!(skillRate >= static_cast<float>(SkillRoll()))) return;
  const bool bothLegs = heroData && heroData->level >= 11;
  // The leg is drawn once, before the loop, so one merge stuns enemies on a single leg: a draw of
  // 0 means path index 3, otherwise 1. From level 11 there is no draw and both legs count. The 0
  // stored then is never compared.
  const int leg = bothLegs ? 0 : (Random::Range(0, 2) == 0 ? 3 : 1);
  for (Enemy* e : OwnEnemies()) {
    const int p = e->idxMovePaths;
    if (bothLegs ? (p != 1 && p != 3) : p != leg) continue;
    e->AddStatus(EnemyStatusType::stunned, 2);
    CreateFXUnder(SkillTargetFX, e->gameObject());
    PlaySkillSound(*this, SkillAudioFX);
  }
}

// ---- FortuneTeller ----

void FortuneTeller::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

void FortuneTeller::MergeSkill() {
  const int roll = SkillRoll();
  const std::vector<Enemy*> enemies = OwnEnemies();
  if (!(skillRate > static_cast<float>(roll)) || enemies.empty()) return;
  Enemy* first = enemies.front();
  const Vector3 at = first->Position();
  CreateFXAt(SkillTargetFX, at + Vector3{0, 1.6f, 0}, Fx(*this));
  PlaySkillSound(*this, SkillAudioFX);
  // skillValue is a percentage of the hero's dmg: 150 with a dmg of 40 gives 60 per hit. The blast
  // uses the same amount, centred on the position saved before the first hit, so it stays put
  // whatever that hit does to the enemy.
  const float damage = skillValue * static_cast<float>(dmg) * 0.01f;
  first->TakeDamage(damage, false);
  // The first enemy lies inside its own blast and is hit a second time.
  const int enemyLayer = Physics2D::NameToLayer(kEnemyLayer);
  for (Collider2D* c :
       Physics2D::OverlapCircleAll(at.xy(), static_cast<float>(splashRange), 1 << enemyLayer)) {
    if (!c || c->Layer() != enemyLayer) continue;
    if (Enemy* e = c->gameObject()->GetComponent<Enemy>()) {
      e->TakeDamage(damage, false);
      e->AddStatus(EnemyStatusType::stunned, 2);
    }
  }
}

// ---- Tactician ----

void Tactician::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
  map.Remap(SkillFieldFX);
}

void Tactician::MergeSkill() {
  const std::vector<Enemy*> enemies = OwnEnemies();
  if (enemies.empty()) return;
  CreateFXUnder(SkillFX, gameObject());
  if (heroesManager) CreateFXUnder(SkillFieldFX, heroesManager->gameObject());
  PlaySkillSound(*this, SkillAudioFX);
  for (Enemy* e : enemies) {
    // A percentage of the health the enemy has at this moment: hp 250 with a skillValue of 10
    // gives 25 and the label "25!". Fractions are dealt in full but cut from the label, so 24.9
    // shows as "24!". The position is read before the damage so the label does not depend on the
    // enemy's state afterwards.
    const float damage = e->hp * skillValue * 0.01f;
    const Vector3 at = e->Position();
    e->TakeDamage(damage, false);
    if (GameObject* label = CreateFXAt(SkillTargetFX, at + Vector3{0, 0.075f, 0}, Fx(*this)))
      ShowLabel(label, std::to_string(TruncToInt(damage)) + "!");
  }
}

}  // namespace qv
