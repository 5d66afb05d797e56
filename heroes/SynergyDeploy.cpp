/*
 * Redraws the synergy buttons whenever a check of the player's deck raises its event. OnEnable can
 * start such a check itself; the drawing then comes back through the listener to
 * UpdateSynergyDeploy and Fill.
 */
#include "heroes/SynergyDeploy.h"

#include "battle/BattleHooks.h"
#include "enemies/LaneHooks.h"
#include "heroes/SynergyActivator.h"

namespace qv {

void SynergyDeploy::OnEnable() {
  stage = LaneHooks::PlayerStage();
  // Registered before the check below, because that check raises the event that draws the buttons.
  // It also precedes the progress test, so checks started elsewhere still redraw.
  SynergyActivator::OnSynergyChanged.Add(
      this, [this](const std::vector<HeroGroup>& groups, bool full) { UpdateSynergyDeploy(&groups, full); });
  if (stage < 2) return;
  SynergyActivator* synergy = SynergyActivator::Instance();
  const HeroesListData* deck = BattleHooks::Deck(true);
  if (!synergy || !deck) return;
  // This resets the opponent's bonuses too, and the check below restores only the player's.
  synergy->Initialize();
  synergy->CheckSynergy(*deck, true);
}

void SynergyDeploy::OnDisable() { SynergyActivator::OnSynergyChanged.Remove(this); }

void SynergyDeploy::OnCloned(const CloneMap& map) {
  map.Remap(FullSynergyButton);
  map.Remap(fullSynergyIcon);
  map.Remap(HalfSynergyButton1);
  map.Remap(halfSynergyIcon1);
  map.Remap(HalfSynergyButton2);
  map.Remap(halfSynergyIcon2);
}

void SynergyDeploy::UpdateSynergyDeploy(const std::vector<HeroGroup>* synergiedGroup, bool bFullSynergy) {
  for (GameObject* b : {FullSynergyButton, HalfSynergyButton1, HalfSynergyButton2})
    if (b) b->SetActive(false);
  if (!synergiedGroup) return;
  const std::vector<HeroGroup>& groups = *synergiedGroup;
  if (bFullSynergy && !groups.empty()) {
    Fill(FullSynergyButton, fullSynergyIcon, groups[0], "6");
  } else if (groups.size() == 2) {
    // The first group goes to button 2, the same place a single half synergy uses.
    Fill(HalfSynergyButton2, halfSynergyIcon2, groups[0], "3");
    Fill(HalfSynergyButton1, halfSynergyIcon1, groups[1], "3");
  } else if (groups.size() == 1) {
    Fill(HalfSynergyButton2, halfSynergyIcon2, groups[0], "3");
  }
}

void SynergyDeploy::Fill(GameObject* button, SpriteView* icon, HeroGroup group, const char* suffix) {
  const std::string name(EnumName(group));
  if (icon) icon->sprite = name;
  if (!button) return;
  // The lookup may answer after the button is gone, so the callback holds a Ref and tests it
  // instead of using the raw pointer.
  Ref<GameObject> target(button);
  auto done = [target](const std::string& text) {
    if (GameObject* b = target.get()) ShowText(b, text);
  };
  const std::string key = name + suffix;
  if (LookupText)
    LookupText("DECK", key, done);
  else
    done(key);
  button->SetActive(true);
}

}  // namespace qv
