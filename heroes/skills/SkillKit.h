#pragma once
// Small pieces every hero skill is built from: rolls, effects, skill sounds, the own and opposing blocks,
// distinct random picks, and the few seams a skill needs outside the battle (the hero catalogue).
//
// Index
//   Rolls       SkillRoll (0..99), Succeeds (chance > roll)
//   Effects     CreateFXUnder, CreateFXAt, PrepareFXUnder, SwitchOnFX, ShowFX, HideFX, ShowLabel
//   Sound       PlaySkillSound (player's side only)
//   Boards      BlocksOf (container order), HeroOn, HeroesOf, BlockIndex
//   Enemies     PickDistinctEnemies (the distinct random picks of the enemy-control heroes)
//   Seams       SkillHooks (catalogue, legend pick), HeroDataKeeper, PlaceHeroWithData
//
// Contracts: main thread only. Effect helpers accept a null template and then do nothing (a hero whose
// template lacks an effect still plays its rule). Objects scheduled for removal are never returned.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "heroes/HeroData.h"
#include "heroes/HeroesListData.h"
#include "platform/engine/GameObject.h"

namespace qv {

class Enemy;
class Hero;
class HeroesManager;
class NumBlock;

// ---- rolls ----
// A uniformly random whole number from 0 to 99.
int SkillRoll();
// The usual chance test: `chance` (percent) is greater than a roll.
inline bool Succeeds(float chance) {
  return chance > static_cast<float>(SkillRoll());
}

// ---- effects ----
// A copy of `tmpl` as a child of `parent` at the parent's position, activated. nullptr without template.
GameObject* CreateFXUnder(const GameObject* tmpl, GameObject* parent);
// A copy of `tmpl` at `worldPos`, rotated `degrees` about the viewing axis, inside `parent`, activated.
GameObject* CreateFXAt(const GameObject* tmpl, Vector3 worldPos, GameObject* parent, float degrees = 0);
// Prepared but not activated: the caller fills in fields and then activates it.
GameObject* PrepareFXUnder(const GameObject* tmpl, GameObject* parent);
// Shows an effect object the hero carries, replaying it when it is already shown.
void SwitchOnFX(GameObject* fx);
void ShowFX(GameObject* fx, bool on);
inline void HideFX(GameObject* fx) {
  ShowFX(fx, false);
}

// Writes `text` into the label of `obj` (the rules' text and, when it has one, the drawn world text).
void ShowLabel(GameObject* obj, const std::string& text);

// ---- sound ----
// Plays `clip` through the battle's sound seam when the hero stands on the player's board.
void PlaySkillSound(const Hero& hero, const std::string& clip);

// ---- boards ----
// The blocks of a board in container order (blocks already scheduled for removal left out).
std::vector<NumBlock*> BlocksOf(const HeroesManager* board);
// The living combat hero a block carries, or nullptr.
Hero* HeroOn(const NumBlock* block);
// The living combat heroes of a board, in block container order.
std::vector<Hero*> HeroesOf(const HeroesManager* board);

// ---- enemies ----
// Up to `count` different random positions of `enemies` (count may be fractional: 2.5 picks three).
// Stops as soon as every enemy has been picked. `apply` runs for each pick as it is made.
void PickDistinctEnemies(const std::vector<Enemy*>& enemies, float count,
                         const std::function<void(Enemy*)>& apply);

// ---- seams ----
struct SkillHooks {
  // The skills' percentage rolls (0..99). Default: the game's random generator. Tests script it.
  std::function<int()> roll;
  // The hero catalogue with the player's levels (the player-data manager's `totalHeroes`). Default: the
  // player-data manager's, when one exists.
  std::function<const HeroesListData*()> catalogue;
  // A random legendary catalogue position. Default: 6 x a random group + 5 over the catalogue's groups.
  std::function<int()> pickLegend;

  static SkillHooks& Get();
  static void Reset();
  static const HeroesListData* Catalogue();
  static int PickLegend();
};

// Keeps a definition made by a skill (a turret, a legend) alive as long as any hero object using it.
class HeroDataKeeper : public Component {
 public:
  QV_CLONEABLE(HeroDataKeeper)
  std::shared_ptr<HeroData> data;
};

// Creates a hero from the battle template of `data` on `block` (which must carry none), with `data` as
// its definition on either board, activates it and returns it. The block's `Hero` names it. nullptr (and
// a logged error) when the definition has no template or the template carries no hero.
Hero* PlaceHeroWithData(NumBlock* block, const std::shared_ptr<HeroData>& data, GameObject* slot = nullptr);

}  // namespace qv
