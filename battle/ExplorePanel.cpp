/*
 * Copies a stage button's battle and deck into the panel, then starts that battle once the server
 * status has been read. UpdatePanel comes before the panel is activated; OnEnable then hooks up
 * the start button, and OnDisable undoes this and hides the reward markers.
 */
#include "battle/ExplorePanel.h"

#include "battle/BattleStart.h"
#include "battle/ExploreButton.h"
#include "battle/GameManager.h"
#include "battle/ResultLeagueLine.h"
#include "data/DBManager.h"
#include "data/ListFormats.h"
#include "heroes/HeroCatalogue.h"
#include "platform/services/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace qv {

std::string ExplorePanel::LevelText(int level) {
  return level == 11 ? "M" : std::to_string(level);
}

void ExplorePanel::UpdatePanel(const ExploreButton& button) {
  gameInfo = button.gameInfo;
  opTeam = button.opTeam;
  if (auto* t = title.get()) t->text = button.title;
  if (auto* i = exploreImage.get()) i->sprite = button.exploreSprite;
  const auto* db = DBManager::Instance();
  const auto items = SplitListItems(opTeam);
  // Walks the six places, not the deck entries: places beyond a shorter deck are hidden, and
  // entries beyond the sixth are ignored.
  for (std::size_t i = 0; i < opTeamHeroes.size(); ++i) {
    Image* pic = opTeamHeroes[i].get();
    Label* lv = opHeroesLV[i].get();
    if (i >= items.size()) {
      if (pic) pic->gameObject()->SetActive(false);
      if (lv) lv->text.clear();
      continue;
    }
    const auto fields = SplitFields(items[i]);
    std::int32_t idx = -1, level = 0;
    // The field count is tested first, so fields[1] is read only when it exists. An entry "7,11"
    // gives hero 7 with level "M".
    const bool ok = fields.size() == 2 && ParseInt32(fields[0], idx) && ParseInt32(fields[1], level);
    const HeroData* h = ok && db ? db->totalHeroes.At(idx) : nullptr;
    if (!ok) Log::Error("stage panel: entry ", i, " of the stage's deck is not \"index,level\"");
    if (pic) {
      pic->gameObject()->SetActive(true);
      // A number without hero data still yields a sprite name, such as "Hero-7"; an entry that
      // can't be parsed shows "sealedHero" and the level "?".
      pic->sprite = h ? h->heroSprite : (ok ? "Hero-" + std::to_string(idx) : "sealedHero");
    }
    if (lv) lv->text = ok ? LevelText(level) : "?";
  }
  if (auto* s = stageInfo.get()) s->text.clear();
  const int progress = db ? db->PlayerInfo.stage : 0;
  // With a stored progress of 5 this marker shows for stage 5, but not for 4 or 6.
  if (auto* m = RewardMsOBJ.get()) m->SetActive(gameInfo.stage == progress);
  if (auto* c = RewardCoinOBJ.get()) c->SetActive(true);
  if (const auto* gm = GameManager::Instance()) {
    if (auto* g = rewardGoldText.get()) g->text = std::to_string(gm->GetRewardGoldInfo(gameInfo));
    if (auto* c = rewardCoinButton.get()) c->text = CoinText(gm->GetRewardCoinInfo(gameInfo, false));
  }
}

void ExplorePanel::OnEnable() {
  if (auto* b = StartButton.get()) {
    b->interactable = true;
    Ref<ExplorePanel> self(this);
    b->onClick.Add(this, [self] {
      if (self) self->TaskOnClick();
    });
  }
}

void ExplorePanel::OnDisable() {
  if (auto* b = StartButton.get()) b->onClick.Remove(this);
  if (auto* m = RewardMsOBJ.get()) m->SetActive(false);
  if (auto* c = RewardCoinOBJ.get()) c->SetActive(false);
}

void ExplorePanel::TaskOnClick() {
  StartTask(StartWhenOpen(StartButton, gameInfo,
                          MatchEntry(std::string(kBotPlayerID), gameInfo.title, 1000, opTeam)));
}

// The arguments are taken by value because the coroutine uses them after its wait, when the panel
// may be gone or filled with another stage. The button is disabled before the wait, so a second
// press can't start a second battle.
Task ExplorePanel::StartWhenOpen(Ref<Button> start, GameInfo info, MatchEntry opponent) {
  if (auto* b = start.get()) b->interactable = false;
  auto* db = DBManager::Instance();
  if (!db) {
    Log::Error("battle start: no player-data manager");
    co_return;
  }
  co_await WaitFor(db->LoadServerStatus());
  StartBattleIfOpen(info, opponent, 0);
}

}  // namespace qv
