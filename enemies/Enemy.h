#pragma once
// Enemy: walks its lane's three-sided path to the base, takes the heroes' hits and statuses, and dies.
//
// Index
//   Life        created inactive by the lane's spawner, `wave` and `bPlayerEnemy` filled in, activated:
//               OnEnable computes health (wave x balance x synergy), joins the board's bossQueue (boss);
//               the first activation also builds the path from the current position
//   Walking     FixedUpdate: toward the current corner at speed x lane speedRatio; corner 3 is the base
//   Entry points for heroes, projectiles and skills:
//               TakeDamage, AddStatus (slowed / wounded / stunned), TakeKnockBack, GetHPpercent, Wave,
//               ChangeSpeed
//   Battle      Death(byDealt), GoToNextPath, GoToPreviousPath
//   Events      OnPlayerEnemyDeath / OnOpEnemyDeath (wave number), raised inside Death, not in "SoloGame"
//
// Template set-up (scene builder): an inactive object on the layer "Enemy" (kEnemyLayer) with a trigger
// CircleCollider2D, this component (or NamedEnemy), a BoardText label for the health (found at
// activation among the children), a body child (`enemyBodyTrans`) carrying a SpriteView (`enemyImage`),
// and the effect templates. The spawner instantiates it at its spawn point inside the EnemyPool.
//
// Contracts:
//   - After Death nothing changes the enemy (damage, statuses and knock-back are ignored); Death runs once.
//   - Statuses and knock-back are tasks of the enemy: they stretch with the time scale and stop with it.
//   - Damage numbers, health and speeds follow the game's truncation: whole damage = trunc(float amount).
//   - `heroesManager` is non-owning; the boards outlive their lanes' enemies.
#include <array>
#include <deque>
#include <vector>

#include "heroes/CombatViews.h"
#include "heroes/GameEnums.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Task.h"

namespace qv {

class HeroesManager;
class BoardText;

inline constexpr const char* kEnemyLayer = "Enemy";

class Enemy : public Component {
 public:
  QV_CLONEABLE(Enemy)

  // ---- fields, in the designers' order ----
  bool bPlayerEnemy = true;
  EnemyType type = EnemyType::common;
  float defaultHp = 0;
  float hp = 0;
  float hpRatio = 1.0f;                // per-wave factor the spawner writes on the common template
  float defaultSpeed = 0;
  float speed = 3;
  BoardText* hpText = nullptr;         // found at activation
  Vector3 destination{};
  std::array<Vector3, 4> MovePaths{};  // world positions of the corners
  float pathEdgeLength = 12.2f;
  int idxMovePaths = 0;
  int wave = 0;
  HeroesManager* heroesManager = nullptr;
  Animator* camAnim = nullptr;
  const GameObject* DeathFX = nullptr;
  const GameObject* WoundedFX = nullptr;
  const GameObject* StunnedFX = nullptr;
  const GameObject* KnockbackFX = nullptr;
  const GameObject* CriticalFX = nullptr;
  bool bDead = false;
  bool bSlowed = false, bWounded = false, bStunned = false, bKnockBacked = false;
  GameObject* blockTrans = nullptr;
  GameObject* enemyBodyTrans = nullptr;
  bool bMove = true;
  SpriteView* enemyImage = nullptr;
  float statusDuration = 5.0f;

  static inline Event<int> OnPlayerEnemyDeath;
  static inline Event<int> OnOpEnemyDeath;

  // ---- entry points ----
  void TakeDamage(float amount, bool bCritical);
  void AddStatus(EnemyStatusType status, float stunnedTime);
  void TakeKnockBack(float dist);
  int GetHPpercent() const;
  int Wave() const { return wave; }
  void ChangeSpeed(float value) { speed *= value; }

  virtual void Death(bool byDealt);
  void GoToNextPath();
  void GoToPreviousPath();

  // ---- hooks ----
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnCloned(const CloneMap& map) override;

  // Every active enemy of both lanes in activation order (which is their order in the lane's pool).
  // Target searches walk this instead of the pool's objects. Main thread only; an enemy leaves it when
  // it is deactivated or removed.
  static const std::vector<Enemy*>& Active() { return active_; }
  // The same, for the enemies whose parent was `pool` when they were activated (enemies never change
  // parent while active): a lane's searches skip the other lane without fetching its enemies.
  static const std::vector<Enemy*>& ActiveIn(const GameObject* pool);

  // The enemy's world position.
  Vector3 Position() const { return gameObject()->transform.position(); }
  bool PathBuilt() const { return pathBuilt_; }

 protected:
  // Health at activation before any named-boss factors: wave x balance ratio x synergy factors.
  float ComputeHealth() const;
  // A status effect under `parent` (the body, else the enemy): instantiated and activated.
  GameObject* AttachFX(const GameObject* fx, GameObject* parent);
  void ShowHp();

 private:
  Task Stun(float stunnedTime);
  Task Wound();
  Task Slow();
  Task KnockBack(float dist);
  bool pathBuilt_ = false;
  static inline std::vector<Enemy*> active_;
  // A deque: a list handed out by ActiveIn stays put when a new pool joins during a walk over it.
  static inline std::deque<std::pair<const GameObject*, std::vector<Enemy*>>> activeByPool_;
  const GameObject* activePool_ = nullptr;
};

}  // namespace qv
