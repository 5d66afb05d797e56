/*
 * Supplies the shared steps that hero skills are put together from. Effects are copied from
 * templates or toggled in place, and board queries narrow from blocks to the living heroes on
 * them. Rolls, the catalogue and the legend pick first consult a replaceable function in one
 * shared SkillHooks object and fall back to the game's own source when it is empty.
 * PlaceHeroWithData builds a whole hero and ties the lifetime of its definition to the new object.
 */
#include "heroes/skills/SkillKit.h"

#include <algorithm>

#include "battle/BattleHooks.h"
#include "battle/HeroesManager.h"
#include "battle/NumBlock.h"
#include "data/DBManager.h"
#include "enemies/Enemy.h"
#include "heroes/CombatViews.h"
#include "heroes/Hero.h"
#include "heroes/HeroCatalogue.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"
#include "platform/ui/SpriteRenderer.h"

namespace qv {

int SkillRoll() {
  if (auto& fn = SkillHooks::Get().roll) return fn();
  return Random::Range(0, 100);
}

GameObject* PrepareFXUnder(const GameObject* tmpl, GameObject* parent) {
  if (!tmpl || !parent) return nullptr;
  GameObject* fx = World::Instantiate(tmpl, parent);
  if (!fx) return nullptr;
  // Kept inactive so the caller can fill in fields before the effect starts; CreateFXUnder
  // activates it at once instead.
  fx->SetActive(false);
  // Restores the template's own offset, now measured from the new parent.
  fx->transform.localPosition = tmpl->transform.localPosition;
  return fx;
}

GameObject* CreateFXUnder(const GameObject* tmpl, GameObject* parent) {
  GameObject* fx = PrepareFXUnder(tmpl, parent);
  if (fx) fx->SetActive(true);
  return fx;
}

GameObject* CreateFXAt(const GameObject* tmpl, Vector3 worldPos, GameObject* parent, float degrees) {
  if (!tmpl || !parent) return nullptr;
  GameObject* fx = World::Instantiate(tmpl, worldPos, parent);
  if (!fx) return nullptr;
  fx->transform.SetRotation(degrees);
  fx->SetActive(true);
  return fx;
}

void SwitchOnFX(GameObject* fx) {
  if (!fx) return;
  // Hiding first replays the effect (its fade and sound start again) when it is still showing.
  if (fx->activeSelf()) fx->SetActive(false);
  fx->SetActive(true);
}

// Does nothing when the state already matches, so a showing effect is not restarted; SwitchOnFX is
// the call that replays.
void ShowFX(GameObject* fx, bool on) {
  if (fx && fx->activeSelf() != on) fx->SetActive(on);
}

void ShowLabel(GameObject* obj, const std::string& text) {
  if (!obj) return;
  ShowText(obj, text);
  WorldText* w = obj->GetComponent<WorldText>();
  // The search includes inactive children, so a label that is still hidden gets its text too.
  if (!w) w = obj->GetComponentInChildren<WorldText>(true);
  if (w) w->text = text;
}

void PlaySkillSound(const Hero& hero, const std::string& clip) {
  if (hero.bPlayerHero && !clip.empty()) BattleHooks::PlaySound(clip);
}

std::vector<NumBlock*> BlocksOf(const HeroesManager* board) {
  std::vector<NumBlock*> out;
  if (!board) return out;
  GameObject* pool = board->NumBlockPool.get();
  if (!pool) return out;
  for (const auto& child : pool->children()) {
    if (child->IsDestroyPending()) continue;
    NumBlock* b = child->GetComponent<NumBlock>();
    // A block travelling to merge into another has left the board already.
    if (b && board->BlockAt(b->indexX, b->indexY) == b) out.push_back(b);
  }
  return out;
}

Hero* HeroOn(const NumBlock* block) {
  if (!block) return nullptr;
  // The block refers to its hero through a more general type; an occupant that is not a combat
  // Hero fails the cast and counts as no hero.
  Hero* h = dynamic_cast<Hero*>(block->Hero.get());
  if (!h || h->bDead || h->gameObject()->IsDestroyPending()) return nullptr;
  return h;
}

std::vector<Hero*> HeroesOf(const HeroesManager* board) {
  std::vector<Hero*> out;
  for (NumBlock* b : BlocksOf(board))
    if (Hero* h = HeroOn(b)) out.push_back(h);
  return out;
}

void PickDistinctEnemies(const std::vector<Enemy*>& enemies, float count,
                         const std::function<void(Enemy*)>& apply) {
  const int n = static_cast<int>(enemies.size());
  std::vector<int> picked;
  for (int i = 0; count > static_cast<float>(i); ++i) {
    // This test must come before the draw: once every position is taken, the redraw loop below
    // could never find a free one. It also ends an empty list before any draw is made.
    if (static_cast<int>(picked.size()) >= n) return;  // every enemy has its status already
    int pos = Random::Range(0, n);
    while (std::find(picked.begin(), picked.end(), pos) != picked.end()) pos = Random::Range(0, n);
    picked.push_back(pos);
    apply(enemies[static_cast<std::size_t>(pos)]);
  }
}

// ---- seams ----

namespace {
SkillHooks& HooksStorage() {
  // Built on first use, so hooks can be set from any point of start-up; Reset assigns an empty
  // object, which brings the defaults back.
  static SkillHooks hooks;
  return hooks;
}
}  // namespace

SkillHooks& SkillHooks::Get() {
  return HooksStorage();
}
void SkillHooks::Reset() {
  HooksStorage() = SkillHooks{};
}

const HeroesListData* SkillHooks::Catalogue() {
  if (auto& fn = HooksStorage().catalogue) return fn();
  if (DBManager* db = DBManager::Instance()) return &db->totalHeroes;
  return nullptr;
}

int SkillHooks::PickLegend() {
  if (auto& fn = HooksStorage().pickLegend) return fn();
  const HeroesListData* list = Catalogue();
  // Whole groups only: with six heroes to a group, 20 entries give 3 groups. The lower bound of 1
  // below keeps the random range from being empty when there is no catalogue.
  const int groups = list ? list->Count() / kHeroesPerGroup : 0;
  return LegendPosition(Random::Range(0, std::max(groups, 1)));
}

Hero* PlaceHeroWithData(NumBlock* block, const std::shared_ptr<HeroData>& data, GameObject* slot) {
  if (!block || !data) return nullptr;
  const GameObject* tmpl = BattleHooks::HeroTemplate(*data);
  if (!tmpl) {
    Log::Error("hero skill: no battle template for '", data->heroName, "'; no hero is made");
    return nullptr;
  }
  // The slot passed in wins, then the block's own hero slot, then the block object itself.
  GameObject* parent = slot ? slot : (block->heroSlot ? block->heroSlot : block->gameObject());
  GameObject* obj = World::Instantiate(tmpl, parent);
  Hero* h = obj ? obj->GetComponent<Hero>() : nullptr;
  if (!h) {
    Log::Error("hero skill: template '", tmpl->name, "' carries no hero behaviour");
    if (obj) World::Destroy(obj);
    return nullptr;
  }
  // heroData is a plain pointer, so the keeper's shared ownership is what holds the definition in
  // memory while this hero object exists. Both are set before activation, so the hero never runs
  // without its definition.
  obj->AddComponent<HeroDataKeeper>()->data = data;
  h->heroData = data.get();
  block->Hero = Ref<BoardHero>(h);
  obj->SetActive(true);
  return h;
}

}  // namespace qv
