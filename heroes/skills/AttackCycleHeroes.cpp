// The own attack cycles of the attack-cycle heroes.
#include "heroes/skills/AttackCycleHeroes.h"

#include <bit>
#include <utility>

#include "battle/HeroesManager.h"
#include "battle/NumBlock.h"
#include "enemies/Enemy.h"
#include "heroes/CombatViews.h"
#include "heroes/skills/SkillKit.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace qv {
namespace {

float FixedStep() {
  return Time::fixedDeltaTime();
}

// The kept target while it lives, else the front enemy (which becomes the kept target).
Enemy* KeptOrFront(Hero& h) {
  if (!EnemyAlive(h.Target.get())) h.Target = h.FindFrontEnemy();
  return EnemyAlive(h.Target.get()) ? h.Target.get() : nullptr;
}

// The kept target while it lives, else the closest enemy in reach of the hero. `chosen` tells whether a
// new choice had to be made.
Enemy* KeptOrClosest(Hero& h, bool* chosen = nullptr) {
  if (!EnemyAlive(h.Target.get())) {
    h.Target = h.FindClosestEnemy(h.Position());
    if (chosen) *chosen = true;
  }
  return EnemyAlive(h.Target.get()) ? h.Target.get() : nullptr;
}

// A random enemy of the lane for every shot; the old target only when the lane is empty.
Enemy* RandomEnemy(Hero& h) {
  std::vector<Enemy*> enemies = h.OwnEnemies();
  if (!enemies.empty())
    h.Target = enemies[static_cast<std::size_t>(Random::Range(0, static_cast<int>(enemies.size())))];
  return EnemyAlive(h.Target.get()) ? h.Target.get() : nullptr;
}

void Rearm(Hero& h) {
  h.startTimeAttack = 1.0f / h.atkSpeed;
}

GameObject* Fx(const Hero& h) {
  return h.heroesManager ? h.heroesManager->FXPool.get() : nullptr;
}

float BlockRatio(const Hero& h) {
  return h.numBlock ? h.numBlock->dmgRatio : 1.0f;
}

// An effect made at appearance from a template, reused when the hero object already carries it (a copy
// made by a merge brings its own).
GameObject* AppearanceToggle(Hero& h, GameObject* current) {
  if (current && current->parent() == h.gameObject()) {
    HideFX(current);
    return current;
  }
  GameObject* fx = PrepareFXUnder(h.SkillFX, h.gameObject());
  return fx;
}

// One fixed step of an own cycle: nothing while the speed is 0, `fire` once the timer is due, then the
// timer falls by one fixed step times `rate`. `rate` is read after the shot, so a ratio the shot itself
// changes already applies to this step.
constexpr float kFullRate = 1.0f;

template <class Fire>
void OwnCycle(Hero& h, const float& rate, Fire&& fire) {
  if (h.atkSpeed == 0) return;
  if (h.startTimeAttack <= 0) fire();
  h.startTimeAttack -= FixedStep() * rate;
}

template <class Fire>
void OwnCycle(Hero& h, Fire&& fire) {
  OwnCycle(h, kFullRate, std::forward<Fire>(fire));
}

// The same cycle for the classes whose skill goes silent with the board's: the base cycle meanwhile.
template <class Fire>
void SkillCycle(Hero& h, const float& rate, Fire&& fire) {
  if (!h.UseSkill()) {
    h.AttackCycle();
    return;
  }
  OwnCycle(h, rate, std::forward<Fire>(fire));
}

template <class Fire>
void SkillCycle(Hero& h, Fire&& fire) {
  SkillCycle(h, kFullRate, std::forward<Fire>(fire));
}

}  // namespace

// ---- Archer ----

void Archer::OnEnable() {
  Hero::OnEnable();
  slowActivated = 0;
  ToggleSkillFX = AppearanceToggle(*this, ToggleSkillFX);
}

void Archer::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(ToggleSkillFX);
}

int Archer::CountArchers() const {
  int n = 0;
  for (NumBlock* b : BlocksOf(heroesManager))
    if (Hero* h = HeroOn(b); h && h->gameObject()->name == "Archer(Clone)") ++n;
  return n;
}

void Archer::FixedUpdate() {
  if (atkSpeed == 0) return;
  if (startTimeAttack < 0) {
    if (Enemy* t = KeptOrClosest(*this)) {
      slowActivated = skillValue <= static_cast<float>(CountArchers()) ? 1 : 0;
      ShowFX(ToggleSkillFX, slowActivated == 1);
      Shoot(t, ShotDamage(), static_cast<float>(slowActivated));
      Rearm(*this);
    }
  }
  startTimeAttack -= FixedStep();
}

// ---- Bugler ----

void Bugler::OnEnable() {
  Hero::OnEnable();
  count = 0;
}

