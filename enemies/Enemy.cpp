/*
 * Carries an enemy from activation to removal. OnEnable enters it in the shared active lists and
 * settles its board, wave, health and path; FixedUpdate then walks it from corner to corner. Hits
 * and wound ticks both go through TakeDamage, which ends in Death once health runs out. Stun, slow
 * and knock-back run as timed tasks that all work on the one `speed` field, with a flag each to
 * keep a second task of the same kind from starting.
 */
#include "enemies/Enemy.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "battle/BattleHooks.h"
#include "battle/BoardText.h"
#include "battle/HeroesManager.h"
#include "enemies/CombatMath.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HealthSystem.h"
#include "enemies/Lane.h"
#include "heroes/FXaudioPlayer.h"
#include "heroes/SynergyActivator.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace qv {

namespace {
// Compared with a squared distance, so a corner counts as reached within about 0.003 units.
constexpr float kArrivedSqr = 0.00001f;
constexpr Color kSlowTint{0.39f, 0.66f, 1.0f, 1.0f};
}  // namespace

// ---------------------------------------------------------------- activation

const std::vector<Enemy*>& Enemy::ActiveIn(const GameObject* pool) {
  for (auto& [p, list] : activeByPool_)
    if (p == pool) return list;
  // A pool without a list gets this shared empty one, so callers can hold the reference and loop
  // without a check.
  static const std::vector<Enemy*> none;
  return none;
}

void Enemy::OnDisable() {
  std::erase(active_, this);
  // Looks the list up by the pool remembered at activation, the same key under which OnEnable
  // filed the enemy.
  for (auto& [p, list] : activeByPool_)
    if (p == activePool_) std::erase(list, this);
  activePool_ = nullptr;
}

void Enemy::OnEnable() {
  active_.push_back(this);
  activePool_ = gameObject()->parent();
  auto pool = std::find_if(activeByPool_.begin(), activeByPool_.end(),
                           [this](const auto& entry) { return entry.first == activePool_; });
  if (pool == activeByPool_.end()) {
    // Lists stay for pools that come back (a lane's pool lives as long as its battle); empty ones of
    // pools gone are reused.
    pool = std::find_if(activeByPool_.begin(), activeByPool_.end(),
                        [](const auto& entry) { return entry.second.empty(); });
    if (pool == activeByPool_.end()) {
      activeByPool_.emplace_back(activePool_, std::vector<Enemy*>{});
      pool = std::prev(activeByPool_.end());
    }
    pool->first = activePool_;
  }
  pool->second.push_back(this);
  // The board, and below it the health, depend on `bPlayerEnemy` and `wave`, so whoever creates
  // the enemy must set both before activating it.
  heroesManager = BoardOf(bPlayerEnemy);
  defaultSpeed = speed;
  // The spawner hands every enemy the wave it spawns it for; only an enemy made without one (a hero
  // skill's SpawnEnemy(template)) takes the lane's current wave, so an older wave still being spawned
  // behind a newer one keeps counting its own enemies.
  if (wave <= 0)
    if (auto* spawner = FindInParents<EnemySpawner>(gameObject())) wave = spawner->Wave();
  hp = ComputeHealth();
  defaultHp = hp;
  camAnim = heroesManager ? heroesManager->camAnim.get() : nullptr;
  if (type == EnemyType::boss && heroesManager) heroesManager->bossQueue.push_back(Ref<Enemy>(this));

  if (!hpText) hpText = FindText(gameObject());
  // Built once, so a later activation keeps the first corners. With an edge of 12.2 the path goes
  // 12.2 up, 12.2 right and 12.2 down; the enemy already stands on corner 0, so GoToNextPath aims
  // it at corner 1.
  if (!pathBuilt_) {
    pathBuilt_ = true;
    const Vector3 p0 = Position();
    const float L = pathEdgeLength;
    MovePaths = {p0, p0 + Vector3(0, L, 0), p0 + Vector3(L, L, 0), p0 + Vector3(L, 0, 0)};
    GoToNextPath();
  }
  ShowHp();
}

