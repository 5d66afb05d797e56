/*
 * Draws enchant coins as small pictures with a bubble that tells their bonus, and fills a row of
 * slots with the player's coins. RewardPanel rebuilds its row from DBManager each time it is
 * enabled, making one button per coin. Each button keeps its own coin, from which UpdateCoinButton
 * picks the pictures and CoinInfoText composes the bubble text. Both builders keep the new object
 * inactive until its fields are set, because enabling it triggers the drawing.
 */
#include "menus/EnchantCoinButton.h"

#include "data/DBManager.h"
#include "heroes/GameEnums.h"
#include "platform/engine/World.h"
#include "platform/services/Localization.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiFactory.h"
#include "shell/InterfaceUtilities.h"

namespace qv {
namespace {

std::string Entry(const char* table, const std::string& key) {
  auto& l10n = Localization::Instance();
  // A missing entry counts as empty rather than showing its key.
  return l10n.Has(table, key) ? l10n.Text(table, key) : std::string();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the pattern cannot
  // loop forever. The pattern itself must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string EnchantCoinButton::CoinInfoText(const EnchantCoin& coin) {
  // Grades 0, 1 and 2 give 2, 4 and 6 percent; a group coin of grade 3 gives 8. Rarity coins from
  // grade 3 up replace this with a flat 1 percent.
  int percent = 2 * coin.coinGrade + 2;
  std::string kind;
  if (coin.coinIdx == kRarityCoin) {
    if (coin.coinGrade < 3) {
      kind = Entry("DECK", "special");
    } else {
      percent = 1;
      kind = Entry("DECK", "legendary");
    }
  } else {
    const std::string group(EnumName(static_cast<HeroGroup>(coin.coinIdx)));
    kind = group.empty() ? std::string() : Entry("HERO", group);
    // A group with no translated name falls back to its enum name, so the text still says which
    // heroes gain.
    if (kind.empty()) kind = group;
  }
  // The bubble's own pattern puts the number and the kind where the language wants them.
  std::string out = Entry("MenuButtons", "CoinBonus");
  // A missing entry arrives here as an empty string and so also takes the built-in pattern. A
  // rarity coin of grade 1 then reads "+4%", the word for special, and the word for heroes.
  if (out.find("(percent)") == std::string::npos)
    out = "+(percent)% (group) " + Entry("MenuButtons", "HEROES");
  ReplaceAll(out, "(percent)", std::to_string(percent));
  ReplaceAll(out, "(group)", kind);
  return out;
}

std::string EnchantCoinButton::GetCoinInfo() const {
  return CoinInfoText(cInfo);
}

// Redraws from the stored coin, so a coin assigned to cInfo before activation shows up without a
// separate call.
void EnchantCoinButton::OnEnable() {
  UpdateCoinButton(cInfo);
}

void EnchantCoinButton::UpdateCoinButton(const EnchantCoin& coin) {
  cInfo = coin;
  const std::string picture = coinAtlas + std::to_string(coin.coinGrade);
  // A grade with no picture of its own uses the picture of grade 0.
  if (auto* img = gameObject()->GetComponent<Image>())
    img->sprite = SpriteLibrary::Has(picture) ? picture : coinAtlas + "0";
  if (Image* icon = coinIcon.get()) {
    // The rarity coin's index is not a hero group, so it is never cast to one; it takes the
    // pvpIcon sprite instead.
    const std::string group(coin.coinIdx == kRarityCoin ? std::string_view()
                                                        : EnumName(static_cast<HeroGroup>(coin.coinIdx)));
    icon->sprite = coin.coinIdx == kRarityCoin ? pvpIcon : groupAtlas + group;
  }
  if (PopupPressed* p = popup.get())
    if (p->popUpText) p->popUpText->text = GetCoinInfo();
}

EnchantCoinButton* CreateEnchantCoinButton(GameObject* parent, const EnchantCoin& coin, float size,
                                           const std::string& name) {
  GameObject* g = World::Create(name, parent);
  const bool wasActive = g->activeSelf();
  // Inactive during assembly, so OnEnable finds the coin, icon and popup already assigned. The
  // earlier active state is restored at the end.
  g->SetActive(false);
  RectOf(g)->sizeDelta = {size, size};
  auto* picture = g->AddComponent<Image>("Coin-0");
  picture->preserveAspect = true;
  picture->raycastTarget = true;  // the bubble opens on a press of the coin
  Image* icon = ui::CreateImage(g, "Star", Color::White(), "CoinIcon");
  RectOf(icon->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {size * 0.42f, size * 0.42f});

  // The bubble draws above the panel it sits in.
  GameObject* bubble = World::Create("PopUpTextBox", g);
  auto* c = bubble->AddComponent<Canvas>();
  c->overrideSorting = true;
  c->sortingOrder = 2000;
  RectOf(bubble)->Place({0.5f, 1}, {0, 84}, {300, 80});
  // With the pivot on its bottom edge, the bubble extends upward from its point above the coin.
  RectOf(bubble)->pivot = {0.5f, 0};
  Image* back = ui::CreatePanel(bubble, "Bubble", Color::FromRGBA8(250, 246, 230), "Back");
  RectOf(back->gameObject())->Stretch();
  // The backdrop takes no pointer hits, so it does not get between the pointer and what lies under
  // it.
  back->raycastTarget = false;
  Label* text =
      ui::CreateLabel(bubble, "", 24, Color::FromRGBA8(60, 50, 40), TextAnchor::MiddleCenter, "Text");
  text->shrinkToFit = true;
  RectOf(text->gameObject())->Stretch(12, 6, 12, 6);
  bubble->SetActive(false);

  auto* popup = g->AddComponent<PopupPressed>();
  popup->PopUpTextBox = Ref<GameObject>(bubble);
  popup->popUpText = Ref<Label>(text);
  auto* button = g->AddComponent<EnchantCoinButton>();
  button->coinIcon = Ref<Image>(icon);
  button->popup = Ref<PopupPressed>(popup);
  button->cInfo = coin;
  g->SetActive(wasActive);
  return button;
}

void RewardPanel::OnEnable() {
  UpdatePanel();
}

void RewardPanel::ClearCoins() {
  // Children must go at once: the loop waits for childCount to fall, and a deferred destroy would
  // never let it end. Taking the last child first leaves the other indices unchanged.
  for (auto& slot : coinDeployTrans)
    if (GameObject* s = slot.get())
      while (s->childCount() > 0) World::DestroyImmediate(s->GetChild(s->childCount() - 1));
}

void RewardPanel::UpdatePanel() {
  // Clearing comes first, so enabling the panel again does not stack coins, and without a database
  // the row is empty.
  ClearCoins();
  const DBManager* db = DBManager::Instance();
  if (!db) return;
  const auto& coins = db->enchantCoinsList.coinsList;
  // Coin k goes to slot k. Coins past kSlots are not shown, and with fewer coins the remaining
  // slots stay empty.
  for (int k = 0; k < kSlots && k < static_cast<int>(coins.size()); ++k)
    if (GameObject* slot = coinDeployTrans[static_cast<size_t>(k)].get())
      CreateEnchantCoinButton(slot, coins[static_cast<size_t>(k)], coinSize);
}

RewardPanel* CreateRewardPanel(GameObject* parent, float coinSize) {
  GameObject* g = World::Create("RewardPanel", parent);
  const bool wasActive = g->activeSelf();
  g->SetActive(false);
  RectOf(g)->Stretch();
  auto* panel = g->AddComponent<RewardPanel>();
  panel->coinSize = coinSize;
  for (int k = 0; k < RewardPanel::kSlots; ++k) {
    GameObject* slot = World::Create("Slot" + std::to_string(k), g);
    auto* rt = RectOf(slot);
    // Slot k spans the fraction k/kSlots to (k+1)/kSlots of the panel width, so the slots follow
    // the panel's size. The cast prevents integer division, which would give 0 for each left edge.
    rt->anchorMin = {static_cast<float>(k) / RewardPanel::kSlots, 0};
    rt->anchorMax = {static_cast<float>(k + 1) / RewardPanel::kSlots, 1};
    // Zero size delta makes the slot exactly as large as its anchor area.
    rt->sizeDelta = {0, 0};
    panel->coinDeployTrans[static_cast<size_t>(k)] = Ref<GameObject>(slot);
  }
  g->SetActive(wasActive);
  return panel;
}

}  // namespace qv