void Bugler::FixedUpdate() {
  SkillCycle(*this, [&] {
    if (Enemy* t = KeptOrFront(*this)) {
      Shoot(t, ShotDamage(), skillValue);
      ++count;
      if (static_cast<float>(count) == skillValue) {
        CreateFXUnder(SkillFX, gameObject());
        PlaySkillSound(*this, SkillAudioFX);
        if (heroesManager) heroesManager->AddEnergy(1);
        count = 0;
      }
      Rearm(*this);
    }
  });
}

// ---- Carpenter ----

void Carpenter::FixedUpdate() {
  SkillCycle(*this, attackRatio, [&] {
    if (Enemy* t = KeptOrFront(*this)) {
      if (::qv::Bullet* b = PrepareShot(t, ShotDamage(), skillRate)) {
        if (auto* cb = dynamic_cast<CarpenterBullet*>(b)) cb->heroLv = heroData ? heroData->level : 1;
        b->gameObject()->SetActive(true);
      }
      Rearm(*this);
    }
  });
}

// ---- General ----

void General::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

void General::FixedUpdate() {
  OwnCycle(*this, [&] {
    // A waiting boss goes before the kept target: each boss is taken once, by the first General to fire
    // after it arrived. Bosses that died before any General fired are passed over.
    if (!EnemyAlive(Target.get())) Target = FindFrontEnemy();
    if (heroesManager) {
      auto& queue = heroesManager->bossQueue;
      while (!queue.empty()) {
        Ref<Enemy> boss = queue.front();
        queue.pop_front();
        if (EnemyAlive(boss.get())) {
          Target = boss;
          break;
        }
      }
    }
    if (Enemy* t = EnemyAlive(Target.get()) ? Target.get() : nullptr) {
      if (t->type == EnemyType::boss) {
        SwitchOnFX(SkillFX);
        CreateFXAt(SkillTargetFX, t->Position(), Fx(*this));
        t->TakeDamage(ShotDamage() + skillValue * static_cast<float>(dmg) * 0.01f, true);
      } else {
        Shoot(t, ShotDamage(), skillValue);
      }
      Rearm(*this);
    }
  });
}

// ---- Grizzly ----

void Grizzly::FixedUpdate() {
  if (!(atkSpeed > 0)) return;
  if (startTimeAttack <= 0) {
    if (Enemy* t = RandomEnemy(*this)) {
      Shoot(t, ShotDamage(), skillValue);
      Rearm(*this);
    }
  }
  startTimeAttack -= FixedStep();
}

// ---- Justice ----

void Justice::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(defaultBullet);
}

void Justice::FixedUpdate() {
  // Decided once per step: with skills off the default shot's timer is slowed by attackRatio.
  const bool skills = UseSkill();
  OwnCycle(*this, skills ? kFullRate : attackRatio, [&] {
    if (skills) {
      if (Enemy* t = RandomEnemy(*this)) {
        Shoot(t, ShotDamage(), skillValue);
        Rearm(*this);
      }
    } else if (Enemy* t = KeptOrFront(*this)) {
      Shoot(t, ShotDamage(), skillRate, defaultBullet ? defaultBullet : Bullet);
      Rearm(*this);
    }
  });
}

// ---- Lord ----

void Lord::OnEnable() {
  Hero::OnEnable();
  killCnt = 0;
  ShowKills();
}

void Lord::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
  map.Remap(NumberUpFX);
  map.Remap(killCount);
}

int Lord::KillsToRaise() const {
  const int n = numBlock ? numBlock->BlockNumber() : 2;
  const int log2 = n > 0 ? std::bit_width(static_cast<unsigned>(n)) - 1 : 0;
  return 2 * log2;
}

void Lord::ShowKills() {
  ShowLabel(killCount, std::to_string(killCnt));
}

void Lord::FixedUpdate() {
  static constexpr float kHalfRate = 0.5f;  // the direct strikes come at half the usual rate
  OwnCycle(*this, kHalfRate, [&] {
    if (Enemy* t = KeptOrFront(*this)) {
      SwitchOnFX(SkillFX);
      CreateFXAt(SkillTargetFX, t->Position(), Fx(*this));
      PlaySkillSound(*this, SkillAudioFX);
      const float plain = ShotDamage();
      t->TakeDamage(plain + skillValue * static_cast<float>(dmg) * 0.01f, true);
      // A killing blow, or one that left the enemy within a single plain hit, counts.
      if (t->hp <= plain) {
        ++killCnt;
        ShowKills();
      }
      if (numBlock && killCnt >= KillsToRaise()) {
        CreateFXUnder(NumberUpFX, numBlock->gameObject());
        numBlock->RaiseNumber();
        killCnt = 0;
        ShowKills();
      }
      Rearm(*this);
    }
  });
}

// ---- Patrol ----

void Patrol::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

