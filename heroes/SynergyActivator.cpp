/*
 * Turns the group make-up of a deck into battle bonuses. CheckSynergy counts the heroes per group
 * and hands each group that qualifies to ActivateSynergy, which calls the method that writes that
 * group's field for the player or the opponent. Nothing on this path clears a bonus, so Initialize
 * has to run before a new round of checks, or bonuses of an earlier deck remain. Readers get the
 * result through Values or the hook installed in Awake.
 */
#include "heroes/SynergyActivator.h"

#include "battle/BattleHooks.h"
#include "platform/services/Log.h"

namespace qv {

// Entries stand in the order of the case numbers in ActivateSynergy. They are fixed text, so a
// figure changed in a group method must be changed here too: 0.92f there is "-8%" here.
std::array<std::string, kHeroGroupCount> SynergyActivator::DefaultFullStrs() {
  return {"+2 energy for winning a wave",
          "-8% HP of enemies, including boss",
          "+2 energy for losing a wave",
          "8% chance on doubled block",
          "+16% damage",
          "+4/2/1% spawning of heroes",
          "+10% HP of OPP's enemies, including boss",
          "+25% Base HP"};
}

std::array<std::string, kHeroGroupCount> SynergyActivator::DefaultHalfStrs() {
  return {"+1 energy for winning a wave",
          "-8% HP of enemies",
          "+1 energy for losing a wave",
          "4% chance on doubled block",
          "+8% damage",
          "+4% spawning of common hero",
          "+10% HP of OPP's enemies",
          "+10% Base HP"};
}

void SynergyActivator::Awake() {
  if (!ClaimInstance()) return;
  // The hook calls Values each time instead of keeping a pointer, so it reports the bonuses of the
  // moment and also answers without an instance.
  BattleHooks::Get().synergy = [] {
    const SynergyActivator& s = Values();
    BoardSynergy b;
    b.doubleBlock = s.doubleBlock;
    b.opDoubleBlock = s.opDoubleBlock;
    b.heroChance3 = s.heroChance3;
    b.heroChance6 = s.heroChance6;
    b.opHeroChance3 = s.opHeroChance3;
    b.opHeroChance6 = s.opHeroChance6;
    return b;
  };
}

const SynergyActivator& SynergyActivator::Values() {
  if (SynergyActivator* s = Instance()) return *s;
  static const SynergyActivator none = [] {
    SynergyActivator s;
    // Needed because a new object starts with waveLoseEnergy and opWaveLoseEnergy at 1, not 0.
    s.Initialize();
    return s;
  }();
  return none;
}

void SynergyActivator::Initialize() {
  normalEnemyHPRatio = opNormalEnemyHPRatio = allEnemyHPRatio = opAllEnemyHPRatio = 1;
  normalOpEnemyHPRatio = opNormalOpEnemyHPRatio = allOpEnemyHPRatio = opAllOpEnemyHPRatio = 1;
  addDmg = opAddDmg = addHP = opAddHP = 1;
  heroChance3 = opHeroChance3 = heroChance6 = opHeroChance6 = false;
  waveLoseEnergy = opWaveLoseEnergy = waveWinEnergy = opWaveWinEnergy = 0;
  doubleBlock = opDoubleBlock = 0;
}

void SynergyActivator::CheckSynergy(const HeroesListData& deck, bool bPlayerSynergy) {
  std::array<int, kHeroGroupCount> count{};
  for (const HeroData* hero : deck) {
    if (!hero) continue;
    const int g = EnumValue(hero->heroGroup);
    // Such a value would index outside count, so the hero is logged and left out.
    if (g < 0 || g >= kHeroGroupCount) {
      Log::Error("synergy: hero '", hero->heroName, "' has no valid group (", g, "); not counted");
      continue;
    }
    ++count[static_cast<size_t>(g)];
  }

  // Three heroes of group 2 and three of group 5 are reported as two half synergies, 2 before 5; a
  // split of 4 and 2 reports only the larger group.
  std::vector<HeroGroup> groups;
  bool full = false;
  for (int g = 0; g < kHeroGroupCount; ++g) {
    const int n = count[static_cast<size_t>(g)];
    if (n == 6) {
      ActivateSynergy(g, true, bPlayerSynergy);
      if (!bPlayerSynergy) return;
      groups.push_back(static_cast<HeroGroup>(g));
      full = true;
      // In a deck of six no other group can have members left, so the scan can stop.
      break;
    }
    if (n >= 3) {
      ActivateSynergy(g, false, bPlayerSynergy);
      if (bPlayerSynergy) groups.push_back(static_cast<HeroGroup>(g));
    }
  }
  if (!bPlayerSynergy) return;
  // Raised with an empty list as well, so that SynergyDeploy hides the buttons of an earlier deck.
  OnSynergyChanged.Invoke(groups, full);
}

void SynergyActivator::ActivateSynergy(int index, bool bFullSynergy, bool bPlayerSynergy) {
  switch (index) {
    case 0: Expedition(bFullSynergy, bPlayerSynergy); break;
    case 1: Kingdom(bFullSynergy, bPlayerSynergy); break;
    case 2: Street(bFullSynergy, bPlayerSynergy); break;
    case 3: Rebel(bFullSynergy, bPlayerSynergy); break;
    case 4: Armada(bFullSynergy, bPlayerSynergy); break;
    case 5: Wild(bFullSynergy, bPlayerSynergy); break;
    case 6: Military(bFullSynergy, bPlayerSynergy); break;
    case 7: Project(bFullSynergy, bPlayerSynergy); break;
    default: Log::Error("synergy: no group ", index); break;
  }
}

void SynergyActivator::Expedition(bool full, bool mine) {
  (mine ? waveWinEnergy : opWaveWinEnergy) = full ? 2 : 1;
}

// A full synergy writes only the ratio for all enemies and leaves the non-boss ratio as it was; a
// half one does the reverse.
void SynergyActivator::Kingdom(bool full, bool mine) {
  if (full)
    (mine ? allEnemyHPRatio : opAllEnemyHPRatio) = 0.92f;
  else
    (mine ? normalEnemyHPRatio : opNormalEnemyHPRatio) = 0.92f;
}

void SynergyActivator::Street(bool full, bool mine) {
  (mine ? waveLoseEnergy : opWaveLoseEnergy) = full ? 2 : 1;
}

void SynergyActivator::Rebel(bool full, bool mine) { (mine ? doubleBlock : opDoubleBlock) = full ? 8 : 4; }

void SynergyActivator::Armada(bool full, bool mine) { (mine ? addDmg : opAddDmg) = full ? 1.16f : 1.08f; }

// Full does not set the half flag as well; the board hook passes both flags on separately.
void SynergyActivator::Wild(bool full, bool mine) {
  if (full)
    (mine ? heroChance6 : opHeroChance6) = true;
  else
    (mine ? heroChance3 : opHeroChance3) = true;
}

// Unlike Kingdom this raises health, and on the other side's enemies: 100 HP times 1.1f is 110.
void SynergyActivator::Military(bool full, bool mine) {
  if (full)
    (mine ? allOpEnemyHPRatio : opAllOpEnemyHPRatio) = 1.1f;
  else
    (mine ? normalOpEnemyHPRatio : opNormalOpEnemyHPRatio) = 1.1f;
}

void SynergyActivator::Project(bool full, bool mine) { (mine ? addHP : opAddHP) = full ? 1.25f : 1.1f; }

}  // namespace qv
