/*
 * Finds the parts of a side by starting from its board and following components and parents,
 * passing a missing board on as nullptr so that calls can be chained.
 */
#include "enemies/Lane.h"

#include "battle/HeroesManager.h"
#include "enemies/EnemySpawner.h"
#include "battle/OpHeroesManager.h"
#include "enemies/HealthSystem.h"

namespace qv {

HeroesManager* BoardOf(bool bPlayer) {
  if (bPlayer) return HeroesManager::Instance();
  return OpHeroesManager::Instance();
}

HealthSystem* BaseOf(const HeroesManager* board) {
  return board ? board->GetComponent<HealthSystem>() : nullptr;
}

EnemySpawner* SpawnerOf(const HeroesManager* board) {
  if (!board || !board->EnemyManager) return nullptr;
  return board->EnemyManager->GetComponent<EnemySpawner>();
}

// A board object without a parent is its own root.
GameObject* SideRoot(const HeroesManager* board) {
  if (!board) return nullptr;
  GameObject* g = board->gameObject();
  while (g && g->parent()) g = g->parent();
  return g;
}

// Without a root the point comes back unchanged, still in world space.
Vector3 SideLocal(const HeroesManager* board, Vector3 world) {
  GameObject* root = SideRoot(board);
  return root ? root->transform.InverseTransformPoint(world) : world;
}

}  // namespace qv
