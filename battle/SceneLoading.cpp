#include "battle/SceneLoading.h"

#include "battle/SceneChanger.h"
#include "data/DBManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"

namespace qv {
namespace {

// A load held back by a closed server stays pending in the engine after its loading screen is gone; the
// next loading screen for the same scene takes it over instead of asking for a second one (the engine
// refuses a load while another is pending).
std::shared_ptr<SceneLoadOperation>& HeldLoad() {
  static std::shared_ptr<SceneLoadOperation> op;
  return op;
}

}  // namespace

void SceneLoading::OnEnable() {
  Time::SetTimeScale(1);  // a battle left while paused must not freeze the next scene
  Ref<SceneLoading> self(this);
  DBManager::OnPlayerLoaded.Add(this, [self] {
    if (self) self->PlayerLoaded();
  });
  if (bWaitingLoad) return;
  bWaitingLoad = true;
  auto* db = DBManager::Instance();
  if (!db || db->SignedInUser().empty()) {
    PlayerLoaded();
    return;
  }
  db->LoadUserDB(db->SignedInUser()).Then([self](const Async<Unit>& r) {
    if (!self) return;
    if (r.IsFaulted()) {
      Log::Error("loading: the player record could not be reloaded: ", r.Error());
      return;  // the loading screen stays; the database layer has logged the cause
    }
    self->PlayerLoaded();
  });
}

void SceneLoading::OnDisable() {
  DBManager::OnPlayerLoaded.Remove(this);
}

void SceneLoading::PlayerLoaded() {
  if (bLoading) return;
  bLoading = true;
  StartTask(LoadNext());
}

Task SceneLoading::LoadNext() {
  auto* sc = SceneChanger::Instance();
  const std::string next = sc ? sc->nextScene : std::string();
  if (next.empty() || !SceneManager::Has(next)) {
    Log::Error("loading: no scene to load (\"", next, "\")");
    co_return;
  }
  bool gate = true;
  if (auto* db = DBManager::Instance()) {
    co_await WaitFor(db->LoadServerStatus());
  }
  auto& held = HeldLoad();
  if (held && !held->isDone()) {
    if (held->sceneName() != next) {
      Log::Error("loading: \"", held->sceneName(), "\" is still held back; \"", next, "\" cannot load now");
      co_return;
    }
    op_ = held;
  } else {
    op_ = SceneManager::LoadSceneAsync(next);
    if (op_->isDone()) co_return;  // refused; the engine has logged why
    held = op_;
  }
  op_->allowSceneActivation = false;
  bool checked = false;
  while (true) {
    if (op_->isDone()) {
      bLoading = false;
      HeldLoad().reset();
      co_return;
    }
    if (auto* l = progressText.get())
      l->text = "Loading " + std::to_string(static_cast<int>(op_->progress() * 100)) + "%";
    if (!checked && op_->progress() >= 0.75f) {
      checked = true;
      auto* db = DBManager::Instance();
      gate = !db || db->CheckServerStatus();
      co_await WaitForSecondsRealtime(kShowDelaySeconds);
      if (gate)
        op_->allowSceneActivation = true;
      else
        Log::Info("loading: the server is closed; staying on the loading screen");
    }
    co_await NextFrame();
  }
}

}  // namespace qv
