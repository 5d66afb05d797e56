// HeroesManager: the deck draw, heroes on new blocks, energy, the sacrifice and the refusal alert.
#include <bit>

#include "battle/BattleHooks.h"
#include "battle/HeroesManager.h"
#include "battle/SacrificeButton.h"
#include "enemies/CombatMath.h"
#include "heroes/HeroCatalogue.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"

namespace qv {

using Block = NumBlock;

// Turns the deck into cumulative bounds for one draw in GetRandomHeroes. With rates 4, 8, 16 and
// 1, 2, 2 heroes of the three rarities the bounds are 4, 20 and 52: a draw of 0-3 is legendary,
// 4-19 special, 20-51 common, and 52 or more gives no hero. Must run again whenever playerDeck
// changes, as the counts and civilianExist describe the deck at the time of the call.
void HeroesManager::ComputeDeckStatistics() {
  heroAppearRate = BattleHooks::Balance().heroAppearRate;
  civilianExist = CheckCivilianExist();
  cntHeroType = {0, 0, 0};
  for (const HeroData* h : playerDeck) {
    if (!h) continue;
    const int r = static_cast<int>(h->heroRarity);
    if (r >= 0 && r < 3) ++cntHeroType[static_cast<std::size_t>(r)];
  }
  boundHeroType[0] = heroAppearRate[0] * cntHeroType[0];
  boundHeroType[1] = boundHeroType[0] + heroAppearRate[1] * cntHeroType[1];
  boundHeroType[2] = boundHeroType[1] + heroAppearRate[2] * cntHeroType[2];

  const BoardSynergy syn = BattleHooks::Synergy();
  const bool chance3 = bPlayer ? syn.heroChance3 : syn.opHeroChance3;
  const bool chance6 = bPlayer ? syn.heroChance6 : syn.opHeroChance6;
  if (chance3) boundHeroType[2] += 4;
  // The bounds are cumulative, so adding 1, 2 and 4 widens the three bands by 1, 1 and 2 points.
  if (chance6) {
    boundHeroType[0] += 1;
    boundHeroType[1] += 2;
    boundHeroType[2] += 4;
  }
}

// Gives the deck slot of the first civilian, or -1; SpawnHero uses it as the fallback when the
// draw yields nobody.
int HeroesManager::CheckCivilianExist() const {
  for (int i = 0; i < playerDeck.Count(); ++i)
    if (const HeroData* h = playerDeck.At(i); h && h->index == kCivilianIndex) return i;
  return -1;
}

// Returns a deck slot, not a hero index, or -1 for no hero. One draw picks the rarity, a second
// picks evenly among the deck's heroes of that rarity.
int HeroesManager::GetRandomHeroes() {
  int r = Random::Range(0, 100);
  // Bands that add up to more than 100 would be cut off by a draw below 100. With a total of 120
  // the new draw covers 0-119, keeps the bands in proportion and always lands in one of them.
  if (boundHeroType[2] > 100) r = Random::Range(0, boundHeroType[2]);
  HeroRarity rarity;
  if (r < boundHeroType[0])
    rarity = HeroRarity::legendary;
  else if (r < boundHeroType[1])
    rarity = HeroRarity::special;
  else if (r < boundHeroType[2])
    rarity = HeroRarity::common;
  else
    return -1;
  const int k = Random::Range(0, cntHeroType[static_cast<std::size_t>(rarity)]);
  int seen = 0;
  for (int i = 0; i < playerDeck.Count(); ++i) {
    const HeroData* h = playerDeck.At(i);
    if (!h || h->heroRarity != rarity) continue;
    // Counts only heroes of the drawn rarity: k = 1 skips the first match and returns the slot of
    // the second.
    if (seen == k) return i;
    ++seen;
  }
  return -1;  // a synergy bonus widened a band the deck has no hero for
}

// Draws a hero for a fresh block; the block may well end up without one.
void HeroesManager::SpawnHero(int x, int y) {
  int p = GetRandomHeroes();
  if (BattleHooks::TutorialNoHeroes()) p = -1;
  HeroData* hero = nullptr;
  if (p >= 0) {
    hero = playerDeck.At(p);
  } else if (civilianExist >= 0) {
    HeroData* civilian = playerDeck.At(civilianExist);
    const int r = Random::Range(0, 100);
    // skillValue works as a percentage: 30 succeeds for r from 0 to 29.
    if (civilian && civilian->skillValue > static_cast<float>(r)) hero = civilian;
  }
  if (!hero) return;
  BoardHero* placed = PlaceHero(x, y, hero);
  // Only the opponent's heroes get their attack speed from the difficulty.
  if (placed && !bPlayer) placed->SetAttackSpeed(BattleHooks::Difficulty());
}

BoardHero* HeroesManager::PlaceHero(int x, int y, HeroData* hero) {
  Block* block = BlockAt(x, y);
  if (!block || !hero) return nullptr;
  const GameObject* tmpl = BattleHooks::HeroTemplate(*hero);
  if (!tmpl) {
    Log::Error("HeroesManager: no battle template for hero '", hero->heroName, "' (template '",
               hero->heroObject, "'); the block stays without a hero");
    return nullptr;
  }
  // The hero becomes a child of the block's slot, or of the block itself if it has no slot.
  GameObject* parent = block->heroSlot ? block->heroSlot : block->gameObject();
  GameObject* obj = World::Instantiate(tmpl, parent);
  BoardHero* h = obj ? obj->GetComponent<BoardHero>() : nullptr;
  if (!h) {
    Log::Error("HeroesManager: template '", tmpl->name, "' carries no hero behaviour");
    if (obj) World::Destroy(obj);
    return nullptr;
  }
  block->Hero = Ref<BoardHero>(h);
  // The opponent fights with its own levels; on the player's board the template names the catalogue
  // record already, which is the deck's record too.
  if (!bPlayer || !h->heroData) h->heroData = hero;
  // Activated last, so anything that runs on activation finds heroData set and the block already
  // pointing to its hero.
  obj->SetActive(true);
  return h;
}

// Index 0 is the appear effect, 1 death and 2 attack speed; other indices, or an effect left
// unset, show nothing.
void HeroesManager::ShowHeroFX(GameObject* hero, int indexFX) {
  if (!hero) return;
  const GameObject* fx = indexFX == 0   ? HeroAppearFX
                         : indexFX == 1 ? HeroDeathFX
                         : indexFX == 2 ? AttackSpeedUpFX
                                        : nullptr;
  if (!fx) return;
  GameObject* obj = nullptr;
  if (indexFX == 2) {
    // This effect is a child of the hero and moves with it. The others go into the pool, one unit
    // above the hero's position, so they do not depend on the hero staying alive.
    obj = World::Instantiate(fx, hero);
  } else {
    GameObject* pool = FXPool ? FXPool.get() : gameObject();
    obj = World::Instantiate(fx, hero->transform.position() + Vector3{0, 1, 0}, pool);
  }
  if (!obj) return;
  obj->SetActive(true);
  World::Destroy(obj, 1.0f);
}

// ---- energy ----

void HeroesManager::ShowEnergy() {
  if (BoardText* t = energyUI.get()) t->text = std::to_string(nEnergy);
}

void HeroesManager::ShowEnergyFX(const GameObject* fx) {
  if (!fx || !energyUI) return;
  if (GameObject* o = World::Instantiate(fx, energyUI->gameObject())) o->SetActive(true);
}

// The gain effect appears on the player's board only, the loss effect on either. The old value is
// kept so that SoloWaveWhenSpent can tell energy running out from energy that was already gone.
void HeroesManager::AddEnergy(int n) {
  if (n > 0 && bPlayer) ShowEnergyFX(EnergyUpFX);
  if (n < 0) ShowEnergyFX(EnergyDownFX);
  const int before = nEnergy;
  nEnergy = SaturatingAdd(nEnergy, n);
  ShowEnergy();
  SoloWaveWhenSpent(before);
}

// Stores n as given, negative values included, and shows the gain effect on either board, unlike
// AddEnergy.
void HeroesManager::SetEnergy(int n) {
  if (n > nEnergy) ShowEnergyFX(EnergyUpFX);
  if (n < nEnergy) ShowEnergyFX(EnergyDownFX);
  const int before = nEnergy;
  nEnergy = n;
  ShowEnergy();
  SoloWaveWhenSpent(before);
}

// The before > 0 test also ends the recursion: StartSoloWave calls AddEnergy, which comes back
// here with before at 0 or below.
void HeroesManager::SoloWaveWhenSpent(int before) {
  // In the mine the waves come from the player's energy running out, by a move or by a skill (a lost
  // gamble sets it to 0); without a wave then no move would ever be possible again.
  if (before > 0 && nEnergy <= 0 && bPlayer && SceneManager::ActiveSceneName() == "SoloGame") StartSoloWave();
}

void HeroesManager::StartSoloWave() {
  AddEnergy(BattleHooks::StartSoloWave(*this));
}

// Gives up one block with the highest number for energy, and only when the board has no move left.
// Among equal blocks the first in scan order goes.
void HeroesManager::Sacrifice() {
  if (bHeroMove || CanBlockMove()) return;
  const int h = FindHighestNumber();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      Block* b = BlocksOnBoard[y][x];
      if (!b || b->blockNumber != h) continue;
      // The gain is the base-2 logarithm rounded down: 64 has a bit width of 7 and pays 6. Numbers
      // below 1 pay nothing.
      const int gain = h > 0 ? std::bit_width(static_cast<unsigned>(h)) - 1 : 0;
      b->Destroy();
      BlocksOnBoard[y][x] = nullptr;
      nEnergy = SaturatingAdd(nEnergy, gain);
      ShowEnergy();
      if (Animator* a = camAnim.get()) a->SetTrigger("shake");
      bCanBlockMove = true;
      // Blocks further moves until FixedUpdate finds the remaining blocks at rest.
      bHeroMove = true;
      return;
    }
}

Task HeroesManager::AlertSwipe() {
  // The label may disappear during a wait, so it is held by reference and tested again after each
  // one.
  Ref<BoardText> label = energyUI;
  if (label) label->color = Color{0.75f, 0.42f, 0.42f, 1.0f};
  // A blink takes 0.4 seconds, so the alert lasts about 0.8 seconds, or 3.2 in the tutorial.
  const int limit = SceneManager::ActiveSceneName() == "Tutorial" ? 8 : 2;
  int count = 0;
  do {
    co_await WaitForSeconds(0.2f);
    if (label) label->SetEnabled(false);
    co_await WaitForSeconds(0.2f);
    if (label) label->SetEnabled(true);
    ++count;
  } while (count < limit);
  if (label) label->color = Color::White();
}

}  // namespace qv