void Patrol::FixedUpdate() {
  SkillCycle(*this, [&] {
    if (!EnemyAlive(Target.get())) Target = FindFrontEnemy();
    const int roll = SkillRoll();
    if (skillRate > static_cast<float>(roll) && EnemyAlive(Target.get())) {
      CreateFXUnder(SkillFX, gameObject());
      CreateFXUnder(SkillTargetFX, Target->gameObject());
      Target = FindFrontEnemy();
    }
    if (Enemy* t = EnemyAlive(Target.get()) ? Target.get() : nullptr) {
      Shoot(t, ShotDamage(), skillRate);
      Rearm(*this);
    }
  });
}

// ---- Rifleman ----

void Rifleman::FixedUpdate() {
  SkillCycle(*this, [&] {
    if (Enemy* t = KeptOrFront(*this)) {
      // The bonus shot is figured from the hero's own damage; the block's ratio does not apply to it.
      const float damage = (t->bSlowed || t->bStunned)
                               ? skillValue * static_cast<float>(dmg) * 0.01f + static_cast<float>(dmg)
                               : ShotDamage();
      Shoot(t, damage, skillValue);
      CreateFXUnder(SkillFX, gameObject());
      Rearm(*this);
    }
  });
}

// ---- Swordsman ----

void Swordsman::OnEnable() {
  Hero::OnEnable();
  attackCount = 0;
}

void Swordsman::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

void Swordsman::Slash(Enemy* target) {
  const int p = target->idxMovePaths;
  const float damage = BlockRatio(*this) * static_cast<float>(dmg / 2);
  for (Enemy* e : OwnEnemies())
    if (e->idxMovePaths == p) e->TakeDamage(damage, false);
  CreateFXUnder(SkillFX, gameObject());
  PlaySkillSound(*this, SkillAudioFX);
  if (p >= 1 && p <= 3)
    CreateFXAt(SkillTargetFX, target->MovePaths[static_cast<std::size_t>(p - 1)], Fx(*this),
               static_cast<float>(2 - p) * 90.0f);
  attackCount = 0;
}

void Swordsman::FixedUpdate() {
  SkillCycle(*this, [&] {
    if (Enemy* t = KeptOrFront(*this)) {
      if (skillValue > static_cast<float>(attackCount)) {
        Shoot(t, ShotDamage(), skillValue);
        ++attackCount;
      } else {
        Slash(t);
      }
      Rearm(*this);
    }
  });
}

// ---- Turret ----

void Turret::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  // Widened at merges only, and whether or not skills are allowed.
  switch (static_cast<int>(skillValue)) {
    case 0:
      min = 0.8f;
      max = 1.2f;
      break;
    case 1:
      min = 0.9f;
      max = 1.3f;
      break;
    case 2:
      min = 1.0f;
      max = 1.4f;
      break;
    case 3:
      min = 1.0f;
      max = 2.0f;
      break;
    default:
      break;
  }
}

void Turret::FixedUpdate() {
  OwnCycle(*this, [&] {
    if (Enemy* t = KeptOrFront(*this)) {
      const float factor = Random::Range(min, max);
      Shoot(t, factor * ShotDamage(), skillValue);
      Rearm(*this);
    }
  });
}

// ---- Vanguard ----

void Vanguard::OnEnable() {
  Hero::OnEnable();
  ToggleSkillFX = AppearanceToggle(*this, ToggleSkillFX);
}

void Vanguard::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(ToggleSkillFX);
}

void Vanguard::FixedUpdate() {
  OwnCycle(*this, [&] {
    if (Enemy* t = KeptOrFront(*this)) {
      Shoot(t, ShotDamage(), skillValue);
      const int heroes = static_cast<int>(HeroesOf(heroesManager).size());
      ShowFX(ToggleSkillFX, heroes > 0);
      // Recomputed from the definition at every shot: other changes to its speed last until then.
      const float base = heroData ? heroData->atkSpeed : atkSpeed;
      atkSpeed = base + skillValue * 0.01f * static_cast<float>(heroes);
      if (atkSpeed > 0) Rearm(*this);
    }
  });
}

// ---- Vigilante ----

void Vigilante::OnEnable() {
  Hero::OnEnable();
  firstAttack = false;
}

void Vigilante::FixedUpdate() {
  if (!UseSkill()) {
    // Silenced: plain shots. The plain cycle hands the skill value to the projectile, and on a
    // VigilanteBullet any value above 0 is the first-shot bonus, so it would land on every shot.
    const float kept = skillValue;
    skillValue = 0;
    AttackCycle();
    skillValue = kept;
    return;
  }
  OwnCycle(*this, [&] {
    bool chosen = false;
    Enemy* t = KeptOrClosest(*this, &chosen);
    if (chosen) firstAttack = true;
    if (t) {
      float power = 0;
      if (firstAttack) {
        power = skillValue;
        CreateFXUnder(SkillFX, gameObject());
        firstAttack = false;
      }
      Shoot(t, ShotDamage(), power);
      Rearm(*this);
    }
  });
}

}  // namespace qv
