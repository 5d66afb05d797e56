/*
 * Turns a boss into the carrier of a deck hero and runs that hero's skills on one of the two
 * sides. OnEnable finds the owner and the hero, scales health, then switches on the listed skills;
 * Death undoes the temporary ones before the base class finishes the boss. Most skills act on
 * heroesManager, the lane's board, while wealth and restoration act on opHeroesManager, the
 * owner's. skillsOn_ ties both ends together, so a boss whose skills never started undoes nothing.
 * Values shared with other bosses are held and released under a key, normally this boss.
 */
#include "enemies/NamedEnemy.h"

#include <algorithm>

#include "battle/BoardController.h"
#include "battle/HeroesManager.h"
#include "battle/NumBlock.h"
#include "enemies/CombatMath.h"
#include "enemies/EnemySpawner.h"
#include "enemies/HealthSystem.h"
#include "enemies/Lane.h"
#include "enemies/LaneHooks.h"
#include "enemies/RestoreOP.h"
#include "heroes/Hero.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/services/Log.h"

namespace qv {

namespace {

// The living heroes standing on the blocks of `board`, in block container order.
std::vector<Hero*> HeroesOnBoard(const HeroesManager* board) {
  std::vector<Hero*> out;
  GameObject* pool = board ? board->NumBlockPool.get() : nullptr;
  if (!pool) return out;
  for (const auto& child : pool->children()) {
    // An object waiting for destruction can still be among the children, so both the block and its
    // hero are checked.
    if (child->IsDestroyPending()) continue;
    auto* block = child->GetComponent<NumBlock>();
    if (!block) continue;
    auto* hero = dynamic_cast<Hero*>(block->Hero.get());
    if (hero && !hero->bDead && !hero->gameObject()->IsDestroyPending()) out.push_back(hero);
  }
  return out;
}

}  // namespace

void NamedEnemy::OnEnable() {
  Enemy::OnEnable();
  opHeroesManager = SceneManager::ActiveSceneName() == "SoloGame" ? BoardOf(true) : BoardOf(!bPlayerEnemy);
  // The wave number selects the deck position. With no owner or no hero the method stops before
  // skillsOn_ is set, so Death skips the undo steps too.
  namedEnemy = opHeroesManager ? opHeroesManager->playerDeck.At(NamedBossDeckPosition(wave)) : nullptr;
  if (!namedEnemy) {
    Log::Error("named boss of wave ", wave, ": the owner's deck has no hero at position ",
               NamedBossDeckPosition(wave), "; it fights as a plain boss");
    return;
  }
  if (enemyImage) enemyImage->sprite = namedEnemy->heroSprite;
  // The level factor multiplies the hp that the base activation leaves: level 25 gives 1.5, so
  // 1000 becomes 1500. Warrior and duplicity later multiply this raised value.
  hp = static_cast<float>(TruncToInt((static_cast<float>(namedEnemy->level) * 0.02f + 1) * hp));
  ShowHp();

  const int stage = LaneHooks::PlayerStage();
  // Returning here leaves skillsOn_ false, which also rules out the restoration orb at death.
  if (stage <= 3) return;
  skillsOn_ = true;
  if (HasSkill(NamedSkill::iron)) IronEnable();
  if (HasSkill(NamedSkill::frozen)) FrozenEnable();
  if (HasSkill(NamedSkill::critic)) CriticEnable();
  if (HasSkill(NamedSkill::warrior)) VolcanoEnable();
  if (HasSkill(NamedSkill::poor)) PoorEnable();
  if (HasSkill(NamedSkill::pride)) PrideEnable();
  if (HasSkill(NamedSkill::silence)) SilenceEnable();
  if (HasSkill(NamedSkill::wealth)) WealthEnable();
  if (HasSkill(NamedSkill::acceleration)) AccelerationEnable();
  if (HasSkill(NamedSkill::duplicity)) DuplicityEnable();
  // The second call attaches the effect again and copies speed into defaultSpeed once more; bIron_
  // is already true by then.
  if (stage > 4 && HasSkill(NamedSkill::iron)) IronEnable();
}

bool NamedEnemy::HasSkill(NamedSkill s) const {
  if (!namedEnemy) return false;
  const auto& list = namedEnemy->namedSkill;
  return std::find(list.begin(), list.end(), s) != list.end();
}

void NamedEnemy::FixedUpdate() {
  Enemy::FixedUpdate();
  // Runs after the base step and is repeated every fixed step, so a hero that has chosen another
  // target is turned back. The bDead test covers a boss that died during the base step.
  if (bIron_ && !bDead) IronFixed();
}

void NamedEnemy::Death(bool byDealt) {
  // A repeated call must stop here, or the undo steps would run twice and a second orb would be
  // launched.
  if (bDead) return;
  if (skillsOn_) {
    if (HasSkill(NamedSkill::pride)) PrideDisable();
    if (HasSkill(NamedSkill::silence)) SilenceDisable();
    if (HasSkill(NamedSkill::wealth)) WealthDisable();
    if (HasSkill(NamedSkill::acceleration)) AccelerationDisable();
    if (HasSkill(NamedSkill::duplicity)) DuplicityDisable();
    // Restoration has no matching enable step; its whole effect is this orb at death.
    if (HasSkill(NamedSkill::restoration)) RestorationDisable();
  }
  Enemy::Death(true);
}

// ---------------------------------------------------------------- switches

void NamedEnemy::IronEnable() {
  AttachFX(IronFX, gameObject());
  defaultSpeed = speed;
  bIron_ = true;
}

void NamedEnemy::IronFixed() {
  // If two iron bosses share a lane, the one whose step runs last sets the target.
  for (Hero* hero : HeroesOnBoard(heroesManager)) hero->Target = Ref<Enemy>(this);
}

void NamedEnemy::FrozenEnable() {
  AttachFX(FrozenFX, gameObject());
  // Without a lane board only the boss's own effect is shown.
  if (!heroesManager) return;
  if (auto* controller = heroesManager->GetComponent<BoardController>())
    controller->ControlOPBoard(2, kFrozenSeconds);
  if (FrozenTargetFX) {
    GameObject* board = heroesManager->gameObject();
    GameObject* fx = World::Instantiate(FrozenTargetFX, board->transform.position(), board);
    fx->SetActive(true);
    World::Destroy(fx, kFrozenSeconds);
  }
}

void NamedEnemy::CriticEnable() {
  // The null key is what makes this hold outlive the boss: DuplicityDisable releases the same
  // ratio under `this` and so does not address it. At a ratio of 2, an enemy arriving with 100
  // health costs the base 200.
  if (HealthSystem* base = BaseOf(heroesManager))
    heroesManager->bossHolds.baseDmgRatio.Hold(nullptr, base->dmgRatio, 2);  // lasts the battle
  AttachFX(CriticFX, gameObject());
}

void NamedEnemy::VolcanoEnable() {
  hp = static_cast<float>(TruncToInt(hp * 1.2f));
  ShowHp();
  // Only the picture grows. In templates from MakeEnemyTemplate the collider sits on the boss
  // object itself, so its radius stays as it was.
  if (GameObject* picture = enemyImage ? enemyImage->gameObject() : enemyBodyTrans)
    picture->transform.localScale = picture->transform.localScale * 1.2f;
}

void NamedEnemy::PoorEnable() {
  // A plain subtraction without a hold, so several poor bosses add up: two of them lower
  // EnergyAdjust by 2.
  if (EnemySpawner* spawner = SpawnerOf(heroesManager)) spawner->EnergyAdjust -= 1;
  AttachFX(PoortFX, gameObject());
}

void NamedEnemy::PrideEnable() {
  // Reaches the heroes standing on the board at this moment; one placed later is not covered by
  // this loop. The boss is passed as the key that EndDamageBoost uses.
  for (Hero* hero : HeroesOnBoard(heroesManager)) hero->BoostDamage(this, 1.1f);
  AttachFX(PrideFX, gameObject());
}

void NamedEnemy::PrideDisable() {
  for (Hero* hero : HeroesOnBoard(heroesManager)) hero->EndDamageBoost(this);
}

void NamedEnemy::SilenceEnable() {
  // The hold is keyed by this boss, so its death releases its own entry and not that of another
  // silence boss.
  if (heroesManager) heroesManager->bossHolds.useSkill.Hold(this, heroesManager->useSkill, false);
  AttachFX(SilenceFX, gameObject());
}

void NamedEnemy::SilenceDisable() {
  if (heroesManager) heroesManager->bossHolds.useSkill.Release(this, heroesManager->useSkill);
}

namespace {
// Gives the block component on the owner's NumBlock object, not one of the blocks standing on the
// board.
NumBlock* BlockTemplate(const HeroesManager* owner) {
  return owner && owner->NumBlock ? owner->NumBlock->GetComponent<NumBlock>() : nullptr;
}
}  // namespace

void NamedEnemy::WealthEnable() {
  // The ratio belongs to the owner's board, so this skill favours the side that sent the boss
  // instead of touching the lane it walks in.
  if (NumBlock* tmpl = BlockTemplate(opHeroesManager))
    opHeroesManager->bossHolds.blockNumberRatio.Hold(this, tmpl->blockNumberRatio, 2);
  AttachFX(WealthFX, gameObject());
}

void NamedEnemy::WealthDisable() {
  if (NumBlock* tmpl = BlockTemplate(opHeroesManager))
    opHeroesManager->bossHolds.blockNumberRatio.Release(this, tmpl->blockNumberRatio);
}

void NamedEnemy::AccelerationEnable() {
  if (heroesManager) heroesManager->bossHolds.speedRatio.Hold(this, heroesManager->speedRatio, 1.2f);
  AttachFX(AccelerationFX, gameObject());
}

void NamedEnemy::AccelerationDisable() {
  if (heroesManager) heroesManager->bossHolds.speedRatio.Release(this, heroesManager->speedRatio);
}

// Chooses by whether the owner's spawner has `lead` set. Starting at 1000 health, a leading boss
// keeps 1000 and the base ratio is held at 1.5, for 1500 damage if it arrives unhurt. Otherwise it
// gets 1500 health with 0.5 held, for 750. A missing spawner counts as not leading.
void NamedEnemy::DuplicityEnable() {
  EnemySpawner* ownerLane = SpawnerOf(opHeroesManager);
  HealthSystem* base = BaseOf(heroesManager);
  const bool leads = ownerLane && ownerLane->lead;
  if (base) heroesManager->bossHolds.baseDmgRatio.Hold(this, base->dmgRatio, leads ? 1.5f : 0.5f);
  if (leads) {
    AttachFX(DuplicityFX_Lead, gameObject());
  } else {
    hp = static_cast<float>(TruncToInt(hp * 1.5f));
    ShowHp();
    AttachFX(DuplicityFX, gameObject());
  }
}

void NamedEnemy::DuplicityDisable() {
  // Only the ratio is given back, under the same key as in DuplicityEnable; the added health needs
  // no undo because the boss is dying.
  if (HealthSystem* base = BaseOf(heroesManager)) heroesManager->bossHolds.baseDmgRatio.Release(this, base->dmgRatio);
}

void NamedEnemy::RestorationDisable() {
  HealthSystem* base = BaseOf(opHeroesManager);
  // Without an orb template or an owner's base there is nothing to launch or heal.
  if (!RestoreFX || !base) return;
  GameObject* pool = heroesManager ? heroesManager->FXPool.get() : nullptr;
  GameObject* orb = World::Instantiate(RestoreFX, Position(), pool);
  if (auto* r = orb->GetComponent<RestoreOP>()) {
    r->opHeroesManager = opHeroesManager;
    GameObject* at = base->BaseTrans ? base->BaseTrans : base->gameObject();
    r->targetPos = at->transform.position();
  } else {
    Log::Error("restoration orb template '", RestoreFX->name, "' carries no RestoreOP");
  }
  // Activation comes last because RestoreOP::OnEnable computes its delay from targetPos; activated
  // earlier, it would measure the distance to the wrong point.
  orb->SetActive(true);
}

}  // namespace qv
