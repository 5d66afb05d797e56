/*
 * Redraws the exploration map from the player's progress. One pass over the stage buttons sets
 * what shows and which flag is large, and remembers the current stage's button so that the view
 * can move there. The end area comes after that, so its scroll replaces the one to a button.
 */
#include "battle/StageController.h"

#include "battle/ExploreButton.h"
#include "data/DBManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qv {

void StageController::Refresh() {
  const auto* db = DBManager::Instance();
  stage = progressOverride >= 0 ? progressOverride : (db ? db->PlayerInfo.stage : 0);
  if (db) nGroup = db->nGroup;
  GameObject* current = nullptr;
  for (const auto& ref : stages) {
    ExploreButton* b = ref.get();
    if (!b) continue;
    GameObject* go = b->gameObject();
    if (b->stage > stageLimit) {
      go->SetActive(false);
      continue;
    }
    go->SetActive(stage >= b->stage);
    const bool focused = b->stage == stage;
    if (auto* flag = b->FlagOBJ.get()) {
      flag->sprite = focused ? "focusedFlag" : "normalFlag";
      const float s = focused ? 1.0f : 0.75f;
      flag->gameObject()->transform.localScale = {s, s, 1};
    }
    if (focused) current = go;
  }
  if (current) SnapTo(current);
  if (auto* last = groupLastStages.get()) {
    last->SetActive(stage >= stageLimit);
    if (stage >= stageLimit && last->childCount() > 0) SnapTo(last->GetChild(0));
  }
  // Cloud i lifts once stage / 6 reaches i + 1: at stage 11 only cloud 0 is off, at stage 12 cloud
  // 1 goes too.
  for (std::size_t i = 0; i < stageClouds.size(); ++i)
    if (auto* c = stageClouds[i].get()) c->SetActive(!(static_cast<int>(i) + 1 <= stage / 6));
}

// Puts the target at the centre of the view: the content's pivot becomes the target's place inside it.
void StageController::SnapTo(GameObject* target) {
  RectTransform* content = contentPanel.get();
  if (!content || !target) return;
  const Rect c = content->CanvasRect();
  const Rect t = RectOf(target)->CanvasRect();
  if (c.w <= 0 || c.h <= 0) return;
  const Vector2 offset = t.center() - c.center();
  // A target 250 right of the centre of a 1000 wide content gives pivot x 0.75; zeroing the
  // position then brings that point to the anchor.
  content->pivot = Vector2{0.5f, 0.5f} + Vector2{offset.x / c.w, offset.y / c.h};
  content->anchoredPosition = {0, 0};
}

}  // namespace qv
