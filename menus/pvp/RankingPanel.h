#pragma once
// The ranking: the ten players with the most rank points, revealed one row every 0.25 s, and the
// player's own row.
//
//   RankingButton   enabled when shown; a press disables it, reads the server status (no check follows)
//                   and shows the ranking panel
//   RankingPanel    when shown: hides its rows, empties DBManager.rankers, shows the waiting indicator
//                   and asks DBManager.GetRankers(); UpdatePanel (on OnRankingLoaded) hides the
//                   indicator and reveals min(10, rankers) rows. A failed query leaves the indicator
//                   shown and no rows. On the embedded store a note says the list holds only this device.
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"

namespace qv {

class Button;
class Label;
class Ranker;

class RankingPanel : public Component {
 public:
  QV_CLONEABLE(RankingPanel)
  std::vector<Ref<Ranker>> Rankers;  // at least ten rows, hidden until filled
  Ref<GameObject> LoadingPrefab;
  Ref<Label> storeNote;
  bool bLoadingRankers = false;
  int nRankers = 0;
  float revealSeconds = 0.25f;

  void UpdatePanel();
  void DeactivateRankers();
  int ShownRows() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Task ActivateRankers();
  TaskHandle reveal_;
};

class RankingButton : public Component {
 public:
  QV_CLONEABLE(RankingButton)
  Ref<Button> button;               // default: the Button on the same object
  std::function<void()> showPanel;  // shows the ranking panel

  void OnEnable() override;
  void OnDisable() override;

 private:
  Task TaskOnClick();
};

}  // namespace qv
