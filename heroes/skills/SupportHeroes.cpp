// Energy, attack-speed, base-healing and turret-building heroes.
#include "heroes/skills/SupportHeroes.h"

#include <cmath>
#include <string>

#include "battle/BattleHooks.h"
#include "battle/HeroesManager.h"
#include "battle/NumBlock.h"
#include "enemies/CombatMath.h"
#include "enemies/HealthSystem.h"
#include "enemies/Lane.h"
#include "heroes/HeroCatalogue.h"
#include "heroes/skills/SkillKit.h"
#include "platform/engine/Time.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

float FixedStep() {
  return Time::fixedDeltaTime();
}

// A hero without a block counts as number 0, which gives an Engineer a limit of 0 in Build, so no
// block numbered 0 or more qualifies.
int BlockNumberOf(const Hero& h) {
  return h.numBlock ? h.numBlock->BlockNumber() : 0;
}

}  // namespace

// ---- Alchemist ----

void Alchemist::OnEnable() {
  Hero::OnEnable();
  // The wait starts full, so the first energy comes only after skillValue seconds, and enabling
  // the hero again restarts the wait.
  skillCooltime = skillValue;
}

void Alchemist::FixedUpdate() {
  Hero::FixedUpdate();
  if (!UseSkill()) return;
  // The test comes before the subtraction and is strict: a timer at exactly 0 runs one more step.
  // The firing step also falls through to the subtraction, so it already counts towards the next
  // wait.
  if (skillCooltime < 0) {
    if (heroesManager) heroesManager->AddEnergy(1);
    CreateFXUnder(SkillFX, gameObject());
    PlaySkillSound(*this, SkillAudioFX);
    skillCooltime = skillValue;
  }
  skillCooltime -= FixedStep();
}

// ---- Engineer ----

void Engineer::OnEnable() {
  Hero::OnEnable();
  skillCooltime = skillValue;
}

void Engineer::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillTargetFX);
}

void Engineer::FixedUpdate() {
  Hero::FixedUpdate();
  if (!UseSkill()) return;
  if (skillCooltime < 0) {
    Build();
    skillCooltime = skillValue;  // whether or not a block qualified
  }
  skillCooltime -= FixedStep();
}

// Takes the first empty block in board order whose number is under half the Engineer's own, not
// the lowest one. On a 16 the limit is 8, so an empty 2 or 4 qualifies and an 8 does not.
void Engineer::Build() {
  const int half = BlockNumberOf(*this) / 2;
  for (NumBlock* b : BlocksOf(heroesManager)) {
    if (b->BlockNumber() >= half || b->Hero.get()) continue;
    SpawnTurret(b->indexX, b->indexY);
    CreateFXUnder(SkillFX, gameObject());
    CreateFXAt(SkillTargetFX, b->transform().position() + Vector3{0.6f, 0.75f, 0},
               heroesManager ? heroesManager->FXPool.get() : nullptr);
    PlaySkillSound(*this, SkillAudioFX);
    return;
  }
}

void Engineer::SpawnTurret(int x, int y) {
  NumBlock* block = heroesManager ? heroesManager->BlockAt(x, y) : nullptr;
  // Build has checked this already, but the method is public and takes any cell, so a missing or
  // occupied block is refused here too.
  if (!block || block->Hero.get()) return;
  const HeroesListData* catalogue = SkillHooks::Catalogue();
  const HeroData* turret = catalogue ? catalogue->At(kTurretIndex) : nullptr;
  if (!turret) {
    Log::Error("Engineer: the catalogue holds no turret record; no turret is built");
    return;
  }
  auto record = std::make_shared<HeroData>();
  // The level is set on a copy, so the catalogue's record keeps its own level for other readers.
  record->CopyFrom(*turret);
  record->SetLevel(heroData ? heroData->level : 1);
  turretData = record;
  Hero* t = PlaceHeroWithData(block, turretData);
  if (!t) return;
  // The turret hits for its block's number, not the Engineer's: on a 4 its damage is 4.
  t->SetDamage(static_cast<float>(block->BlockNumber()));
  // Only a turret on the opponent's side takes the battle's difficulty as its attack speed.
  if (!bPlayerHero) t->SetAttackSpeed(BattleHooks::Difficulty());
}

// ---- merge skills ----

void Chef::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill()) return;
  SwitchOnFX(SkillFX);
  // The heal grows with the energy in store, which is read here and not spent.
  if (HealthSystem* base = BaseOf(heroesManager))
    base->Heal(SaturatingMul(heroesManager->nEnergy,
                             TruncToInt(skillValue)));  // the skill value counts whole: 6 x 3.5 heals 18
}

void Gambler::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SkillFailFX);
}

