#pragma once
// SearchPanel: the opponent search. When shown it asks matchmaking for two opponents (unless two are
// already waiting in DBManager.opList) and shows a waiting indicator until OnSearched; then one card
// (MatchButton) per opponent, made by the card builder.
//
// The cards are kept while the panel is not rebuilt; a battle started from a card empties opList, so the
// next visit searches again. A failed matchmaking query leaves the indicator shown (reopen to retry).
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"

namespace qv {

class Label;
class MatchButton;

class SearchPanel : public Component {
 public:
  QV_CLONEABLE(SearchPanel)
  // Builds one inactive card under `parent` (the screen's layout of an opponent entry).
  std::function<MatchButton*(GameObject* parent)> MatchButtonTemplate;
  Ref<GameObject> LoadingUI;
  Ref<GameObject> entriesRoot;  // where the cards go (default: this object)
  Ref<Label> storeNote;         // says that opponents are computer players on the embedded store
  float cardSpacing = 330;

  void UpdateSearched();
  void OnEnable() override;
  void OnDisable() override;
  int EntryCount() const;
  std::vector<MatchButton*> Entries() const;
};

}  // namespace qv
