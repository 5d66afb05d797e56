#pragma once
// How the pieces of one side find each other: its board, its base, its spawner and its root.
//
//   BoardOf(bPlayer)        the player's board (HeroesManager::Instance) or the opponent's
//   BaseOf(board)           the base health on the board's object
//   SpawnerOf(board)        the wave spawner carried by the board's EnemyManager
//   SideRoot(board)         the root object of the board's side (the topmost ancestor of its object)
//   SideLocal(board, p)     world point p relative to that root
//
// Each side's board, lane, base and heroes sit under one root with the same local layout
// (battle/BattleLayout.h); rules that speak of positions use SideLocal. All answers may be nullptr while
// a battle is being set up or torn down; callers skip what is missing. Main thread only.
#include "platform/engine/GameObject.h"

namespace qv {

class HeroesManager;
class HealthSystem;
class EnemySpawner;

HeroesManager* BoardOf(bool bPlayer);
HealthSystem* BaseOf(const HeroesManager* board);
EnemySpawner* SpawnerOf(const HeroesManager* board);
GameObject* SideRoot(const HeroesManager* board);
Vector3 SideLocal(const HeroesManager* board, Vector3 world);

// The nearest component of type T on `obj` or one of its ancestors.
template <class T>
T* FindInParents(const GameObject* obj) {
  for (const GameObject* g = obj; g; g = g->parent())
    if (T* c = g->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace qv
