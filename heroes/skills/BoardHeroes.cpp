// Heroes that work on the numbers and blocks of the boards.
#include "heroes/skills/BoardHeroes.h"

#include <algorithm>
#include <string>

#include "battle/BoardController.h"
#include "battle/HeroesManager.h"
#include "battle/NumBlock.h"
#include "enemies/CombatMath.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "enemies/Lane.h"
#include "heroes/FXaudioPlayer.h"
#include "heroes/skills/SkillKit.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

// One enemy of `tmpl` in the spawner's lane, belonging to the lane's current wave. (The spawner's own
// template spawn leaves the wave for the enemy to find, which it cannot do from the lane's container.)
Enemy* SpawnIntoCurrentWave(EnemySpawner* spawner, const GameObject* tmpl) {
  // Returns null when the spawner, the template or the lane's container is missing, and callers
  // must then not count an extra enemy.
  if (!spawner || !tmpl || !spawner->EnemyPool) return nullptr;
  // Without a spawn point the spawner's own position serves.
  const Vector3 at =
      spawner->spawnPos ? spawner->spawnPos->transform.position() : spawner->transform().position();
  GameObject* obj = World::Instantiate(tmpl, at, spawner->EnemyPool);
  Enemy* e = obj ? obj->GetComponent<Enemy>() : nullptr;
  if (!e) {
    Log::Error("Conqueror: enemy template '", tmpl->name, "' carries no enemy");
    // The half-made object is removed at once, so nothing without an Enemy stays in the lane's
    // container.
    if (obj) World::DestroyImmediate(obj);
    return nullptr;
  }
  // Wave and side are written before SetActive, so the enemy already has them when it starts.
  e->wave = spawner->wave;
  e->bPlayerEnemy = spawner->bPlayer;
  obj->SetActive(true);
  return e;
}

// The first match in the order of BlocksOf wins; null when no block shows the number.
NumBlock* FirstBlockShowing(const HeroesManager* board, int number) {
  for (NumBlock* b : BlocksOf(board))
    if (b->BlockNumber() == number) return b;
  return nullptr;
}

}  // namespace

// ---- Architect ----

void Architect::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

void Architect::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill() || !heroesManager) return;
  // One roll decides for the whole skill: at level 11 either both blocks are tried or neither. A
  // skillRate of 30 passes on a roll of 29 and fails on 30.
  const int roll = SkillRoll();
  const int count = (heroData && heroData->level == 11) ? 2 : 1;
  if (!(skillRate > static_cast<float>(roll))) return;
  for (int i = 0; i < count; ++i) {
    CreateFXUnder(SkillFX, gameObject());
    PlaySkillSound(*this, SkillAudioFX);
    const Vector2 cell = heroesManager->SpawnEmptyBlock();
    if (cell.x < 0) continue;  // the board is full
    if (NumBlock* b = heroesManager->BlockAt(static_cast<int>(cell.x), static_cast<int>(cell.y)))
      CreateFXUnder(SkillTargetFX, b->gameObject());
  }
}

// ---- Diplomat ----

void Diplomat::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

void Diplomat::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill()) return;
  // Each try rolls for itself, and Negotiate searches the boards afresh, so a second success looks
  // for another pair after the first exchange.
  const int tries = nPromoted == 3 ? 2 : 1;
  for (int i = 0; i < tries; ++i)
    if (Succeeds(skillRate)) Negotiate();
}

// Exchanges a 4 of the opponent for a 2 of the own board. Both blocks are found before either is
// changed, and if one is missing nothing happens, not even the effects.
void Diplomat::Negotiate() {
  if (!opHeroesManager) return;
  NumBlock* theirs = FirstBlockShowing(opHeroesManager, 4);
  NumBlock* mine = FirstBlockShowing(heroesManager, 2);
  if (!theirs || !mine) return;
  CreateFXUnder(SkillFX, gameObject());
  PlaySkillSound(*this, SkillAudioFX);
  CreateFXUnder(SkillTargetFX, theirs->gameObject());
  CreateFXUnder(SkillTargetFX, mine->gameObject());
  theirs->SetNumber(2);
  mine->SetNumber(4);
}

// ---- Pioneer ----

