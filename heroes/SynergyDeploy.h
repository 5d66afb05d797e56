#pragma once
// SynergyDeploy: shows the player's active synergies as up to three group buttons (one full, or up to two
// half synergies), each with the group's icon and a press-and-hold text.
//
//   OnEnable    reads the player's progress; listens to SynergyActivator::OnSynergyChanged; from progress 2
//               on it resets the synergy state and checks the selected deck, which redraws through the event
//   OnDisable   stops listening
//   UpdateSynergyDeploy(groups, full)   hides all buttons, then shows what the list holds (nullptr: none)
//
// The press-and-hold text goes to the BoardText label on (or under) each button; it comes from the
// localisation table "DECK", key group name + "6" (full) or + "3" (half), through `LookupText`, which may
// answer later (a text not loaded yet is filled in when it arrives). Icons are sprite names of the group
// atlas, named after the group. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "heroes/CombatViews.h"
#include "heroes/GameEnums.h"
#include "platform/engine/GameObject.h"

namespace qv {

class SynergyDeploy : public Component {
 public:
  QV_CLONEABLE(SynergyDeploy)

  std::string groupAtlas;                 // atlas holding one icon per group
  GameObject* FullSynergyButton = nullptr;
  SpriteView* fullSynergyIcon = nullptr;
  GameObject* HalfSynergyButton1 = nullptr;
  SpriteView* halfSynergyIcon1 = nullptr;
  GameObject* HalfSynergyButton2 = nullptr;
  SpriteView* halfSynergyIcon2 = nullptr;
  int stage = 0;

  // Localised text of `key` in `table`, handed to `done` now or later on the main thread. Default: the
  // key itself, at once.
  using TextLookup = std::function<void(const std::string& table, const std::string& key,
                                        std::function<void(const std::string&)> done)>;
  static inline TextLookup LookupText;

  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

  void UpdateSynergyDeploy(const std::vector<HeroGroup>* synergiedGroup, bool bFullSynergy);

 private:
  void Fill(GameObject* button, SpriteView* icon, HeroGroup group, const char* suffix);
};

}  // namespace qv
