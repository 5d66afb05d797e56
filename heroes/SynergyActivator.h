#pragma once
// SynergyActivator: the group bonuses of both sides of a battle, computed from the two decks.
//
//   Initialize()                     reset every bonus (call before checking decks)
//   CheckSynergy(deck, bPlayer)      count the deck by group and write the bonuses it earns; for the
//                                    player's side raise OnSynergyChanged(groups, bFullSynergy)
//   ActivateSynergy(group, full, p)  write one group's bonus (never clears anything)
//   Values()                         the shared instance, or reset values when there is none
//
// A deck earns a half synergy for 3 to 5 heroes of a group and a full one for all 6. Readers take the
// values when they are set up (a hero when placed, a base and a spawner at battle start, an enemy when it
// spawns, a block when created), so a later check in a menu leaves running objects alone.
//
// Single instance: the first object claims Instance() and survives scene changes; a later copy removes
// itself. The instance installs the boards' synergy hook (BattleHooks::synergy) when it claims. Main thread.
#include <array>
#include <string>
#include <vector>

#include "heroes/GameEnums.h"
#include "heroes/HeroesListData.h"
#include "platform/engine/Event.h"
#include "platform/engine/SingleInstance.h"

namespace qv {

class SynergyActivator : public SingleInstance<SynergyActivator> {
 public:
  QV_CLONEABLE(SynergyActivator)

  // "own" enemies attack that side's base; the prefix op marks the opponent's copy of a value.
  float normalEnemyHPRatio = 1;      // Kingdom half, player: own non-boss enemies
  float opNormalEnemyHPRatio = 1;
  float allEnemyHPRatio = 1;         // Kingdom full, player: all own enemies
  float opAllEnemyHPRatio = 1;
  float normalOpEnemyHPRatio = 1;    // Military half, player: the opponent's non-boss enemies
  float opNormalOpEnemyHPRatio = 1;  // Military half, opponent: the player's non-boss enemies
  float allOpEnemyHPRatio = 1;       // Military full, player: all of the opponent's enemies
  float opAllOpEnemyHPRatio = 1;
  bool heroChance3 = false;          // Wild half
  bool opHeroChance3 = false;
  bool heroChance6 = false;          // Wild full
  bool opHeroChance6 = false;
  int waveLoseEnergy = 1;            // Street
  int opWaveLoseEnergy = 1;
  int waveWinEnergy = 0;             // Expedition
  int opWaveWinEnergy = 0;
  int doubleBlock = 0;               // Rebel: percent chance of a 4 block
  int opDoubleBlock = 0;
  float addDmg = 1;                  // Armada: hero damage factor
  float opAddDmg = 1;
  float addHP = 1;                   // Project: base health factor
  float opAddHP = 1;
  std::array<std::string, kHeroGroupCount> FullSynergyStrs = DefaultFullStrs();
  std::array<std::string, kHeroGroupCount> HalfSynergyStrs = DefaultHalfStrs();

  // Raised by CheckSynergy for the player's side: the groups with a synergy (group order) and whether it
  // is a full one.
  static inline Event<const std::vector<HeroGroup>&, bool> OnSynergyChanged;

  void Awake() override;

  void Initialize();
  void CheckSynergy(const HeroesListData& deck, bool bPlayerSynergy);
  void ActivateSynergy(int index, bool bFullSynergy, bool bPlayerSynergy);

  void Expedition(bool bFullSynergy, bool MySenergy);
  void Kingdom(bool bFullSynergy, bool MySenergy);
  void Street(bool bFullSynergy, bool MySenergy);
  void Rebel(bool bFullSynergy, bool MySenergy);
  void Armada(bool bFullSynergy, bool MySenergy);
  void Wild(bool bFullSynergy, bool MySenergy);
  void Military(bool bFullSynergy, bool MySenergy);
  void Project(bool bFullSynergy, bool MySenergy);

  static const SynergyActivator& Values();

  static std::array<std::string, kHeroGroupCount> DefaultFullStrs();
  static std::array<std::string, kHeroGroupCount> DefaultHalfStrs();
};

}  // namespace qv
