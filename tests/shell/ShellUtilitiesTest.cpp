// The shell's small behaviours: bubbles, self-hiding objects, fading labels, canvas order, clipboard, and
// the coin displays built on them.
#include <gtest/gtest.h>

#include "data/DBManager.h"
#include "menus/EnchantCoinButton.h"
#include "platform/db/Database.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/engine/Time.h"
#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/services/SystemServices.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiFactory.h"
#include "shell/InterfaceUtilities.h"

namespace qv::test {
namespace {

struct Utilities : ::testing::Test {
  HeadlessApp app{2, 0.1};
  void SetUp() override {
    Log::SetQuiet(true);
    Localization::Instance().Select(0);
  }
  void TearDown() override {
    // Components are destroyed here, while the app member is still alive.
    World::Reset();
    Log::SetQuiet(false);
  }
};

TEST_F(Utilities, ABubbleShowsTheNextStringOnEachPress) {
  GameObject* host = World::Create("Host");
  auto* p = host->AddComponent<PopupPressed>();
  GameObject* box = World::Create("Box", host);
  box->SetActive(false);
  Label* l = box->AddComponent<Label>("as set");
  p->PopUpTextBox = Ref<GameObject>(box);
  p->popUpText = Ref<Label>(l);
  p->popUpStrings = {"a", "b"};
  std::vector<std::string> seen;
  // Three presses on two strings show the wrap back to the first.
  for (int i = 0; i < 3; ++i) {
    p->OnPointerDown({});
    EXPECT_TRUE(box->activeSelf());
    seen.push_back(l->text);
    p->OnPointerUp({});
    EXPECT_FALSE(box->activeSelf());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a"}));
  p->popUpStrings.clear();
  l->text = "own text";
  p->OnPointerDown({});
  EXPECT_EQ(l->text, "own text");
  p->OnPointerUp({});
  // The counter is not wrapped itself: three presses plus this one make 4. The string is picked by
  // its remainder, which an empty list has to bypass.
  EXPECT_EQ(p->dialogIdx, 4) << "a press with an empty list still counts";
}

TEST_F(Utilities, ASelfHidingObjectStartsAFreshWaitEachShowing) {
  GameObject* g = World::Create("Toast");
  g->SetActive(false);
  g->AddComponent<ObjectTurnOff>()->time = 2;
  g->SetActive(true);
  app.Seconds(1.0);
  g->SetActive(false);
  g->SetActive(true);
  // 2.5 s after the first showing, past its 2 s wait, but only 1.5 s into the second. The next 0.6
  // s makes 2.1 s and ends the second wait.
  app.Seconds(1.5);
  EXPECT_TRUE(g->activeSelf()) << "the first wait was not cancelled";
  app.Seconds(0.6);
  EXPECT_FALSE(g->activeSelf());
}

TEST_F(Utilities, AFadingLabelHoldsThreeSecondsThenFadesInRealTime) {
  Time::SetTimeScale(0);  // a paused game does not hold the fade
  GameObject* g = World::Create("Saved");
  g->SetActive(false);
  Label* l = g->AddComponent<Label>("Saved");
  g->AddComponent<TextFader>();
  g->SetActive(true);
  app.Seconds(2.9);
  EXPECT_FLOAT_EQ(l->color.a, 1.0f);
  app.Seconds(1.1);
  // At 4.0 s, one second of the fade has passed and half the opacity is left, so the fade takes
  // about two seconds. The tolerance allows for the frame on which it starts.
  EXPECT_NEAR(l->color.a, 0.5f, 0.06f);
  app.Seconds(1.2);
  // 5.2 s in total is past the end at about 5 s, and alpha rests at exactly 0.
  EXPECT_FLOAT_EQ(l->color.a, 0.0f);
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_FLOAT_EQ(l->color.a, 1.0f) << "a new showing starts opaque";
  // The time scale is shared and TearDown does not restore it.
  Time::SetTimeScale(1);
}

TEST_F(Utilities, ACanvasDrawsJustAboveItsSprite) {
  GameObject* hero = World::Create("Hero");
  auto* sprite = hero->AddComponent<SpriteRenderer>();
  sprite->sortingLayer = 3;
  sprite->sortingOrder = 5;
  GameObject* label = World::Create("Level", hero);
  // The canvas is inactive while its parts are added, so the order is worked out on activation
  // from the sprite on the parent.
  label->SetActive(false);
  auto* canvas = label->AddComponent<Canvas>();
  label->AddComponent<CanvasSortingOrder>();
  label->SetActive(true);
  // Two above the sprite's 5, with the sorting layer taken over unchanged.
  EXPECT_EQ(canvas->sortingOrder, 7);
  EXPECT_EQ(canvas->sortingLayer, 3);
}

TEST_F(Utilities, ClipboardTakesTheText) {
  EXPECT_TRUE(ClipboardExtension::CopyToClipboard("player-123"));
  EXPECT_EQ(Clipboard::GetText(), "player-123");
}

TEST_F(Utilities, CoinBubbleTexts) {
  // The group's or rarity's entry goes into the bubble's own pattern, with the exact percentage.
  Localization::Instance().Select(0);
  // In these rows the percentage is 2 x (grade + 1), so grade 3 gives 8. The exception is index -1
  // with grade 3 or 7, which reads Legendary with a flat 1%.
  struct Case {
    EnchantCoin coin;
    std::string text;
  };
  for (const Case& c : {Case{{-1, 0}, "+2% Special heroes"}, Case{{-1, 2}, "+6% Special heroes"},
                        Case{{-1, 3}, "+1% Legendary heroes"}, Case{{-1, 7}, "+1% Legendary heroes"},
                        Case{{1, 1}, "+4% Kingdom heroes"}, Case{{0, 3}, "+8% Expedition heroes"}})
    EXPECT_EQ(EnchantCoinButton::CoinInfoText(c.coin), c.text) << c.coin.coinIdx << "/" << c.coin.coinGrade;
}

TEST_F(Utilities, CoinBubbleTextsInEveryLanguageKeepTheNumberAndTheGroupApart) {
  auto& l10n = Localization::Instance();
  const auto& locales = Localization::Locales();
  for (int i = 0; i < static_cast<int>(locales.size()); ++i) {
    ASSERT_TRUE(l10n.Select(i)) << locales[i].code;
    const std::string kingdom = l10n.Text("HERO", "Kingdom");
    const std::string heroes = l10n.Text("MenuButtons", "HEROES");
    const std::string text = EnchantCoinButton::CoinInfoText(EnchantCoin(1, 1));
    EXPECT_NE(text.find("4"), std::string::npos) << locales[i].code << ": " << text;
    EXPECT_NE(text.find("%"), std::string::npos) << locales[i].code << ": " << text;
    EXPECT_NE(text.find(kingdom), std::string::npos) << locales[i].code << ": " << text;
    // Chinese and Japanese write the words together; the others keep a space or a sign between them.
    const bool joined = locales[i].code == "zh" || locales[i].code == "ja";
    if (!joined) EXPECT_EQ(text.find(kingdom + heroes), std::string::npos) << locales[i].code << ": " << text;
    EXPECT_EQ(text.find("("), std::string::npos) << locales[i].code << ": a placeholder is left in " << text;
    // Grade 5 would give 2 x (5 + 1) = 12 by the ordinary rule. The text must hold a 1 but not 12,
    // which shows that the flat legendary value is used in each language.
    const std::string legendary = EnchantCoinButton::CoinInfoText(EnchantCoin(-1, 5));
    EXPECT_NE(legendary.find("1"), std::string::npos) << locales[i].code << ": " << legendary;
    EXPECT_EQ(legendary.find("12"), std::string::npos) << locales[i].code << ": " << legendary;
  }
  l10n.Select(0);
}

TEST_F(Utilities, ACoinButtonDrawsItsCoinAndBubble) {
  GameObject* canvas = ui::CreateCanvas("Canvas");
  EnchantCoinButton* b = CreateEnchantCoinButton(canvas, EnchantCoin(2, 3), 80);
  // The grade picks the coin picture and the index picks the icon on it: grade 3 gives Coin-3,
  // index 2 gives Street and index -1 gives Star.
  EXPECT_EQ(b->gameObject()->GetComponent<Image>()->sprite, "Coin-3");
  EXPECT_EQ(b->coinIcon->sprite, "Street");
  b->UpdateCoinButton(EnchantCoin(-1, 1));
  EXPECT_EQ(b->coinIcon->sprite, "Star");
  b->popup->OnPointerDown({});
  EXPECT_TRUE(b->popup->PopUpTextBox->activeSelf());
  // The bubble follows UpdateCoinButton too, and does not keep the text of the coin the button was
  // created with.
  EXPECT_EQ(b->popup->popUpText->text, EnchantCoinButton::CoinInfoText(EnchantCoin(-1, 1)));
}

TEST_F(Utilities, TheRackShowsTheFirstFourCoins) {
  DBManagerSetup s;
  s.database = OpenDatabase("memory");
  s.runNetworkCheck = false;
  s.botNamesText = "Ann\n";
  DBManager* db = DBManager::Create(std::move(s));
  GameObject* canvas = ui::CreateCanvas("Canvas");
  // The rack reads the coin list when it becomes active, so the list is filled before the canvas
  // is shown.
  canvas->SetActive(false);
  RewardPanel* rack = CreateRewardPanel(canvas);
  // Five coins for four places: the fourth, (-1, 3), is the last one shown and (3, 0) is left out.
  db->enchantCoinsList.coinsList = {{0, 0}, {1, 1}, {2, 2}, {-1, 3}, {3, 0}};
  canvas->SetActive(true);
  int shown = 0;
  for (auto& slot : rack->coinDeployTrans) shown += slot->childCount();
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(rack->coinDeployTrans[3]->GetChild(0)->GetComponent<EnchantCoinButton>()->cInfo,
            EnchantCoin(-1, 3));
  db->enchantCoinsList.coinsList.clear();
  // Hiding and showing again makes the rack reread the list. The old coin buttons must leave their
  // slots at once, as no frame runs before the count.
  rack->gameObject()->SetActive(false);
  rack->gameObject()->SetActive(true);
  shown = 0;
  for (auto& slot : rack->coinDeployTrans) shown += slot->childCount();
  EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace qv::test
