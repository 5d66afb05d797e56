#pragma once
// Builds the fighting half of a battle side onto a board side made by BuildSideSkeleton/BuildBoardSide
// (battle/BoardBuilder.h): the lane's spawner, the base (health on the board object, collision body at the
// path's last corner), and plain templates for enemies, projectiles and effects. The battle scenes, the
// simulator, the tests and the benchmarks build lanes this way; a scene with its own art replaces the
// templates' pictures, not their make-up.
//
//   BoardSide me = BuildBoardSide({.bPlayer = true, .activate = false});
//   BoardSide op = BuildBoardSide<OpHeroesManager, OpBoardController>({.bPlayer = false, .activate = false});
//   Lane myLane = BuildLane(me, {.bPlayer = true});
//   Lane opLane = BuildLane(op, {.bPlayer = false});
//   LinkLanes(myLane, opLane);                     // partner spawners and the boards that own the bosses
//   me.root->SetActive(true); op.root->SetActive(true);
//
// Physics: enemies are triggers on the layer "Enemy", projectiles triggers on "Bullet", the base body a
// solid box on "Base" just past the last corner, so an enemy touches it only once it has walked the whole
// path (past anything a hero puts in front of the base). Enemies ignore enemies, projectiles ignore
// projectiles and the base (ConfigureCombatLayers; idempotent, called by BuildLane).
//
// Templates live under the side's inactive "Templates" object and are inactive themselves. Every enemy
// template has: the Enemy (or NamedEnemy) component, a trigger circle of radius kEnemyRadius, a "Body"
// child with a SpriteView, an "HP" child with a BoardText, and the effect templates below.
#include "battle/BoardBuilder.h"
#include "heroes/GameEnums.h"
#include "platform/engine/GameObject.h"

namespace qv {

class EnemySpawner;
class HealthSystem;
class PlayerBase;
class Enemy;

inline constexpr const char* kBulletLayer = "Bullet";
inline constexpr const char* kBaseLayer = "Base";
inline constexpr float kEnemyRadius = 0.5f;
inline constexpr float kBulletRadius = 0.2f;

struct LaneOptions {
  bool bPlayer = true;
  int baseHPMax = 2000;
  int specialRate = 0;
  // Walking speed of the enemy templates; < 0: the balance setting EnemySpeed.
  float enemySpeed = -1;
};

struct Lane {
  EnemySpawner* spawner = nullptr;
  HealthSystem* base = nullptr;
  PlayerBase* baseBody = nullptr;
  GameObject* commonEnemy = nullptr;
  GameObject* bossEnemy = nullptr;
  GameObject* namedEnemy = nullptr;
  GameObject* specialEnemy = nullptr;
  GameObject* bullet = nullptr;     // plain projectile for the side's heroes
  GameObject* breakFX = nullptr;
  GameObject* criticalFX = nullptr;  // damage number: BoardText + FXaudioPlayer
  GameObject* restoreOrb = nullptr;
  GameObject* templates = nullptr;   // the side's inactive template parent
};

void ConfigureCombatLayers();

Lane BuildLane(BoardSide& side, const LaneOptions& options);
// Partners the two lanes: each spawner knows the other and the other side's board (its named bosses'
// owner).
void LinkLanes(Lane& a, Lane& b);

// An inactive effect template: removes itself after `lifetime` s; with `sound`, an FXaudioPlayer.
GameObject* MakeEffectTemplate(GameObject* parent, const std::string& name, float lifetime, bool sound = false);
// An inactive enemy template of `type` (NamedEnemy when `named`).
GameObject* MakeEnemyTemplate(GameObject* parent, const std::string& name, EnemyType type, bool named,
                              float speed, const Lane& effects);
// An inactive plain projectile template on the layer "Bullet".
GameObject* MakeBulletTemplate(GameObject* parent, const GameObject* breakFX);

}  // namespace qv
