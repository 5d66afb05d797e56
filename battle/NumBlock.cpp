#include "battle/NumBlock.h"

#include <bit>
#include <cmath>
#include <string>

#include "battle/BattleHooks.h"
#include "battle/HeroesManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace qv {
namespace {

Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
  Vector3 d = to - from;
  float m = d.Magnitude();
  if (m <= maxStep || m < 1e-6f) return to;
  return from + d * (maxStep / m);
}

// log2 of a block number, truncated; numbers below 1 (only a skill could set them) count as 0.
int Log2(int n) {
  return n > 0 ? std::bit_width(static_cast<unsigned>(n)) - 1 : 0;
}

void ShowAttached(const GameObject* fx, GameObject* on) {
  if (!fx || !on) return;
  if (GameObject* o = World::Instantiate(fx, on)) o->SetActive(true);
}

}  // namespace

void NumBlock::Awake() {
  // The number of a new block: 4 with the side's synergy chance, else 2, times the template's ratio.
  GameObject* pool = gameObject()->parent();
  BoardSynergy syn = BattleHooks::Synergy();
  int chance = (pool && pool->CompareTag(kMyBlockPoolTag)) ? syn.doubleBlock : syn.opDoubleBlock;
  blockNumber = Random::Range(0, 100) < chance ? 4 : 2;
  blockNumber *= blockNumberRatio;
  ShowNumber();
  SetColor();
}

void NumBlock::FixedUpdate() {
  // Only the block that stays runs the merge; the one travelling onto it keeps its flag until it is
  // removed.
  if (isCombine && receivingMerge_) {
    if (NumBlock* other = combinedBlock.get()) {
      if (!isMove && !other->isMove) {
        Combine();
        isMove = false;
      }
    } else {
      // The partner vanished before arriving (a skill removed it): nothing is left to merge with, and
      // keeping the flag would bar this block from every later merge.
      isCombine = false;
      receivingMerge_ = false;
    }
  }
  if (isMove) {
    Vector3 pos = transform().position();
    Vector3 next = MoveTowards(pos, targetPos, moveSpeed * Time::deltaTime());
    transform().SetPosition(next);
    if (next == targetPos) MoveEnd();
  }
}

void NumBlock::Move(Vector3 destination) {
  isMove = true;
  targetPos = destination;
}

void NumBlock::MoveEnd() {
  isMove = false;
  targetPos = {-1, -1, -1};
}

void NumBlock::CombineBlock(NumBlock* block) {
  combinedBlock = block;
  if (block) block->isCombine = true;
  isCombine = true;
  receivingMerge_ = block != nullptr;
}

void NumBlock::Combine() {
  NumBlock* other = combinedBlock.get();
  if (other) {
    BoardHero* theirs = other->Hero.get();
    if (!Hero && theirs && !theirs->bDead) {
      // A copy of the live hero, not a fresh one from the template: it keeps the record the absorbed
      // hero fought with (the opponent's levels) and then sets itself up again as a placed hero.
      if (GameObject* copy = World::Instantiate(theirs->gameObject(), heroSlot ? heroSlot : gameObject()))
        Hero = copy->GetComponent<BoardHero>();
    }
    // Removed with its hero, without death or destruction effects.
    other->combinedBlock.reset();
    World::Destroy(other->gameObject());
  }
  combinedBlock.reset();
  receivingMerge_ = false;
  blockNumber = DoubledBlockNumber(blockNumber);
  if (BoardHero* h = Hero.get()) h->UpdateHero(blockNumber);
  if (bPlayer) ShowAttached(CombineFX, gameObject());
  if (Animator* a = Anim()) a->SetTrigger("Combine");
  isCombine = false;
  ShowNumber();
  SetColor();
  Check2048();
}

void NumBlock::SetNumber(int n) {
  blockNumber = n;
  ShowNumber();
  SetColor();
  if (BoardHero* h = Hero.get()) h->SetDamage(static_cast<float>(n));
  if (Animator* a = Anim()) a->SetTrigger("Combine");
  Check2048();
}

void NumBlock::SetNumberQuiet(int n) {
  blockNumber = n;
  ShowNumber();
  SetColor();
}

void NumBlock::SetBoardIdx(int x, int y) {
  indexX = x;
  indexY = y;
  if (BoardHero* h = Hero.get()) h->SetBoardIndex(x, y);
}

void NumBlock::SetColor() {
  int k = Log2(blockNumber);
  if (!blockColors.empty()) curColor = blockColors[static_cast<std::size_t>(k) % blockColors.size()];
  if (BoardText* t = numberText.get()) t->color = k > 2 ? textColors[1] : textColors[0];
}

void NumBlock::Check2048() {
  if (blockNumber < 2048) return;
  if (HeroesManager* player = HeroesManager::Instance()) ShowAttached(player->Reach2048FX, gameObject());
  BattleHooks::EndGame(bPlayer);
}

void NumBlock::Destroy() {
  if (BoardHero* h = Hero.get()) h->Death();
  HeroesManager* player = HeroesManager::Instance();
  GameObject* fxPool = player && player->FXPool ? player->FXPool.get() : nullptr;
  if (!fxPool && board) fxPool = board->FXPool.get();
  if (BlockDestroyFX && fxPool)
    if (GameObject* fx = World::Instantiate(BlockDestroyFX, transform().position(), fxPool))
      fx->SetActive(true);
  World::Destroy(gameObject());
}

void NumBlock::OnDestroy() {
  // A partner still travelling onto this block belongs to it: without this it would stay on the screen,
  // hero and all, after a sacrifice or the battle end removed this block mid-merge.
  if (NumBlock* other = combinedBlock.get()) {
    other->combinedBlock.reset();
    World::Destroy(other->gameObject());
  }
}

void NumBlock::OnCloned(const CloneMap& map) {
  map.Remap(numberText);
  heroSlot = map.Map(heroSlot);
  map.Remap(Hero);
}

void NumBlock::ShowNumber() {
  if (BoardText* t = numberText.get()) t->text = std::to_string(blockNumber);
}

}  // namespace qv
