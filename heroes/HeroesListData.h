#pragma once
// HeroesListData: an ordered list of hero records that it does not own (the catalogue, each deck, the
// opponent's deck, the deck being edited). Several lists may point at the same record, so a level change
// made through one shows in all of them.
//
// Contract: the pointed-to records must outlive the list. Catalogue records live for the whole run;
// the opponent's deck records live as long as their owner (the player-data manager).
#include <cstddef>
#include <vector>

#include "heroes/HeroData.h"

namespace qv {

class HeroesListData {
 public:
  std::vector<HeroData*> heroesList;

  int Count() const { return static_cast<int>(heroesList.size()); }
  bool Empty() const { return heroesList.empty(); }
  // nullptr for a position outside the list (a stale stored index must not crash a menu).
  HeroData* At(int position) const;
  // First position holding a record with that catalogue index, or -1.
  int FindIndex(int catalogueIndex) const;
  void Add(HeroData* hero) { heroesList.push_back(hero); }
  void Clear() { heroesList.clear(); }

  auto begin() const { return heroesList.begin(); }
  auto end() const { return heroesList.end(); }
};

}  // namespace qv
