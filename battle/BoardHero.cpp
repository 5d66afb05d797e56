/*
 * Removes a hero from the board and finds its block by climbing the parent chain.
 */
#include "battle/BoardHero.h"

#include "battle/NumBlock.h"
#include "platform/engine/World.h"

namespace qv {

void BoardHero::Death() {
  if (bDead) return;
  bDead = true;
  // A block that already refers to another hero keeps that reference.
  if (NumBlock* block = FindBlock(); block && block->Hero.get() == this) block->Hero.reset();
  StopAllTasks();
  World::Destroy(gameObject());
}

NumBlock* BoardHero::FindBlock() const {
  for (GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
    if (auto* b = g->GetComponent<NumBlock>()) return b;
  return nullptr;
}

}  // namespace qv
