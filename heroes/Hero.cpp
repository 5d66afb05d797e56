#include "heroes/Hero.h"

#include <cmath>

#include "battle/HeroesManager.h"
#include "battle/NumBlock.h"
#include "enemies/CombatMath.h"
#include "enemies/Enemy.h"
#include "enemies/Lane.h"
#include "heroes/SynergyActivator.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/services/Log.h"

namespace qv {

namespace {
constexpr Vector3 kBearingPoint{0.0f, -10.0f, 0.0f};
constexpr Vector3 kShotOffset{0.0f, 1.0f, 0.0f};
}  // namespace

bool EnemyAlive(const Enemy* e) {
  return e && !e->bDead && e->gameObject() && !e->gameObject()->IsDestroyPending();
}

// ---------------------------------------------------------------- set-up

void Hero::OnEnable() {
  Initialize();
  startTimeAttack = Random::Range(0.0f, 2.0f);
}

void Hero::Initialize() {
  damageBoosts_.clear();
  if (heroData) {
    dmg = heroData->atkDamage;
    atkSpeed = heroData->atkSpeed;
    skillValue = heroData->skillValue;
    skillRate = heroData->skillRate;
    nPromoted = heroData->CheckPromoted();
  } else {
    Log::Error("hero '", gameObject()->name, "' has no definition; it keeps its template's figures");
  }
  numBlock = FindBlock();
  SetManager(numBlock ? numBlock->bPlayer : bPlayerHero);
  if (numBlock) {
    boardIndexX = numBlock->indexX;
    boardIndexY = numBlock->indexY;
  }
}

void Hero::SetManager(bool bPlayer) {
  boolPlayer = bPlayer;
  heroesManager = BoardOf(bPlayer);
  if (!heroesManager && numBlock) heroesManager = numBlock->board.get();
  opHeroesManager = BoardOf(!bPlayer);
  BulletPool = heroesManager ? heroesManager->BulletPool.get() : nullptr;
  ShowHeroFX(0);
  bPlayerHero = bPlayer;
  const SynergyActivator& s = SynergyActivator::Values();
  dmg = TruncToInt((bPlayer ? s.addDmg : s.opAddDmg) * static_cast<float>(dmg));
}

void Hero::OnCloned(const CloneMap& map) {
  map.Remap(SkillFX);
  numBlock = nullptr;  // found again when the copy is activated in its own block
}

// ---------------------------------------------------------------- attack cycle

void Hero::FixedUpdate() { AttackCycle(); }

void Hero::AttackCycle() {
  if (!(atkSpeed > 0) || bDead) return;
  if (startTimeAttack <= 0) {
    Enemy* target = Target.get();
    if (!EnemyAlive(target)) {
      target = FindFrontEnemy();
      Target = target;
    }
    if (target) {
      Shoot(target, ShotDamage(), skillValue);
      startTimeAttack = 1 / atkSpeed;
    }
  }
  startTimeAttack -= Time::fixedDeltaTime() * attackRatio;
}

float Hero::ShotDamage() const {
  const float ratio = numBlock ? numBlock->dmgRatio : 1.0f;
  return ratio * static_cast<float>(dmg);
}

::qv::Bullet* Hero::MakeShot(Enemy* target, float damage, float skillPower, const GameObject* tmpl) {
  if (!tmpl) tmpl = Bullet;
  if (!tmpl) {
    Log::Error("hero '", gameObject()->name, "' has no projectile template");
    return nullptr;
  }
  GameObject* obj = World::Instantiate(tmpl, Position() + kShotOffset, BulletPool);
  obj->transform.SetRotation(0);
  auto* b = obj->GetComponent<::qv::Bullet>();
  if (!b) {
    Log::Error("projectile template '", tmpl->name, "' carries no Bullet");
    World::DestroyImmediate(obj);
    return nullptr;
  }
  b->Initialize(damage, skillPower, target, bPlayerHero);
  return b;
}

void Hero::DiscardShot(::qv::Bullet* b) {
  Log::Error("projectile '", b->gameObject()->name, "' is not of the class the hero expects");
  World::DestroyImmediate(b->gameObject());
}

// ---------------------------------------------------------------- targets

namespace {

// Calls fn(enemy) for every live enemy of `pool`, in pool order.
template <class Fn>
void ForEachEnemyIn(const GameObject* pool, Fn&& fn) {
  if (!pool) return;
  const std::vector<Enemy*>& active = Enemy::ActiveIn(pool);
  const size_t n = active.size();
  for (size_t i = 0; i < n; ++i) {
    // Enemies and their objects lie all over the heap; the scan is bound by fetching them, so ask for
    // them a few places ahead.
    if (i + 8 < n) __builtin_prefetch(active[i + 8]);
    if (i + 4 < n) __builtin_prefetch(active[i + 4]->gameObject());
    Enemy* e = active[i];
    if (e->gameObject()->parent() == pool && !e->bDead && !e->gameObject()->IsDestroyPending()) fn(e);
  }
}

}  // namespace

std::vector<Enemy*> Hero::OwnEnemies() const {
  std::vector<Enemy*> out;
  ForEachEnemyIn(heroesManager ? heroesManager->EnemyPool.get() : nullptr, [&](Enemy* e) { out.push_back(e); });
  return out;
}

Enemy* Hero::FindFrontEnemy() const {
  const GameObject* pool = heroesManager ? heroesManager->EnemyPool.get() : nullptr;
  // One pass: meeting an older wave than the one so far starts the search afresh, so what is left is the
  // search over the oldest wave alone, in pool order (a wave above 9999 is never chosen).
  // The angle to the left direction grows exactly as its cosine (-v.x / |v|) falls, so the search
  // compares cosines: the kept one starts at 1 (angle 0), and only a strictly smaller one replaces it.
  GameObject* root = SideRoot(heroesManager);
  int lowest = 9999;
  Enemy* kept = nullptr;
  float keptCos = 1;
  if (!pool) return nullptr;
  // The same walk as ForEachEnemyIn, with the wave looked at first: a newer wave than the oldest so far
  // is passed over without fetching its object.
  const std::vector<Enemy*>& active = Enemy::ActiveIn(pool);
  const size_t n = active.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 < n) __builtin_prefetch(&active[i + 8]->wave);
    Enemy* e = active[i];
    const int wave = e->Wave();
    if (wave > lowest) continue;
    if (e->gameObject()->parent() != pool || e->bDead || e->gameObject()->IsDestroyPending()) continue;
    if (wave < lowest) {
      lowest = wave;
      kept = nullptr;
      keptCos = 1;
    }
    const Vector3 world = e->Position();
    const Vector3 local = root ? root->transform.InverseTransformPoint(world) : world;
    const Vector3 v = local - kBearingPoint;
    const float m = v.Magnitude();
    if (!(m > 1e-6f)) continue;  // at the bearing point itself: angle 0
    const float c = -v.x / m;
    if (c < keptCos) {
      keptCos = c;
      kept = e;
    }
  }
  return kept;
}

