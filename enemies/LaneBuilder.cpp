/*
 * Assembles a lane out of inactive templates, a base and a spawner, and hands back pointers to
 * them in a Lane. BuildLane works in dependency order: collision rules, shared effects, the enemy
 * and bullet templates that point at those effects, then the base and the spawner that uses the
 * enemies. LinkLanes comes last, once both lanes exist, because each spawner needs the other
 * side's objects.
 */
#include "enemies/LaneBuilder.h"

#include "battle/BattleHooks.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HealthSystem.h"
#include "enemies/NamedEnemy.h"
#include "enemies/RestoreOP.h"
#include "heroes/Bullet.h"
#include "heroes/CombatViews.h"
#include "heroes/FXaudioPlayer.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"

namespace qv {

namespace {

// Templates are switched off before components are added to them; the copies made from them are
// what gets activated.
GameObject* Inactive(GameObject* parent, const std::string& name) {
  GameObject* g = World::Create(name, parent);
  g->SetActive(false);
  return g;
}

}  // namespace

// The pairs enemy with bullet and enemy with base are left alone: the second is the contact
// through which PlayerBase takes damage.
void ConfigureCombatLayers() {
  const int enemy = Physics2D::NameToLayer(kEnemyLayer);
  const int bullet = Physics2D::NameToLayer(kBulletLayer);
  const int base = Physics2D::NameToLayer(kBaseLayer);
  Physics2D::IgnoreLayerCollision(enemy, enemy);
  Physics2D::IgnoreLayerCollision(bullet, bullet);
  Physics2D::IgnoreLayerCollision(bullet, base);
  Physics2D::IgnoreLayerCollision(base, base);
}

GameObject* MakeEffectTemplate(GameObject* parent, const std::string& name, float lifetime, bool sound) {
  GameObject* fx = Inactive(parent, name);
  fx->AddComponent<FXdestroyer>()->lifetime = lifetime;
  // The effect's name doubles as its sound name, so renaming a template with sound also changes
  // which sound it asks for.
  if (sound) fx->AddComponent<FXaudioPlayer>()->sound = name;
  return fx;
}

// The lane passed as fx must already hold templates, criticalFX and restoreOrb, since their
// pointers are copied here; a value filled in later would not reach this enemy.
GameObject* MakeEnemyTemplate(GameObject* parent, const std::string& name, EnemyType type, bool named,
                              float speed, const Lane& fx) {
  GameObject* obj = Inactive(parent, name);
  obj->layer = Physics2D::NameToLayer(kEnemyLayer);
  Enemy* e = named ? obj->AddComponent<NamedEnemy>() : obj->AddComponent<Enemy>();
  auto* col = obj->AddComponent<CircleCollider2D>();
  col->radius = kEnemyRadius;
  col->isTrigger = true;
  e->type = type;
  e->speed = speed;
  e->enemyBodyTrans = World::Create("Body", obj);
  e->enemyImage = e->enemyBodyTrans->AddComponent<SpriteView>();
  e->enemyImage->sprite = name;
  e->hpText = World::Create("HP", obj)->AddComponent<BoardText>();

  GameObject* t = fx.templates;
  // The critical effect is shared by all enemy templates of the lane, while the four below are
  // made per enemy, with names such as "BossDeathFX".
  e->CriticalFX = fx.criticalFX;
  e->DeathFX = MakeEffectTemplate(t, name + "DeathFX", 1.0f);
  e->WoundedFX = MakeEffectTemplate(t, name + "WoundedFX", 5.0f);
  e->StunnedFX = MakeEffectTemplate(t, name + "StunnedFX", 60.0f);
  e->KnockbackFX = MakeEffectTemplate(t, name + "KnockbackFX", 1.0f);
  if (auto* n = dynamic_cast<NamedEnemy*>(e)) {
    n->RestoreFX = fx.restoreOrb;
    n->FrozenFX = MakeEffectTemplate(t, "FrozenFX", 1.0f);
    // Effects made with Inactive carry no FXdestroyer and so no lifetime of their own.
    // FrozenEnable destroys its copy of this one after kFrozenSeconds.
    n->FrozenTargetFX = Inactive(t, "FrozenTargetFX");
    n->IronFX = Inactive(t, "IronFX");
    n->CriticFX = Inactive(t, "CriticFX");
    n->PoortFX = MakeEffectTemplate(t, "PoortFX", 1.0f);
    n->PrideFX = Inactive(t, "PrideFX");
    n->SilenceFX = Inactive(t, "SilenceFX");
    n->WealthFX = Inactive(t, "WealthFX");
    n->AccelerationFX = Inactive(t, "AccelerationFX");
    n->DuplicityFX_Lead = Inactive(t, "DuplicityFX_Lead");
    n->DuplicityFX = Inactive(t, "DuplicityFX");
  }
  return obj;
}

GameObject* MakeBulletTemplate(GameObject* parent, const GameObject* breakFX) {
  GameObject* obj = Inactive(parent, "Bullet");
  obj->layer = Physics2D::NameToLayer(kBulletLayer);
  auto* b = obj->AddComponent<Bullet>();
  b->BreakFX = breakFX;
  auto* col = obj->AddComponent<CircleCollider2D>();
  col->radius = kBulletRadius;
  col->isTrigger = true;
  obj->AddComponent<SpriteView>()->sprite = "Bullet";
  return obj;
}

Lane BuildLane(BoardSide& side, const LaneOptions& o) {
  ConfigureCombatLayers();
  Lane lane;
  lane.templates = side.templates;
  GameObject* t = side.templates;
  // Only a negative option falls back to the balance setting; 0 is kept as a real speed.
  const float speed = o.enemySpeed >= 0 ? o.enemySpeed : static_cast<float>(BattleHooks::Balance().EnemySpeed);

  // These shared effects must exist before the MakeEnemyTemplate and MakeBulletTemplate calls
  // below, which store their pointers.
  lane.breakFX = MakeEffectTemplate(t, "BreakFX", 0.5f, true);
  lane.criticalFX = MakeEffectTemplate(t, "CriticalFX", 0.8f, true);
  lane.criticalFX->AddComponent<BoardText>();
  lane.restoreOrb = Inactive(t, "RestoreOrb");
  lane.restoreOrb->AddComponent<RestoreOP>();

  lane.commonEnemy = MakeEnemyTemplate(t, "Enemy", EnemyType::common, false, speed, lane);
  lane.specialEnemy = MakeEnemyTemplate(t, "Special", EnemyType::special, false, speed, lane);
  lane.bossEnemy = MakeEnemyTemplate(t, "Boss", EnemyType::boss, false, speed, lane);
  // The named boss has the same type as the plain boss; only the component differs.
  lane.namedEnemy = MakeEnemyTemplate(t, "Named", EnemyType::boss, true, speed, lane);
  lane.bullet = MakeBulletTemplate(t, lane.breakFX);

  // The base: health on the board object, the body just past the last corner of the path.
  lane.base = side.managerObject->AddComponent<HealthSystem>();
  // HealthSystem::OnEnable picks the synergy by bPlayer and scales baseHPMax once, so both must be
  // set before the side is activated. A later change of the maximum would stay unscaled.
  lane.base->bPlayer = o.bPlayer;
  lane.base->baseHPMax = o.baseHPMax;
  // A "Base" object already under the root is reused, which keeps its position; otherwise an empty
  // one is created.
  GameObject* baseObj = side.root->Find("Base");
  if (!baseObj) baseObj = World::Create("Base", side.root);
  lane.base->BaseTrans = baseObj;
  GameObject* hpLabel = World::Create("BaseHP", baseObj);
  lane.base->baseHPText = hpLabel->AddComponent<BoardText>();
  lane.base->alertAnim = baseObj->AddComponent<Animator>();
  lane.base->HealFX = MakeEffectTemplate(t, "HealFX", 1.0f);
  GameObject* body = World::Create("BaseBody", baseObj);
  body->layer = Physics2D::NameToLayer(kBaseLayer);
  auto* box = body->AddComponent<BoxCollider2D>();
  box->size = {3.0f, 1.0f};
  // The offset is the centre of the box, so in the body's own space it spans x from -1.5 to 1.5
  // and y from -1.25 to -0.25.
  box->offset = {0.0f, -0.75f};
  lane.baseBody = body->AddComponent<PlayerBase>();
  // Without this reference PlayerBase::Touch returns early and enemies pass the base without
  // effect.
  lane.baseBody->hpSystem = Ref<HealthSystem>(lane.base);

  // The spawner.
  lane.spawner = side.enemyManager->AddComponent<EnemySpawner>();
  EnemySpawner* s = lane.spawner;
  // The spawner gets the same side flag as the base; the two have to agree for the lane to belong
  // to one side.
  s->bPlayer = o.bPlayer;
  s->EnemyPool = side.enemyPool;
  s->EnemyPrefab = lane.commonEnemy;
  s->Boss = lane.bossEnemy;
  s->Named = lane.namedEnemy;
  s->Special = lane.specialEnemy;
  s->specialRate = o.specialRate;
  s->spawnPos = side.root->Find("SpawnPoint");
  GameObject* waveLabel = World::Create("WaveLabel", side.enemyManager);
  s->WaveUI = waveLabel->AddComponent<BoardText>();
  s->FinisherText = World::Create("FinisherText", side.enemyManager);
  s->FinisherText->SetActive(false);
  return lane;
}

// If either spawner is missing, neither lane is changed, so a link is made in both directions or
// not at all.
void LinkLanes(Lane& a, Lane& b) {
  if (!a.spawner || !b.spawner) return;
  a.spawner->opEnemySpawner = b.spawner;
  b.spawner->opEnemySpawner = a.spawner;
  // The board is reached through the base because BuildLane puts the HealthSystem on the board's
  // own object. A missing base gives a null board.
  a.spawner->opHeroesManager = b.base ? b.base->GetComponent<HeroesManager>() : nullptr;
  b.spawner->opHeroesManager = a.base ? a.base->GetComponent<HeroesManager>() : nullptr;
}

}  // namespace qv
