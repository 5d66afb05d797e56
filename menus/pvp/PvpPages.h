#pragma once
// The main menu's PvP pages and the screens they open.
//
//   "rank"     (GameManager.sceneNumber 2)  league slider with LP and the next league, the league reward
//              line, the opponent search (SearchPanel, covering the menu) and the ranking (RankingPanel,
//              covering the menu)
//   "defense"  (sceneNumber 1)  the defence-deck reminder, the defence log with revenge and refresh
//
//   RegisterPvpPages()   adds both pages to the menu registry (scenes/MenuPageList.cpp calls it)
//   BuildRankPage(root) / BuildDefensePage(root)   the builders, for tests and tools
//   BuildSearchPanel(parent) / BuildRankingPanel(parent)   the covering screens, built hidden
//   OpenSearchScreen() / OpenRankingScreen()   open them as menu overlays (back control, Escape)
#include <string>

#include "platform/engine/GameObject.h"

namespace qv {

class SearchPanel;
class RankingPanel;
class MatchButton;
class RevengeButton;
class DefenseLogPanel;

// Left-to-right places of the menu toggles (the exploration page stands before them).
inline constexpr int kExplorePageOrder = 20;
inline constexpr int kDefensePageOrder = 30;
inline constexpr int kRankPageOrder = 40;

// Registers the pages unless a page of the same id is registered already.
void RegisterPvpPages();
bool MenuPageRegistered(const std::string& id);
void BuildRankPage(GameObject& root);
void BuildDefensePage(GameObject& root);
SearchPanel* BuildSearchPanel(GameObject* parent);
RankingPanel* BuildRankingPanel(GameObject* parent);
GameObject* OpenSearchScreen();
GameObject* OpenRankingScreen();
MatchButton* BuildMatchCard(GameObject* parent);
RevengeButton* BuildRevengeEntry(GameObject* parent);

}  // namespace qv