Enemy* Hero::FindClosestEnemy(Vector3 currentPos) const {
  Enemy* best = nullptr;
  float bestSqr = 0;
  const float reach = range * range;
  ForEachEnemyIn(heroesManager ? heroesManager->EnemyPool.get() : nullptr, [&](Enemy* e) {
    const Vector3 d = e->Position() - currentPos;
    const float sqr = d.x * d.x + d.y * d.y + d.z * d.z;
    if ((best == nullptr || sqr < bestSqr) && sqr <= reach) {
      best = e;
      bestSqr = sqr;
    }
  });
  return best;
}

Vector3 Hero::LaneLocal(Vector3 world) const { return SideLocal(heroesManager, world); }

// ---------------------------------------------------------------- growth and speed

void Hero::UpdateHero(int newNumber) {
  if (bDead) return;
  dmg = TruncToInt(static_cast<float>(dmg) * 1.5f);
  if (!damageBoosts_.empty()) unboostedDmg_ = TruncToInt(static_cast<float>(unboostedDmg_) * 1.5f);
}

void Hero::SetDamage(float blockNumber) {
  if (!heroData) return;
  if (!(blockNumber > 0)) {
    Log::Error("hero '", gameObject()->name, "': no damage for block number ", blockNumber);
    return;
  }
  const float factor = std::pow(1.5f, std::log2(blockNumber) - 1.0f);
  dmg = TruncToInt(factor * static_cast<float>(heroData->atkDamage));
  damageBoosts_.clear();
}

void Hero::SetDamageByRatio(float ratio) { dmg = TruncToInt(ratio * static_cast<float>(dmg)); }

void Hero::BoostDamage(const void* source, float ratio) {
  if (bDead) return;
  if (damageBoosts_.empty()) unboostedDmg_ = dmg;
  damageBoosts_.push_back({source, ratio});
  SetDamageByRatio(ratio);
}

void Hero::EndDamageBoost(const void* source) {
  const auto before = damageBoosts_.size();
  std::erase_if(damageBoosts_, [source](const DamageBoost& b) { return b.source == source; });
  if (damageBoosts_.size() == before) return;
  dmg = unboostedDmg_;
  for (const DamageBoost& b : damageBoosts_) SetDamageByRatio(b.ratio);
}

void Hero::AttackSpeedUp(float percentagePoints) {
  atkSpeed += percentagePoints * 0.01f;
  if (percentagePoints > 0) ShowHeroFX(2);
}

void Hero::SetAttackSpeed(float factor) { atkSpeed *= factor; }

void Hero::SetBoardIndex(int x, int y) {
  boardIndexX = x;
  boardIndexY = y;
}

// ---------------------------------------------------------------- death and helpers

void Hero::Death() {
  if (bDead) return;
  bDead = true;
  if (numBlock && numBlock->Hero.get() == this) numBlock->Hero.reset();
  StopAllTasks();
  ShowHeroFX(1);
  World::Destroy(gameObject());
}

void Hero::ShowHeroFX(int indexFX) {
  if (heroesManager) heroesManager->ShowHeroFX(gameObject(), indexFX);
}

bool Hero::UseSkill() const { return heroesManager && heroesManager->useSkill; }

}  // namespace qv