void Pioneer::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill() || !heroesManager || !numBlock) return;
  const int roll = SkillRoll();
  const int x = numBlock->indexX, y = numBlock->indexY;
  // The clamp keeps the shift count valid and, with the 64-bit type below, the product from
  // overflowing.
  const int shift = std::clamp(TruncToInt(skillValue), 0, 20);
  // Doubles the highest other number once per point of skillValue: a highest of 16 with skillValue
  // 1 gives 32, with 2 gives 64.
  const long long target = static_cast<long long>(heroesManager->FindHighestExceptSelf(x, y)) << shift;
  // The number can only go up: a block already at or above the target is left as it is, and then
  // no other hero is lost.
  if (!(skillRate > static_cast<float>(roll)) || !(numBlock->BlockNumber() < target)) return;
  // Capped at 2 to the 30th, the largest power of two that fits a 32-bit int.
  numBlock->SetNumber(static_cast<int>(std::min<long long>(target, 1 << 30)));
  CreateFXUnder(SkillFX, gameObject());
  PlaySkillSound(*this, SkillAudioFX);
  // The price of the jump: the hero on the highest other block dies. The own cell is excluded, so
  // the Pioneer cannot pick itself.
  if (Hero* h = HeroOn(heroesManager->FindHighestBlockExceptSelf(x, y))) h->Death();
}

// ---- Revolutionary ----

void Revolutionary::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

void Revolutionary::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  // Fires once the number has reached skillValue: with 64, a 32 does nothing and a 64 sets it off.
  // There is no roll.
  if (!UseSkill() || !(skillValue <= static_cast<float>(newNumber))) return;
  CreateFXUnder(SkillFX, gameObject());
  PlaySkillSound(*this, SkillAudioFX);
  for (NumBlock* b : BlocksOf(heroesManager)) {
    b->RaiseNumber();
    CreateFXUnder(SkillTargetFX, b->gameObject());
  }
  disappear_ = StartTask(Disappear());
}

Task Revolutionary::Disappear() {
  // The hero stays one more second after raising the blocks, then dies.
  co_await WaitForSeconds(1.0f);
  Death();
}

// ---- Spokesman ----

void Spokesman::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

void Spokesman::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill()) return;
  const int limit = TruncToInt(skillValue);
  int count = 0;
  for (NumBlock* b : BlocksOf(heroesManager)) {
    Hero* h = HeroOn(b);
    // Only blocks showing 2 that carry another hero qualify; the Spokesman's own block is passed
    // over.
    if (!h || h == this || b->BlockNumber() != 2) continue;
    // Each candidate gets its own roll, and a failed one does not use up the limit.
    if (!Succeeds(skillRate)) continue;
    b->RaiseNumber();
    CreateFXUnder(SkillTargetFX, b->gameObject());
    // The hero's own effect and sound come with the first success only, however many blocks are
    // raised.
    if (count == 0) {
      CreateFXUnder(SkillFX, gameObject());
      PlaySkillSound(*this, SkillAudioFX);
    }
    ++count;
    if (count == limit) break;  // a limit of 0 never stops the walk
  }
}

// ---- Statesman ----

void Statesman::UpdateHero(int newNumber) {
  // Tested before the base update and without asking UseSkill, so the change also happens while
  // skills are off.
  if (skillValue <= static_cast<float>(newNumber)) {
    PlaySkillSound(*this, SkillAudioFX);
    BecomeLegend();
  }
  Hero::UpdateHero(newNumber);
}

void Statesman::BecomeLegend() {
  // A dead Statesman or one without a block has no place to hand over.
  if (bDead || !numBlock) return;
  const HeroesListData* catalogue = SkillHooks::Catalogue();
  const HeroData* legend = catalogue ? catalogue->At(SkillHooks::PickLegend()) : nullptr;
  if (!legend) {
    Log::Error("Statesman: no legendary record to become; it stays as it is");
    return;
  }
  // A copy of the record is levelled, not the catalogue's entry, which would otherwise change for
  // its other users. The legend takes over the Statesman's level, or 1 when there is no hero data.
  auto record = std::make_shared<HeroData>();
  record->CopyFrom(*legend);
  record->SetLevel(heroData ? heroData->level : 1);
  skillData = record;
  // The block is kept in a local and emptied before the legend is placed on it. The Statesman dies
  // only after that has worked, so a failure can still put it back.
  NumBlock* block = numBlock;
  block->Hero.reset();
  if (!PlaceHeroWithData(block, skillData, gameObject()->parent())) {
    block->Hero = Ref<BoardHero>(this);  // no legend could be made: the Statesman stays
    return;
  }
  Death();
}

// ---- Controller ----

void Controller::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX_H);
  map.Remap(SkillTargetFX_VH);
}

