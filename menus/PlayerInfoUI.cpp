/*
 * Fills the player panel from DBManager's record and animates a rise in gold or moonstones.
 * OnEnable and every OnPlayerLoaded event lead to UpdatePlayerInfo, which either shows the amounts
 * directly or starts UpdateWallet. Both ways end in ShowWallet, which also records the amounts for
 * the next panel of the run.
 */
#include "menus/PlayerInfoUI.h"

#include "data/DBManager.h"
#include "data/Leagues.h"
#include "platform/services/Localization.h"
#include "platform/ui/Graphic.h"

namespace qv {
namespace {
// What the panel showed last in this run (-1: nothing yet).
std::int64_t gShownGold = -1, gShownMoonstone = -1;
}  // namespace

void PlayerInfoUI::ForgetShownAmounts() {
  gShownGold = gShownMoonstone = -1;
}

std::string PlayerInfoUI::RankText(std::int32_t rankPoint) {
  const UserRank rank = ComputeRank(rankPoint);
  const auto lp = static_cast<std::int64_t>((static_cast<double>(rankPoint) - 1000.0) * 0.5);
  return Localization::Instance().Text("League", EnumName(rank)) + " " + std::to_string(lp) + " LP";
}

// A gap below 10 yields 0, so the closing assignment in UpdateWallet is what reaches the target.
// Subtracting as double avoids integer overflow.
std::int32_t PlayerInfoUI::CountUpStep(std::int32_t shown, std::int32_t target) {
  return static_cast<std::int32_t>((static_cast<double>(target) - shown) * 0.1);
}

void PlayerInfoUI::OnEnable() {
  if (gShownGold >= 0) {
    prevGold = static_cast<std::int32_t>(gShownGold);
    prevMoonstone = static_cast<std::int32_t>(gShownMoonstone);
  }
  UpdatePlayerInfo();
  Ref<PlayerInfoUI> self(this);
  DBManager::OnPlayerLoaded.Add(this, [self] {
    if (self) self->UpdatePlayerInfo();
  });
}

void PlayerInfoUI::OnDisable() {
  DBManager::OnPlayerLoaded.Remove(this);
  bWalletUpdating = false;
}

void PlayerInfoUI::ShowWallet(std::int32_t gold, std::int32_t moonstone) {
  if (Label* l = UI_gold.get()) l->text = std::to_string(gold);
  if (Label* l = UI_moonstone.get()) l->text = std::to_string(moonstone);
  gShownGold = gold;
  gShownMoonstone = moonstone;
}

void PlayerInfoUI::UpdatePlayerInfo() {
  const DBManager* db = DBManager::Instance();
  if (!db) return;
  pInfo = db->PlayerInfo;
  if (Label* l = UI_playerName.get()) l->text = pInfo.playerName;
  // A rank without its own entry in rankColors falls back to entry 0, so the table must not be
  // empty.
  const auto rank = static_cast<size_t>(EnumValue(ComputeRank(pInfo.rankPoint)));
  const Color colour = db->rankColors[rank < db->rankColors.size() ? rank : 0];
  if (Image* i = UserRankIcon.get()) {
    i->sprite = std::string(EnumName(ComputeRank(pInfo.rankPoint)));
    i->color = colour;
  }
  if (Label* l = UserRankText.get()) {
    l->text = RankText(pInfo.rankPoint);
    l->color = colour;
  }
  const bool firstShow = gShownGold < 0;
  if (firstShow || (pInfo.gold <= prevGold && pInfo.moonstone <= prevMoonstone)) {
    wallet_.Stop();
    bWalletUpdating = false;
    prevGold = pInfo.gold;
    prevMoonstone = pInfo.moonstone;
    ShowWallet(prevGold, prevMoonstone);
    return;
  }
  // prevGold and prevMoonstone hold the amounts reached so far, so a replacing count-up continues
  // from the figures on screen.
  wallet_.Stop();
  wallet_ = StartTask(UpdateWallet(pInfo));
}

Task PlayerInfoUI::UpdateWallet(qv::PlayerInfo playerInfo) {
  bWalletUpdating = true;
  for (int step = 0; step < kSteps; ++step) {
    prevGold += CountUpStep(prevGold, playerInfo.gold);
    prevMoonstone += CountUpStep(prevMoonstone, playerInfo.moonstone);
    ShowWallet(prevGold, prevMoonstone);
    co_await WaitForSecondsRealtime(kStepSeconds);
  }
  prevGold = playerInfo.gold;
  prevMoonstone = playerInfo.moonstone;
  ShowWallet(prevGold, prevMoonstone);
  bWalletUpdating = false;
}

}  // namespace qv