// Each side has its own four synergy factors. A boss uses only the two that cover all enemies and
// ignores `hpRatio`; the others use all four. With a balance ratio of 100 and factors of 1, an
// `hpRatio` of 0.5 in wave 3 gives 150.
float Enemy::ComputeHealth() const {
  const SynergyActivator& s = SynergyActivator::Values();
  const BalanceSettings& bal = BattleHooks::Balance();
  float a, b, c, d;
  if (bPlayerEnemy) {
    a = s.normalEnemyHPRatio, b = s.allEnemyHPRatio, c = s.opNormalOpEnemyHPRatio, d = s.opAllOpEnemyHPRatio;
  } else {
    a = s.opNormalEnemyHPRatio, b = s.opAllEnemyHPRatio, c = s.normalOpEnemyHPRatio, d = s.allOpEnemyHPRatio;
  }
  if (type == EnemyType::boss)
    return static_cast<float>(TruncToInt(b * static_cast<float>(wave * bal.EnemyHPBossRatio) * d));
  return static_cast<float>(
      TruncToInt(hpRatio * static_cast<float>(wave * bal.EnemyHPRatio) * (a * b * c * d)));
}

void Enemy::ShowHp() {
  if (hpText) hpText->text = std::to_string(TruncToInt(hp));
}

void Enemy::OnCloned(const CloneMap& map) {
  map.Remap(hpText);
  map.Remap(blockTrans);
  map.Remap(enemyBodyTrans);
  map.Remap(enemyImage);
}

// ---------------------------------------------------------------- walking

void Enemy::FixedUpdate() {
  if (!bMove || bDead) return;
  const float ratio = heroesManager ? heroesManager->speedRatio : 1.0f;
  Transform& t = gameObject()->transform;
  const Vector3 pos = t.position();
  const Vector3 goal = MovePaths[static_cast<size_t>(idxMovePaths)];
  // The step stops at the corner instead of passing it. At speed 3, lane ratio 1 and a fixed step
  // of 0.02 s, it covers 0.06 units; z is left as it was.
  const Vector2 next = Vector2::MoveTowards(pos.xy(), goal.xy(), speed * ratio * Time::fixedDeltaTime());
  t.SetPosition(Vector3(next.x, next.y, pos.z));
  if ((next - destination.xy()).SqrMagnitude() < kArrivedSqr) {
    if (bKnockBacked)
      GoToPreviousPath();
    else
      GoToNextPath();
  }
}

void Enemy::GoToNextPath() {
  // The index stays at 3 once the base is the goal, so it cannot run past the four corners.
  if (idxMovePaths <= 2) ++idxMovePaths;
  destination = MovePaths[static_cast<size_t>(idxMovePaths)];
}

void Enemy::GoToPreviousPath() {
  if (idxMovePaths > 0) --idxMovePaths;
  destination = MovePaths[static_cast<size_t>(idxMovePaths)];
}

// ---------------------------------------------------------------- damage

void Enemy::TakeDamage(float amount, bool bCritical) {
  if (bDead) return;
  const bool wasStunned = bStunned;
  // A stunned enemy takes half as much again, cut to a whole number after the factor: 7 becomes
  // 10.5 and then 10.
  const int damage = TruncToInt(wasStunned ? amount * 1.5f : amount);
  hp -= static_cast<float>(damage);
  // Health below 1 would be shown as 0, so it already counts as dead.
  if (hp < 1)
    Death(true);
  else
    ShowHp();

  // Also runs after a killing hit and still reads the enemy's position, so Death must leave the
  // object usable until this method returns.
  if ((bCritical || wasStunned) && CriticalFX) {
    const float x = Random::Range(-0.5f, 0.5f);
    const float y = Random::Range(0.5f, 1.0f);
    GameObject* pool = heroesManager ? heroesManager->FXPool.get() : nullptr;
    GameObject* fx = World::Instantiate(CriticalFX, Position() + Vector3(x, y, 0), pool);
    ShowText(fx, std::to_string(damage) + "!");
    if (auto* audio = fx->GetComponent<FXaudioPlayer>()) audio->bPlayerFX = bPlayerEnemy;
    fx->SetActive(true);
  }
}

int Enemy::GetHPpercent() const {
  // Zero health at activation, or none computed yet, reads as 0 percent instead of dividing by
  // zero. Otherwise the result is cut: 45 of 200 gives 22.
  if (!(defaultHp > 0)) return 0;
  return TruncToInt(hp * 100 / defaultHp);
}

// ---------------------------------------------------------------- statuses

