// The Knight and the shield it raises at its base.
#include <string>

#include "battle/HeroesManager.h"
#include "battle/NumBlock.h"
#include "enemies/Enemy.h"
#include "enemies/HealthSystem.h"
#include "enemies/Lane.h"
#include "heroes/CombatViews.h"
#include "heroes/skills/SkillKit.h"
#include "heroes/skills/SupportHeroes.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics2D.h"

namespace qv {
namespace {

// The toggle may lack an Animator; the trigger is then skipped and the rest of the skill still
// runs.
void TriggerShield(GameObject* toggle) {
  if (!toggle) return;
  if (auto* a = toggle->GetComponent<Animator>()) a->SetTrigger("ShieldActivate");
}

// Destruction is requested first and carried out later, so a pointer that is not null may still
// name an object on its way out. Both cases count as gone.
bool Gone(const GameObject* g) {
  return !g || g->IsDestroyPending();
}

}  // namespace

void Knight::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(ToggleSkillFX);
  map.Remap(SkillTargetFX);
  map.Remap(ShieldBreakFX);
  map.Remap(shieldCntText);
  // A copy made by a merge raises a shield of its own.
  ActivatedSkillFX.reset();
}

void Knight::ShowCharges(int charges) {
  if (!shieldCntText) return;
  ShowFX(shieldCntText, charges > 0);
  ShowLabel(shieldCntText, std::to_string(charges));
}

// Each update whose number reaches skillValue raises a shield or adds a charge to the standing
// one. With skillValue 16, updates to 8, 16 and 32 give nothing, a new shield with one charge,
// then a second charge.
void Knight::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  // The shield answers to the block number alone, whether or not skills are allowed.
  if (!(skillValue <= static_cast<float>(newNumber))) return;
  KnightSkillTargetFX* shield = ActivatedSkillFX.get();
  // A broken or vanishing shield counts as none, so a new one is built rather than a charge being
  // lost on the old object.
  if (shield && (shield->bBroken || Gone(shield->gameObject()))) shield = nullptr;
  if (!shield) {
    ShowFX(ToggleSkillFX, true);
    TriggerShield(ToggleSkillFX);
    PlaySkillSound(*this, SkillAudioFX);
    HealthSystem* base = BaseOf(heroesManager);
    GameObject* at = base ? (base->BaseTrans ? base->BaseTrans : base->gameObject()) : nullptr;
    GameObject* obj = PrepareFXUnder(SkillTargetFX, at);
    if (!obj) return;
    shield = obj->GetComponent<KnightSkillTargetFX>();
    if (!shield) {
      World::Destroy(obj);
      return;
    }
    // PrepareFXUnder left the object inactive, so the shield knows its hero, board and single
    // charge before it goes live.
    shield->KnightActivator = this;
    shield->board = heroesManager;
    shield->shieldCnt = 1;
    shield->bBroken = false;
    ActivatedSkillFX = shield;
    obj->SetActive(true);
  } else {
    TriggerShield(ToggleSkillFX);
    ++shield->shieldCnt;
  }
  ShowCharges(shield->shieldCnt);
}

// Runs from both Death and OnDestroy, so it has to bear a second call: once the reference is reset
// there is no shield left to break.
void Knight::Leave() {
  if (ToggleSkillFX && !Gone(ToggleSkillFX)) HideFX(ToggleSkillFX);
  if (KnightSkillTargetFX* s = ActivatedSkillFX.get())
    if (!Gone(s->gameObject())) s->BreakShield();
  ActivatedSkillFX.reset();
}

void Knight::Death() {
  if (bDead) return;
  Leave();
  Hero::Death();
}

void Knight::OnDestroy() {
  Leave();
}

// ---- the shield ----

void KnightSkillTargetFX::OnCloned(const CloneMap& map) {
  map.Remap(BreakFX);
}

// The effect is placed in the board's pool, not under the shield, because the shield is about to
// be destroyed and would take a child with it.
void KnightSkillTargetFX::ShowBreak() {
  HeroesManager* b = board.get();
  GameObject* pool = b ? b->FXPool.get() : nullptr;
  if (!pool || Gone(pool) || Gone(b->gameObject())) return;
  CreateFXAt(BreakFX, gameObject()->transform.position(), pool);
}

void KnightSkillTargetFX::OnTriggerEnter(Collider2D* other) {
  if (bBroken || !other || other->Layer() != Physics2D::NameToLayer(kEnemyLayer)) return;
  Enemy* e = other->gameObject()->GetComponent<Enemy>();
  if (!e || e->bDead) return;
  e->Death(true);  // stopped at the shield, it never reaches the base
  --shieldCnt;
  // The charge is already spent; only the label, the hero's own effect and the halving need a
  // living Knight.
  if (Knight* k = KnightActivator.get(); k && !k->bDead) {
    k->ShowCharges(shieldCnt);
    if (k->ShieldBreakFX) {
      HideFX(k->ShieldBreakFX);
      ShowFX(k->ShieldBreakFX, true);
    }
    // Each stopped enemy halves the block's number, but a block at 2 or below is left alone: 16
    // becomes 8, 4 becomes 2, and 2 stays 2.
    if (k->numBlock && k->numBlock->BlockNumber() > 2) k->numBlock->SetNumber(k->numBlock->BlockNumber() / 2);
  }
  ShowBreak();
  if (shieldCnt <= 0) {
    // Set before the destruction, so a further contact is ignored and UpdateHero no longer charges
    // this shield.
    bBroken = true;
    BreakShield();
  }
}

void KnightSkillTargetFX::BreakShield() {
  if (Gone(gameObject())) return;
  if (Knight* k = KnightActivator.get(); k && k->ToggleSkillFX && !Gone(k->ToggleSkillFX))
    HideFX(k->ToggleSkillFX);
  ShowBreak();
  World::Destroy(gameObject());
}

}  // namespace qv
