/*
 * Offers a reward on a button whenever its timer has run out, and claims it through the server
 * gate and the database. A press uses the timer, passes the gate and commits; the offer is then
 * read again from PlayerInfo and the button refreshed. Two flags steer this: initialized keeps
 * FixedUpdate polling while the timer counts, and bClaiming keeps the button disabled from the
 * press until the commit has finished.
 */
#include "services/LeagueRewardItem.h"

#include "data/DBManager.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "services/ServerGate.h"
#include "services/TimerButtonManager.h"
#include "services/TimerButtons.h"

namespace qv {

namespace {
const Color kGrey = Color::FromRGBA8(128, 128, 128);
}

void LeagueRewardItem::Awake() {
  dbManager = Ref<DBManager>(DBManager::Instance());
  if (!buttonScript) buttonScript = Ref<Button>(GetComponent<Button>());
  // The callbacks hold a Ref and test it, because the item may be gone by the time they run.
  Ref<LeagueRewardItem> self(this);
  TimerButtonManager::Instance()->Initialize(buttonID,
                                             [self](const std::string& t, bool i, const std::string& c) {
                                               if (self) self->InitializationComplete(t, i, c);
                                             });
  if (DBManager* db = dbManager.get()) {
    pRank = db->userRank;
    pRankInt = EnumValue(pRank);
    InitializeReward(db->PlayerInfo.leagueReward);
  }
  if (auto* fx = RewardFX.get()) fx->SetActive(false);
}

void LeagueRewardItem::OnEnable() {
  Ref<LeagueRewardItem> self(this);
  if (auto* b = buttonScript.get())
    b->onClick.Add(this, [self] {
      if (self) self->RewardButtonClicked();
    });
}

void LeagueRewardItem::OnDisable() {
  if (auto* b = buttonScript.get()) b->onClick.Remove(this);
  if (auto* fx = RewardFX.get()) fx->SetActive(false);  // its 1 s ends with the screen
}

// Empty or unreadable text falls back to ChangeReward, so the button does not stay without an
// offer; only the unreadable case is logged.
void LeagueRewardItem::InitializeReward(const std::string& text) {
  if (text.empty()) {
    ChangeReward();
    return;
  }
  std::string problem;
  auto r = ParseLeagueReward(text, &problem);
  if (!r) {
    Log::Error("league reward: ", problem, "; a new reward is offered");
    ChangeReward();
    return;
  }
  SetReward(static_cast<RewardType>(r->rewardType), r->amount, r->heroIndex);
}

void LeagueRewardItem::ChangeReward() {
  DBManager* db = dbManager.get();
  if (!db) return;
  LeagueRewardInfo r = db->ChooseLeagueReward();
  SetReward(static_cast<RewardType>(r.rewardType), r.amount, r.heroIndex);
}

// All three fields are set before the UI update, which reads heroIndex for a hero reward.
void LeagueRewardItem::SetReward(RewardType type, int value, int hIndex) {
  rewardType = type;
  rewardValue = value;
  heroIndex = hIndex;
  UpdateRewardUI();
}

void LeagueRewardItem::UpdateRewardUI() {
  if (auto* i = icon.get()) {
    // The order of currencySprites matters: gold at 0, moonstone at 1. Another type, or a hero
    // that is not found, leaves the icon as it was.
    if (rewardType == RewardType::Gold)
      i->sprite = currencySprites[0];
    else if (rewardType == RewardType::Moonstone)
      i->sprite = currencySprites[1];
    else if (rewardType == RewardType::Hero) {
      DBManager* db = dbManager.get();
      if (HeroData* h = db ? db->totalHeroes.At(heroIndex) : nullptr) i->sprite = h->HeroSprite();
    }
  }
  if (auto* v = valueText.get()) v->text = std::to_string(rewardValue);
}

void LeagueRewardItem::Tint(bool white) {
  const Color c = white ? Color::White() : kGrey;
  if (auto* i = icon.get()) i->color = c;
  if (auto* v = valueText.get()) v->color = c;
}

void LeagueRewardItem::InitializationComplete(const std::string& text, bool interactable,
                                              const std::string& completeText) {
  completeText_ = completeText;
  if (auto* t = buttonText.get()) t->text = text;
  if (auto* b = buttonScript.get()) b->interactable = interactable;
  Tint(interactable);
  // Runs last and overrides the values just set: the text comes from the manager, and an expired
  // timer also decides tint and pressability. The passed interactable therefore lasts only while
  // the timer counts.
  RefreshButton();
}

void LeagueRewardItem::RefreshButton() {
  auto* m = TimerButtonManager::Instance();
  if (auto* t = buttonText.get()) t->text = m->GetRemainingTime(buttonID);
  if (m->TimeExpired(buttonID)) {
    Tint(true);
    if (auto* t = buttonText.get()) t->text.clear();
    // A refresh in the middle of a claim must not make the button pressable again.
    if (auto* b = buttonScript.get()) b->interactable = !bClaiming;
    // Stops the polling in FixedUpdate until a later refresh finds the timer counting.
    initialized = false;
  } else {
    initialized = true;
  }
}

void LeagueRewardItem::FixedUpdate() {
  if (!initialized) return;
  currentTime += Time::deltaTime();
  if (currentTime > kTimerRefreshSeconds) {
    // Dropping the overshoot does no harm, since the remaining time is read from the manager and
    // not counted here.
    currentTime = 0;
    RefreshButton();
  }
}

void LeagueRewardItem::RewardButtonClicked() {
  auto* m = TimerButtonManager::Instance();
  // Taken before ButtonClicked, which uses the timer; asked afterwards, the timer could already be
  // counting again and the claim would be lost.
  const bool ready = m->TimeExpired(buttonID) && !bClaiming;
  Ref<LeagueRewardItem> self(this);
  m->ButtonClicked(buttonID, [self](bool expired) {
    if (!self || !expired) return;
    // Initialises the timer again after an expired press, so that the button shows the new state.
    TimerButtonManager::Instance()->Initialize(self->buttonID,
                                               [self](const std::string& t, bool i, const std::string& c) {
                                                 if (self) self->InitializationComplete(t, i, c);
                                               });
  });
  if (!ready) {
    Tint(false);
    return;
  }
  TaskOnClick();
}

void LeagueRewardItem::TaskOnClick() {
  // Must come before the button is disabled below, or each claim would grey the icon.
  if (auto* b = buttonScript.get(); b && !b->interactable) Tint(false);
  // Set before the gate is asked, so refreshes during the wait see the claim.
  bClaiming = true;
  if (auto* b = buttonScript.get()) b->interactable = false;
  Ref<LeagueRewardItem> self(this);
  PassServerGate(this, [self](bool open) {
    LeagueRewardItem* item = self.get();
    DBManager* db = item ? item->dbManager.get() : nullptr;
    if (!db) return;
    // The effect plays only when the gate is open, but the commit runs either way because a closed
    // gate still replaces the offer.
    if (open) {
      if (auto* fx = item->RewardFX.get()) fx->SetActive(true);
      item->StartTask(item->HideFX());
    }
    db->CommitLeagueReward(open).Then([self](const Async<DBManager::CollectionOutcome>&) {
      LeagueRewardItem* it = self.get();
      if (!it) return;
      // Cleared before RefreshButton, which reads it to decide whether the button may be pressed.
      it->bClaiming = false;
      if (DBManager* d = it->dbManager.get()) it->InitializeReward(d->PlayerInfo.leagueReward);
      it->RefreshButton();
    });
  });
}

Task LeagueRewardItem::HideFX() {
  co_await WaitForSeconds(1.0f);
  // Fetched after the wait, as the effect object may have gone in that second.
  if (auto* fx = RewardFX.get()) fx->SetActive(false);
}

}  // namespace qv
