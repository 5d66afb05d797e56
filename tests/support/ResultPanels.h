#pragma once
// The battle's result panels as the scene holds them: a manager and a hidden win panel wired with the
// gold text, the advertisement button and the save-problem text the settlement touches.
#include "battle/ResultPanelManager.h"
#include "battle/ResultWinPanel.h"
#include "platform/engine/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace qv::test {

struct ResultPanels {
  ResultPanelManager* manager = nullptr;
  ResultWinPanel* win = nullptr;
};

inline ResultPanels BuildResultPanels() {
  ResultPanels out;
  GameObject* root = World::Create("ResultPanels");
  out.manager = root->AddComponent<ResultPanelManager>();
  GameObject* w = World::Create("Win", root);
  w->SetActive(false);
  out.win = w->AddComponent<ResultWinPanel>();
  out.win->goldRewardText = Ref<Label>(World::Create("Gold", w)->AddComponent<Label>());
  out.win->adsRewardButton = Ref<Button>(World::Create("Ads", w)->AddComponent<Button>());
  out.win->saveProblemText = Ref<Label>(World::Create("Problem", w)->AddComponent<Label>());
  out.win->saveProblemText->gameObject()->SetActive(false);
  out.manager->WinPanel = Ref<ResultWinPanel>(out.win);
  return out;
}

}  // namespace qv::test
