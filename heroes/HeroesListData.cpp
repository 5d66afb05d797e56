/*
 * Looks up records by their position in the list or by catalogue index, two numbers that need not
 * agree.
 */
#include "heroes/HeroesListData.h"

namespace qv {

HeroData* HeroesListData::At(int position) const {
  if (position < 0 || position >= Count()) return nullptr;
  return heroesList[static_cast<std::size_t>(position)];
}

int HeroesListData::FindIndex(int catalogueIndex) const {
  for (int i = 0; i < Count(); ++i) {
    const HeroData* h = heroesList[static_cast<std::size_t>(i)];
    // Null entries are skipped but still count as positions.
    if (h != nullptr && h->index == catalogueIndex) return i;
  }
  return -1;
}

}  // namespace qv
