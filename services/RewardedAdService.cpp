/*
 * Plays one house advertisement at a time on an overlay built from scratch in code. Request marks
 * an advertisement as loaded, Show spends that mark and builds the overlay, and the overlay's
 * Update counts the time. Both endings, time run out or closed early, meet in Finished, which
 * removes the overlay and then reports through the handlers. The overlay's done_ flag lets it
 * report its end once.
 */
#include "services/RewardedAdService.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace qv {

HouseAdService::~HouseAdService() {
  if (auto* o = overlay_.get()) {
    // The overlay tests this pointer before it reports, so clearing it keeps a late Update or
    // Close from reaching a destroyed service.
    o->service = nullptr;
    World::Destroy(o->gameObject());
  }
}

void HouseAdService::Request() {
  loaded_ = true;
  // loaded_ is already true, so the handler may call Show at once; the copy keeps the running
  // callback alive if it installs new handlers.
  RewardedAdHandlers h = handlers_;
  if (h.loaded) h.loaded();
}

bool HouseAdService::IsShowing() const {
  return static_cast<bool>(overlay_);
}

GameObject* HouseAdService::overlay() const {
  return overlay_ ? overlay_->gameObject() : nullptr;
}

void HouseAdService::Show() {
  if (!loaded_ || overlay_) {
    if (handlers_.failedToShow)
      handlers_.failedToShow(overlay_ ? "an advertisement is already showing" : "no advertisement loaded");
    return;
  }
  loaded_ = false;
  GameObject* root = World::Create("HouseAd");
  // Stays inactive until the overlay has its service, duration and label.
  root->SetActive(false);
  World::DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 1000;
  RectOf(root);
  GameObject* back = World::Create("Backdrop", root);
  RectOf(back)->Stretch();
  back->AddComponent<Image>()->color = Color{0.05f, 0.07f, 0.12f, 0.96f};
  GameObject* title = World::Create("Title", root);
  RectOf(title)->Place({0.5f, 0.5f}, {0, 120}, {640, 200});
  auto* t = title->AddComponent<Label>("<b>QUORVANE</b>\nMerge, summon, defend.\nNew heroes every week!");
  t->fontSize = 44;
  GameObject* count = World::Create("Countdown", root);
  RectOf(count)->Place({0.5f, 0.5f}, {0, -120}, {640, 80});
  count->AddComponent<Label>("")->fontSize = 32;
  GameObject* hint = World::Create("CloseHint", root);
  RectOf(hint)->Place({0.5f, 0}, {0, 80}, {640, 60});
  hint->AddComponent<Label>("Esc: close (no reward)")->fontSize = 24;
  auto* o = root->AddComponent<HouseAdOverlay>();
  o->service = this;
  o->duration = adSeconds_;
  o->countdownLabel = Ref<GameObject>(count);
  overlay_ = Ref<HouseAdOverlay>(o);
  root->SetActive(true);
  if (handlers_.opening) handlers_.opening();
}

void HouseAdService::Close() {
  if (auto* o = overlay_.get()) o->Close();
}

void HouseAdService::Finished(bool watchedToEnd) {
  if (auto* o = overlay_.get()) World::Destroy(o->gameObject());
  // Cleared before the handlers run: Show refuses while overlay_ is set, so a closed handler could
  // not start the next advertisement otherwise.
  overlay_.reset();
  // A closed handler may install new handlers (the next advertisement); call from a copy.
  RewardedAdHandlers h = handlers_;
  if (watchedToEnd && h.earnedReward) h.earnedReward();
  if (h.closed) h.closed();
}

void HouseAdOverlay::Close() {
  if (done_) return;
  done_ = true;
  if (service) service->Finished(false);
}

void HouseAdOverlay::Update() {
  if (done_) return;
  if (Input::GetKeyDown(Key::Escape)) {
    Close();
    return;
  }
  elapsed += Time::unscaledDeltaTime();
  // Rounds up and stops at zero: with duration 5 and elapsed 4.2 the label reads 1 s.
  if (auto* c = countdownLabel.get())
    if (auto* l = c->GetComponent<Label>())
      l->text = "Reward in " +
                std::to_string(static_cast<int>(std::ceil(std::max(0.0f, duration - elapsed)))) + " s";
  if (elapsed >= duration) {
    done_ = true;
    if (service) service->Finished(true);
  }
}

}  // namespace qv
