#pragma once
// TutorialDeck: the six heroes the board tutorial plays with. They are plain heroes (class Vanilla: the
// base attack, no skill) at level 1, each with the look of one of the first heroes of the catalogue, so a
// new player meets faces they will see again. They exist only for the tutorial: they are not catalogue
// records and never enter the player's collection.
//
//   const HeroesListData& deck = TutorialDeck::List();   // six records, built on first use
//
// Without a readable catalogue the heroes keep placeholder looks (an error is logged once).
#include "heroes/HeroesListData.h"

namespace qv {

struct TutorialDeck {
  static constexpr int kSize = 6;
  static const HeroesListData& List();
};

}  // namespace qv
