/*
 * Ties the click of the Button on the same object to loading the tutorial scene, using the
 * component's own pointer as the key for adding and removing; without a Button nothing is
 * registered.
 */
#include "tutorial/TutorialButton.h"

#include "battle/SceneChanger.h"
#include "platform/ui/Selectable.h"
#include "tutorial/TutorialManager.h"

namespace qv {

void TutorialButton::OnEnable() {
  if (auto* b = gameObject()->GetComponent<Button>()) b->onClick.Add(this, [] { OpenTutorial(); });
}

void TutorialButton::OnDisable() {
  if (auto* b = gameObject()->GetComponent<Button>()) b->onClick.Remove(this);
}

void TutorialButton::OpenTutorial() {
  SceneChanger::Ensure()->LoadSceneAsyncByName(kTutorialScene);
}

}  // namespace qv
