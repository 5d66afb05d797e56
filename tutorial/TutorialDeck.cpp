/*
 * Builds the tutorial's heroes on the first call and hands back the same list afterwards, mixing
 * catalogue looks with fixed plain-hero values.
 */
#include "tutorial/TutorialDeck.h"

#include <array>
#include <string>

#include "heroes/HeroCatalogue.h"
#include "heroes/HeroData.h"
#include "platform/services/Log.h"

namespace qv {

const HeroesListData& TutorialDeck::List() {
  // Static because the list stores pointers into this array, so the records must outlive the call
  // and stay in place.
  static std::array<HeroData, kSize> records;
  static HeroesListData list;
  if (!list.Empty()) return list;
  std::vector<std::string> errors;
  auto catalogue = HeroCatalogue::LoadDefault(&errors);
  if (!catalogue) Log::Error("tutorial deck: no hero catalogue; the tutorial heroes keep placeholder looks");
  const HeroBalance balance = catalogue ? catalogue->Balance() : HeroBalance{};
  for (int i = 0; i < kSize; ++i) {
    HeroData& h = records[static_cast<size_t>(i)];
    // The look of catalogue records 1..6 (record 0 is the Civilian, whose own roll would add heroes).
    if (const HeroData* look = catalogue ? catalogue->Get(i + 1) : nullptr) {
      h.index = look->index;
      h.heroName = look->heroName;
      h.heroSprite = look->heroSprite;
      h.heroGroup = look->heroGroup;
      h.heroRarity = look->heroRarity;
    } else {
      // Also taken when a single record is missing: i = 2 gives index 3, name "Hero3" and object
      // "TutorialHero3".
      h.index = i + 1;
      h.heroName = "Hero" + std::to_string(i + 1);
    }
    h.heroClass = "Vanilla";
    h.heroObject = "Tutorial" + h.heroName;
    h.bullet = "Bullet";
    h.skillValues.clear();
    h.skillRates.clear();
    h.namedSkill.clear();
    h.Load(balance);
    // Set after Load and before SetAbility, so the abilities are computed with level 1 in place.
    h.level = 1;
    h.SetAbility();
    list.Add(&h);
  }
  return list;
}

}  // namespace qv