void Gambler::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill() || !heroesManager) return;
  PlaySkillSound(*this, SkillAudioFX);
  if (Succeeds(skillRate)) {
    CreateFXUnder(SkillFX, gameObject());
    heroesManager->SetEnergy(SaturatingMul(heroesManager->nEnergy, 2));
    return;
  }
  CreateFXUnder(SkillFailFX, gameObject());
  // A hero without a record is treated as level 1 and so falls into the harshest band below.
  const int level = heroData ? heroData->level : 1;
  // A lost gamble costs less as the level rises: levels 1 and 2 lose everything, 3 to 6 are left
  // with exactly 1, and 7 to 10 keep half, rounded down, so 9 becomes 4.
  if (level < 3)
    heroesManager->SetEnergy(0);
  else if (level <= 6)
    heroesManager->SetEnergy(1);
  else if (level <= 10)
    heroesManager->SetEnergy(heroesManager->nEnergy / 2);
  // At the top level a lost gamble costs nothing.
}

void Runner::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill() || !heroesManager) return;
  if (Succeeds(skillRate)) {
    // The fraction is dropped: a skill value of 2.9 adds 2.
    heroesManager->AddEnergy(TruncToInt(skillValue));
    CreateFXUnder(SkillFX, gameObject());
    PlaySkillSound(*this, SkillAudioFX);
  }
}

void Musician::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill()) return;
  CreateFXUnder(SkillFX, gameObject());
  PlaySkillSound(*this, SkillAudioFX);
  for (Hero* h : HeroesOf(heroesManager))
    if (h != this) h->AttackSpeedUp(skillValue);
}

void Soldier::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill()) return;
  AttackSpeedUp(skillValue);
}

void Trainer::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill()) return;
  Hero* best = nullptr;
  int bestNumber = 0;
  for (NumBlock* b : BlocksOf(heroesManager)) {
    Hero* h = HeroOn(b);
    if (!h || h == this || b == numBlock) continue;
    // The strict comparison keeps the first of several equal numbers, and the null test lets the
    // first candidate in whatever its number is.
    if (!best || b->BlockNumber() > bestNumber) {
      best = h;
      bestNumber = b->BlockNumber();
    }
  }
  if (!best) return;
  CreateFXUnder(SkillFX, gameObject());
  PlaySkillSound(*this, SkillAudioFX);
  best->AttackSpeedUp(skillValue);
}

void Tyrant::OnEnable() {
  Hero::OnEnable();
  // The limit is read from nPromoted only here, so a later promotion counts from the next enable.
  offeringLimit = nPromoted < 3 ? 4 : 8;
  offeringCNT = 0;
}

void Tyrant::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill()) return;
  // The victims are chosen first: their deaths change the blocks' hero references.
  std::vector<Hero*> victims;
  // The limit is inclusive: with 4, heroes on a 2 or a 4 are taken and one on an 8 stays.
  for (Hero* h : HeroesOf(heroesManager))
    if (h != this && h->numBlock && h->numBlock->BlockNumber() <= offeringLimit) victims.push_back(h);
  for (Hero* h : victims) {
    h->Death();
    ++offeringCNT;
  }
  if (offeringCNT > 0) {
    CreateFXUnder(SkillFX, gameObject());
    PlaySkillSound(*this, SkillAudioFX);
    // All victims are paid for in one boost: three of them at a skill value of 0.1 give 0.3.
    AttackSpeedUp(skillValue * static_cast<float>(offeringCNT));
  }
  offeringCNT = 0;
}

void Savior::OnCloned(const CloneMap& map) {
  Hero::OnCloned(map);
  map.Remap(SaviorSkillAttackFX);
}

void Savior::UpdateHero(int newNumber) {
  Hero::UpdateHero(newNumber);
  if (!UseSkill()) return;
  HealthSystem* base = BaseOf(heroesManager);
  if (!base) return;
  // The logarithm counts doublings, so number 8 at a skill value of 2.5 heals 2.5 x 3 = 7.5, cut
  // to 7. It has no finite value at 0, hence the test.
  const int heal = newNumber > 0 ? TruncToInt(skillValue * std::log2(static_cast<float>(newNumber))) : 0;
  CreateFXUnder(SkillFX, gameObject());
  PlaySkillSound(*this, SkillAudioFX);
  // Must be worked out before Heal changes baseHP. With 95 of 100 and a heal of 7 the overflow is
  // 2; a negative result means the base had room for all of it.
  const int overflow = ClampToInt(static_cast<long long>(base->baseHP) + heal - base->baseHPMax);
  base->Heal(heal);
  if (overflow > 0 && nPromoted == 3) {
    if (HealthSystem* other = BaseOf(opHeroesManager)) {
      CreateFXUnder(SkillFX, other->BaseTrans ? other->BaseTrans : other->gameObject());
      other->Damage(overflow);
    }
  }
}

}  // namespace qv