void Enemy::AddStatus(EnemyStatusType status, float stunnedTime) {
  if (bDead) return;
  // A status that is already running is ignored, neither restarted nor lengthened. Stun and slow
  // are also refused during a knock-back, which works on the same speed; a wound is not.
  switch (status) {
    case EnemyStatusType::stunned:
      if (bStunned || bKnockBacked) return;
      StartTask(Stun(stunnedTime));
      break;
    case EnemyStatusType::wounded:
      if (bWounded) return;
      StartTask(Wound());
      break;
    case EnemyStatusType::slowed:
      if (bSlowed || bKnockBacked) return;
      StartTask(Slow());
      break;
    default:
      break;
  }
}

GameObject* Enemy::AttachFX(const GameObject* fx, GameObject* parent) {
  if (!fx) return nullptr;
  if (!parent) parent = gameObject();
  GameObject* obj = World::Instantiate(fx, parent->transform.position(), parent);
  obj->SetActive(true);
  return obj;
}

Task Enemy::Stun(float stunnedTime) {
  if (!enemyBodyTrans) co_return;
  bStunned = true;
  GameObject* fx = AttachFX(StunnedFX, enemyBodyTrans);
  speed = 0;
  co_await WaitForSeconds(stunnedTime);
  speed = defaultSpeed;
  if (fx) World::Destroy(fx);
  bStunned = false;
}

Task Enemy::Wound() {
  bWounded = true;
  AttachFX(WoundedFX, enemyBodyTrans);
  // A wound takes a fifth of the activation health in half-second ticks, the first at once. With
  // 200 health and a duration of 5 s the total is 40 and the tick 4, so ten ticks follow.
  const float total = defaultHp * 0.2f;
  float tick = total / (2 * statusDuration);
  if (!(tick > 0)) tick = total;  // a template without a usable duration wounds in one tick
  float added = 0;
  while (added < total) {
    TakeDamage(tick, false);
    added += tick;
    co_await WaitForSeconds(0.5f);
  }
  bWounded = false;
}

Task Enemy::Slow() {
  bSlowed = true;
  SpriteView* picture = enemyBodyTrans ? enemyBodyTrans->GetComponent<SpriteView>() : nullptr;
  if (!picture) picture = enemyImage;
  // The colour found now is put back at the end, so a picture that was not white gets its own tint
  // again.
  const Color before = picture ? picture->color : Color::White();
  if (picture) picture->color = kSlowTint;
  ChangeSpeed(0.5f);
  co_await WaitForSeconds(statusDuration);
  if (picture) picture->color = before;
  ChangeSpeed(2);
  bSlowed = false;
}

void Enemy::TakeKnockBack(float dist) {
  if (bDead || bKnockBacked) return;
  StartTask(KnockBack(dist));
}

Task Enemy::KnockBack(float dist) {
  bKnockBacked = true;
  AttachFX(KnockbackFX, gameObject());
  // Turns the enemy toward the corner behind it at 20 times its speed; FixedUpdate goes back one
  // more corner if that one is reached. A `dist` of 10 lasts 0.1 s, about 6 units at speed 3. The
  // single GoToNextPath afterwards then aims at the right corner again, and 0.05 undoes the 20.
  GoToPreviousPath();
  speed *= 20;
  co_await WaitForSeconds(dist * 0.01f);
  GoToNextPath();
  speed *= 0.05f;
  bKnockBacked = false;
}

// ---------------------------------------------------------------- death

void Enemy::Death(bool byDealt) {
  if (bDead) return;
  // Set before the effects and events below, so a handler that hits this enemy again returns at
  // once.
  bDead = true;
  if (DeathFX) {
    GameObject* pool = heroesManager ? heroesManager->FXPool.get() : nullptr;
    World::Instantiate(DeathFX, Position(), pool)->SetActive(true);
  }
  if (type == EnemyType::special && heroesManager) heroesManager->AddEnergy(2);
  if (type == EnemyType::boss && bPlayerEnemy) {
    if (camAnim) camAnim->SetTrigger("shake");
    if (BattleHooks::VibrateOn()) BattleHooks::Vibrate();
  }
  if (SceneManager::ActiveSceneName() != "SoloGame") {
    (bPlayerEnemy ? OnPlayerEnemyDeath : OnOpEnemyDeath).Invoke(wave);
    // In this mode a kill hurts the base of the other lane: 8 for a common enemy, 32 for a special
    // or a boss.
    if (BattleHooks::Mode() == GameMode::HackAndSlash)
      if (HealthSystem* other = BaseOf(BoardOf(!bPlayerEnemy)))
        other->Damage(type == EnemyType::common ? 8 : 32);
  }
  World::Destroy(gameObject());
}

}  // namespace qv
