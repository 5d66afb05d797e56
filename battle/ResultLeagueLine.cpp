/*
 * Turns result data into shown text (league points, coin names, the coloured league line) and runs
 * reward writes in sequence. The texts go through the localisation helpers, with plain numbers as
 * a fallback for coins. RunInOrder moves its steps into shared storage, and RunFrom then links
 * each step to the next by a continuation.
 */
#include "battle/ResultLeagueLine.h"

#include <cstdio>
#include <memory>

#include "battle/BattleTexts.h"
#include "data/DBManager.h"
#include "platform/services/Localization.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteLibrary.h"

namespace qv {
namespace {

// Each continuation holds the shared list, which keeps the steps alive after RunInOrder has
// returned. The finished step's result is not looked at, so a fault does not stop the chain.
void RunFrom(std::shared_ptr<std::vector<RewardStep>> steps, std::size_t i) {
  if (i >= steps->size()) return;
  Async<Unit> a = (*steps)[i]();
  a.Then([steps, i](const Async<Unit>&) { RunFrom(steps, i + 1); });
}

std::string Hex(Color c) {
  // Clamping keeps each channel to two hex digits, and adding 0.5 rounds: 0.5 becomes 128, written
  // 80.
  auto b = [](float v) { return static_cast<int>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
  return buf;
}

}  // namespace

void RunInOrder(std::vector<RewardStep> steps) {
  RunFrom(std::make_shared<std::vector<RewardStep>>(std::move(steps)), 0);
}

std::string RankChangeText(int rValueChanged) {
  // The cast cuts toward zero on both sides: 17 gives 8, -17 gives -8, and 1 or -1 gives 0, shown
  // without a sign.
  const int shown = static_cast<int>(rValueChanged * 0.5);
  std::string out = shown > 0 ? "+" : "";
  out += std::to_string(shown);
  out += " ";
  out += GameText("LP");
  return out;
}

std::string CoinText(const EnchantCoin& coin) {
  static const char* kGrades[] = {"I", "II", "III", "IV", "V", "VI"};
  std::string kind = coin.IsRarityCoin() ? GameText("CoinRarity")
                                         : std::string(EnumName(static_cast<HeroGroup>(coin.coinIdx)));
  if (!coin.IsRarityCoin() && !kind.empty()) kind = GameText("Group" + kind);
  if (kind.empty()) kind = std::to_string(coin.coinIdx);
  // Grades count from 0, so grade 2 reads III; outside the table the number plus one is shown, so
  // 6 reads 7.
  const int g = coin.coinGrade;
  return GameText(
      "CoinName",
      {{"(kind)", kind}, {"(grade)", g >= 0 && g < 6 ? std::string(kGrades[g]) : std::to_string(g + 1)}});
}

std::string LeagueName(UserRank rank) {
  return Localization::Instance().Text("League", EnumName(rank));
}

void LeagueLine::Show(int rValueChanged) const {
  const auto* db = DBManager::Instance();
  const UserRank rank = db ? db->userRank : UserRank::Beginner;
  // The modulo keeps the index inside a colour table shorter than the list of ranks.
  const Color c =
      db ? db->rankColors[static_cast<std::size_t>(EnumValue(rank)) % db->rankColors.size()] : Color::White();
  if (auto* icon = rankIcon.get()) {
    icon->color = c;
    const std::string picture(EnumName(rank));
    // Without a picture of that name the icon keeps its sprite and only takes the league colour.
    if (SpriteLibrary::Has(picture)) icon->sprite = picture;
  }
  if (auto* name = rankName.get()) name->text = "<color=" + Hex(c) + ">" + LeagueName(rank) + "</color>";
  if (auto* t = rankChangedText.get()) t->text = RankChangeText(rValueChanged);
  if (auto* p = RankChangedPanel.get()) p->SetActive(true);
}

}  // namespace qv
