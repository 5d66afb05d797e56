#pragma once
// The lose panel: the league line in ranked battles; nothing to pay.
#include "battle/ResultLeagueLine.h"

namespace qv {

class ResultLosePanel : public Component {
 public:
  QV_CLONEABLE(ResultLosePanel)
  LeagueLine league;
  Ref<Button> goToMenuButton;
  Ref<Label> saveProblemText;  // hidden unless the result could not be stored

  void UpdatePanel(int rValueChanged, int highest);
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace qv
