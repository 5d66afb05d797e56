// The projectiles and skill objects of the attack-cycle heroes.
#include "battle/HeroesManager.h"
#include "enemies/Enemy.h"
#include "enemies/Lane.h"
#include "heroes/FXaudioPlayer.h"
#include "heroes/skills/AttackCycleHeroes.h"
#include "heroes/skills/ProjectileHeroes.h"
#include "heroes/skills/SkillKit.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"

namespace qv {
namespace {

// Filters by layer before looking up the component, so the trigger handlers can pass whatever
// touches them. A null collider, another layer or an object without an Enemy gives null.
Enemy* EnemyIn(Collider2D* other) {
  if (!other || other->Layer() != Physics2D::NameToLayer(kEnemyLayer)) return nullptr;
  return other->gameObject()->GetComponent<Enemy>();
}

// The enemy an effect object stands on (its parent chain), if it still lives.
Enemy* EnemyAbove(const Component& c) {
  GameObject* parent = c.gameObject()->parent();
  Enemy* e = parent ? FindInParents<Enemy>(parent) : nullptr;
  return (e && !e->bDead && !e->gameObject()->IsDestroyPending()) ? e : nullptr;
}

}  // namespace

// ---- projectiles ----

void ArcherBullet::OnContact(Collider2D* other) {
  if (!BeginContact()) return;
  if (Enemy* e = EnemyOf(other)) {
    e->TakeDamage(dmg, false);
    // The exact float comparison works because Archer passes slowActivated, an int of 0 or 1, as
    // the parameter.
    if (skillValue == 1.0f) e->AddStatus(EnemyStatusType::slowed, 2);
    SpawnBreakFX();
  }
  Remove();
}

void CarpenterBullet::OnCloned(const CloneMap& map) {
  Bullet::OnCloned(map);
  map.Remap(Obstacle);
}

void CarpenterBullet::OnContact(Collider2D* other) {
  // The obstacle roll comes before the usual first-contact test, on every contact.
  const int roll = SkillRoll();
  // The obstacle goes to the enemy the shot was aimed at, which need not be the one behind this
  // contact.
  Enemy* target = BulletTarget.get();
  if (skillValue > static_cast<float>(roll) && EnemyAlive(target) && Obstacle) {
    // Obstacles of both sides are kept in the player board's effect container (placed at the target's
    // world position, so they block the right lane); the target's own lane serves when there is no
    // player board.
    HeroesManager* keeper = BoardOf(true);
    if (!keeper) keeper = target->heroesManager;
    GameObject* pool = keeper ? keeper->FXPool.get() : nullptr;
    if (pool) {
      // Turns the obstacle a quarter turn for each path index: 1 gives 0 degrees, 2 gives 90 and 3
      // gives 180.
      const float degrees = static_cast<float>(target->idxMovePaths - 1) * 90.0f;
      if (GameObject* o = World::Instantiate(Obstacle, target->Position(), pool)) {
        o->transform.SetRotation(degrees);
        // Must be written before SetActive, since ObstacleDestoryer::OnEnable reads lifetime to
        // schedule the removal. The obstacle stands 2 seconds at hero level 11 and 1 second
        // otherwise.
        if (auto* d = o->GetComponent<ObstacleDestoryer>()) d->lifetime = heroLv == 11 ? 2.0f : 1.0f;
        o->SetActive(true);
      }
    }
  }
  if (!BeginContact()) return;
  if (Enemy* e = EnemyOf(other)) {
    e->TakeDamage(dmg, false);
    SpawnBreakFX();
  }
  Remove();
}

void GrizzlyBullet::OnContact(Collider2D*) {
  if (!BeginContact()) return;
  const float full = dmg;
  // The target takes full damage and the others half, so a dmg of 40 deals 40 and 20. The wound
  // goes on both alike.
  ExplodeAround(*this, skillValue, [full](Enemy* e, bool isTarget) {
    e->TakeDamage(isTarget ? full : full * 0.5f, false);
    e->AddStatus(EnemyStatusType::wounded, 2);
  });
  SpawnBreakFX();
  Remove();
}

void SkillFXBullet::OnCloned(const CloneMap& map) {
  Bullet::OnCloned(map);
  map.Remap(BulletSkillFX);
}

void JusticeBullet::OnContact(Collider2D* other) {
  if (!BeginContact()) return;
  if (Enemy* e = EnemyOf(other)) {
    e->TakeDamage(dmg, false);
    SpawnBreakFX();
    // Rolled after the damage, so an enemy this hit has killed gets no judgement.
    if (skillValue > static_cast<float>(SkillRoll()) && !e->bDead) {
      if (GameObject* judge = PrepareFXUnder(BulletSkillFX, e->gameObject())) {
        // The side is set while the effect is still being prepared, before SetActive lets it
        // start.
        if (auto* a = judge->GetComponent<FXaudioPlayer>()) a->bPlayerFX = bPlayerBullet;
        judge->SetActive(true);
      }
    }
  }
  Remove();
}

void LordBullet::OnContact(Collider2D* other) {
  if (!BeginContact()) return;
  if (Enemy* e = EnemyOf(other)) {
    if (e->type == EnemyType::common) {
      // Placed under the projectile's parent, not the projectile, because the projectile is
      // removed at the end of this contact.
      CreateFXAt(BulletSkillFX, gameObject()->transform.position(), gameObject()->parent());
      // skillValue is a percentage on top of the damage: dmg 50 with skillValue 20 gives 50 * 1.2
      // = 60.
      e->TakeDamage(dmg * (skillValue * 0.01f + 1), true);
    } else {
      e->TakeDamage(dmg, false);
    }
    SpawnBreakFX();
  }
  Remove();
}

void RiflemanBullet::OnContact(Collider2D* other) {
  if (!BeginContact()) return;
  if (Enemy* e = EnemyOf(other)) {
    // The stun is read at contact, not at firing, so an enemy that recovers while the shot is in
    // flight takes plain dmg.
    if (e->bStunned)
      e->TakeDamage(dmg * (skillValue * 0.01f + 1), true);
    else
      e->TakeDamage(dmg, false);
    SpawnBreakFX();
  }
  Remove();
}

void VigilanteBullet::OnContact(Collider2D* other) {
  if (!BeginContact()) return;
  if (Enemy* e = EnemyOf(other)) {
    if (skillValue > 0)
      e->TakeDamage(dmg * (skillValue * 0.01f + 1), true);
    else
      e->TakeDamage(dmg, false);
    SpawnBreakFX();
  }
  Remove();
}

// ---- skill objects ----

void JusticeJudge::OnEnable() {
  StartTask(Judge());
}

Task JusticeJudge::Judge() {
  co_await WaitForSeconds(time);
  if (auto* a = GetComponent<Animator>()) a->SetTrigger("InstantKill");
  co_await WaitForSeconds(0.25f);
  // Looked up only after both waits, 0.75 s in all with the default time. An enemy that died
  // meanwhile is left alone, and the judgement object is removed either way.
  if (Enemy* e = EnemyAbove(*this)) e->Death(true);
  World::Destroy(gameObject());
}

void PatrolSpotCheck::OnEnable() {
  StartTask(Check());
}

Task PatrolSpotCheck::Check() {
  co_await WaitForSeconds(0.75f);
  if (Enemy* e = EnemyAbove(*this)) {
    e->transform().SetPosition(e->MovePaths[0]);
    // Position and index both go back to the start before GoToNextPath sends the enemy on, so that
    // it sets out from the first point.
    e->idxMovePaths = 0;
    e->GoToNextPath();
  }
  // The second wait only keeps the effect object in place, 1.5 s in all; the enemy is already
  // walking again.
  co_await WaitForSeconds(0.75f);
  World::Destroy(gameObject());
}

void ObstacleDestoryer::OnEnable() {
  colOBJs.clear();
  World::Destroy(gameObject(), lifetime);
}

void ObstacleDestoryer::OnTriggerEnter(Collider2D* other) {
  if (!other) return;
  // Whatever enters is recorded, enemy or not, and an exit does not take it off the list.
  // OnDestroy sorts out the enemies.
  colOBJs.emplace_back(other->gameObject());
  if (Enemy* e = EnemyIn(other)) e->bMove = false;
}

void ObstacleDestoryer::OnTriggerExit(Collider2D* other) {
  if (Enemy* e = EnemyIn(other)) e->bMove = true;
}

// Frees the enemies still inside when the area goes, without relying on an exit event for them;
// otherwise they could stay halted with bMove false. References whose object is gone are skipped.
void ObstacleDestoryer::OnDestroy() {
  for (const Ref<GameObject>& o : colOBJs)
    if (GameObject* g = o.get())
      if (auto* e = g->GetComponent<Enemy>()) e->bMove = true;
  colOBJs.clear();
}

}  // namespace qv