void Controller::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill()) return;
  PlaySkillSound(*this, SkillAudioFX);
  CreateFXUnder(SkillFX, gameObject());
  if (!opHeroesManager) return;
  // One line up to level 10, two above it; missing hero data also counts as two. The choice of
  // effect below follows the same number.
  const int lines = (heroData && heroData->level <= 10) ? 1 : 2;
  if (auto* control = opHeroesManager->GetComponent<BoardController>())
    control->ControlOPBoard(lines, skillValue);
  if (GameObject* fx =
          PrepareFXUnder(lines == 1 ? SkillTargetFX_H : SkillTargetFX_VH, opHeroesManager->gameObject())) {
    // The effect gets the same skillValue that was passed to ControlOPBoard, and gets it before
    // SetActive.
    if (auto* d = fx->GetComponent<FXdestroyer>()) d->lifetime = skillValue;
    fx->SetActive(true);
  }
}

// ---- Spy ----

void Spy::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

void Spy::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill()) return;
  StopAllblocks();
}

void Spy::StopAllblocks() {
  if (SkillFX) {
    SwitchOnFX(SkillFX);
    PlaySkillSound(*this, SkillAudioFX);
  }
  for (Hero* h : HeroesOf(opHeroesManager)) {
    GameObject* fx = PrepareFXUnder(SkillTargetFX, h->gameObject());
    if (!fx) continue;
    // Must be set before activation: SpyDisruption::OnEnable starts the task that waits for this
    // many seconds.
    if (auto* d = fx->GetComponent<SpyDisruption>()) d->skillValue = skillValue;
    fx->SetActive(true);
  }
}

void SpyDisruption::OnEnable() {
  StartTask(Disrupt());
}

Task SpyDisruption::Disrupt() {
  GameObject* parent = gameObject()->parent();
  // Held as a Ref because the hero may be gone when the wait ends; it is then simply not restored.
  Ref<Hero> hero = parent ? FindInParents<Hero>(parent) : nullptr;
  // A ratio of 0 stops the timer in cycles that scale by attackRatio, such as the Carpenter's, so
  // no further shot comes due.
  if (Hero* h = hero.get()) h->attackRatio = 0;
  co_await WaitForSeconds(skillValue);
  if (Hero* h = hero.get()) h->attackRatio = 1;  // the first disruption to end frees the hero
  World::Destroy(gameObject());
}

// ---- Sniper ----

void Sniper::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

void Sniper::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill()) return;
  for (NumBlock* b : BlocksOf(opHeroesManager)) {
    Hero* h = HeroOn(b);
    // Takes the first hero in block order whose number is at most skillValue, not the lowest or
    // highest, and stops there. With skillValue 8, blocks of 16, 8 and 2 in that order give the
    // hero on the 8.
    if (!h || !(static_cast<float>(b->BlockNumber()) <= skillValue)) continue;
    SkillTarget = h;
    CreateFXUnder(SkillFX, gameObject());
    // Nobody dies in this method; a SniperShot kills the hero it hangs under after its own delay.
    CreateFXUnder(SkillTargetFX, h->gameObject());
    return;
  }
}

void SniperShot::OnEnable() {
  StartTask(Shot());
}

Task SniperShot::Shot() {
  co_await WaitForSeconds(time);
  // The parent is read after the wait, so the shot strikes the hero it hangs under at that moment,
  // or nobody.
  GameObject* parent = gameObject()->parent();
  if (Hero* h = parent ? FindInParents<Hero>(parent) : nullptr) h->Death();
}

// ---- Conqueror ----

void Conqueror::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(VanguardEnemy);
  map.Remap(GeneralEnemy);
}

void Conqueror::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill()) return;
  CreateFXUnder(SkillFX, gameObject());
  PlaySkillSound(*this, SkillAudioFX);
  EnemySpawner* spawner = SpawnerOf(opHeroesManager);
  if (!spawner) return;
  // With skillValue 64, a Conqueror at 32 sends the VanguardEnemy and one at 64 or more the
  // GeneralEnemy.
  const bool weak = skillValue > static_cast<float>(newNumber);
  const GameObject* tmpl = weak ? VanguardEnemy : GeneralEnemy;
  // Without a template of its own it falls back on the spawner's: the common prefab for the weak
  // case, the boss for the strong one.
  if (!tmpl) tmpl = weak ? spawner->EnemyPrefab : spawner->Boss;
  if (!tmpl) return;
  if (!SpawnIntoCurrentWave(spawner, tmpl)) return;
  // The wave waits for the extra enemy as well.
  const int w = spawner->wave;
  // Waves count from 1 and spawnInfo from 0, so wave 3 raises entry 2. A wave outside the list,
  // such as 0 before the first, changes no count.
  if (w >= 1 && static_cast<std::size_t>(w) <= spawner->spawnInfo.size())
    ++spawner->spawnInfo[static_cast<std::size_t>(w - 1)];
}

}  // namespace qv
