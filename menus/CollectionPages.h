#pragma once
// The collection game's pages of the main menu: "shop" (goods and special offers), "heroes" (decks and
// the hero panel) and "dice" (the enchant dice). Called once from RegisterAllMenuPages.
namespace qv {

void RegisterCollectionPages();

}  // namespace qv
