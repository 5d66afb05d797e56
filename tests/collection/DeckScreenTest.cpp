// The deck screen built into a page root and played with presses and swipes: deploy refusals, the save
// button's rules, the synergy line, taking cards out, deck toggles, the grid and the hero panel.
#include "CollectionTestSupport.h"
#include "menus/CollectionWidgets.h"
#include "menus/DeckPage.h"
#include "menus/DeckSelector.h"
#include "menus/HeroPanel.h"
#include "menus/MenuOverlay.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Input.h"
#include "platform/services/Localization.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "tests/support/TouchFrame.h"

namespace qv::test {
namespace {

// Build is separate from SetUp so that a test can first set the levels, decks and wallet the
// screen is to start from.
class DeckScreen : public CollectionTest {
 protected:
  DeckManager* page = nullptr;
  DeckDeployer* deployer = nullptr;

  void Build() {
    page = BuildDeckPage(*root);
    deployer = root->GetComponentInChildren<DeckDeployer>();
    ASSERT_NE(deployer, nullptr);
    app.Frame();
  }
  HeroesListData& Editing() { return gm->onBuildDeck; }
  // Indices in list order, so a comparison checks the positions as well as which heroes are in the
  // deck.
  std::vector<int> EditingIndices() {
    std::vector<int> out;
    for (HeroData* h : Editing()) out.push_back(h->Index());
    return out;
  }
  Button* Save() { return deployer->saveButton.get(); }
  DeployButton* Deploy(int idx) { return page->Entry(idx)->deployButton.get(); }
  void Touch(Vector2 p, TouchPhase phase) { TouchFrame(app, p, phase); }
  // A vertical swipe of `dy` reference pixels starting on slot `slot`'s card.
  void SwipeSlot(int slot, float dy) {
    // The centre is taken once, before the first touch, so the path stays fixed even if the card
    // moves with the finger. The drag passes the halfway point, and the finger lifts where the
    // last move ended.
    const Vector2 c = FrameOf(deployer->deploySlots[static_cast<size_t>(slot)].get()).rect().center();
    Touch(c, TouchPhase::Began);
    Touch({c.x, c.y + dy * 0.5f}, TouchPhase::Moved);
    Touch({c.x, c.y + dy}, TouchPhase::Moved);
    Touch({c.x, c.y + dy}, TouchPhase::Ended);
  }
  // Level 1 without spares is the least a hero can have and still be deployable. At level 0 its
  // entry shows no deploy button.
  void Own(int idx) { SetHero(idx, 1, 0); }
};

TEST_F(DeckScreen, TheGridPagesTheCatalogueSixToAPageAndShowsWhatEachHeroIs) {
  // Levels on both sides of each boundary: 11 is written as M, 10 is the last one written as a
  // number, and 0 shows the sealed picture without a level.
  SetHero(7, 11, 0);
  SetHero(8, 0, 0);
  SetHero(9, 10, 0);
  Build();
  GameObject* content = page->contentTrans.get();
  ASSERT_EQ(content->childCount(), 8);
  EXPECT_EQ(content->GetChild(0)->name, "Page1");
  EXPECT_EQ(content->GetChild(7)->name, "Page8");
  // With six to a page, index 7 is on page 7 / 6 = 1 at position 7 % 6 = 1, counting from zero.
  EXPECT_EQ(page->Entry(7)->heroData, db->totalHeroes.At(7)) << "second entry of the second page";
  EXPECT_EQ(page->Entry(7)->heroLevel->text, "LEVEL M");
  EXPECT_EQ(page->Entry(9)->heroLevel->text, "LEVEL 10");
  HeroInMenu* sealed = page->Entry(8);
  EXPECT_EQ(sealed->heroImage->sprite, "sealedHero");
  EXPECT_EQ(sealed->heroLevel->text, "");
  EXPECT_FALSE(sealed->deployButton->gameObject()->activeSelf());
  EXPECT_TRUE(page->Entry(0)->UpgradableFX->activeSelf())
      << "the Civilian starts with the two cards it needs";
  page->ChangeTitle(2);
  EXPECT_TRUE(page->pageTitle[2]->gameObject()->activeSelf());
  EXPECT_FALSE(page->pageTitle[0]->gameObject()->activeSelf());
}

TEST_F(DeckScreen, DeployingIntoAFullDeckIsRefusedAndTheSaveButtonFollowsTheStoredDeck) {
  // Heroes 6 and 7 are outside the starting deck and have to be owned before they can be deployed.
  Own(6);
  Own(7);
  Build();
  EXPECT_EQ(EditingIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(Save()->interactable) << "the loaded deck equals the stored one";
  EXPECT_EQ(Deploy(0)->buttonText->text, "Deployed");
  EXPECT_EQ(Deploy(6)->buttonText->text, "Deploy");
  Deploy(6)->button->Press();
  // The entry's sound tells the outcome: 1 for a refused press, 0 for an accepted one.
  EXPECT_EQ(Deploy(6)->lastSound, 1) << "a seventh hero is refused";
  EXPECT_EQ(Editing().Count(), 6);

  // Slot 2 out, hero 6 in: it takes slot 2 and list position 2.
  SwipeSlot(2, 200);
  // The list closes up after a removal while slot 2 stays empty. The next hero fills that slot and
  // goes in at position 2, not at the end.
  EXPECT_EQ(EditingIndices(), (std::vector<int>{0, 1, 3, 4, 5}));
  EXPECT_EQ(Deploy(2)->buttonText->text, "Deploy") << "the grid entry takes its hero back";
  // Five heroes differ from the stored deck, yet an incomplete deck cannot be saved.
  EXPECT_FALSE(Save()->interactable);
  Deploy(6)->button->Press();
  EXPECT_EQ(Deploy(6)->lastSound, 0);
  EXPECT_EQ(EditingIndices(), (std::vector<int>{0, 1, 6, 3, 4, 5}));
  EXPECT_TRUE(Save()->interactable);
  // A removed card stays in its slot for a moment. Without this wait the slot could still hold
  // both the old card and the new one.
  app.Seconds(0.3);
  EXPECT_EQ(deployer->deploySlots[2]->childCount(), 1) << "the old card has gone";

  // The same six back in the same places: nothing to save. Swapped places: something to save.
  SwipeSlot(2, -200);
  app.Seconds(0.3);
  Deploy(2)->button->Press();
  EXPECT_FALSE(Save()->interactable);
  // Slots 0 and 1 are emptied and refilled in the opposite order. Each press takes the first free
  // slot, so hero 1 lands in slot 0 and hero 0 in slot 1: the same six heroes, but a different
  // deck.
  SwipeSlot(0, 200);
  SwipeSlot(1, 200);
  app.Seconds(0.3);
  Deploy(1)->button->Press();
  Deploy(0)->button->Press();
  EXPECT_EQ(EditingIndices(), (std::vector<int>{1, 0, 2, 3, 4, 5}));
  EXPECT_TRUE(Save()->interactable);
  Save()->Press();
  Settle();
  // Each entry begins with the hero's index and the entries follow the list order, so the swap
  // shows in the first two.
  EXPECT_EQ(Record()["deck"]["0"], "1,1|0,1|2,1|3,1|4,1|5,1|");
  EXPECT_EQ(gm->selectedPlayerDeck.At(0), db->totalHeroes.At(1)) << "a saved deck is the battle deck";
  EXPECT_TRUE(Save()->interactable) << "stays usable after saving";

  // Five heroes: saving does nothing.
  SwipeSlot(5, 200);
  // Called directly rather than through the button, to show that the method itself turns down five
  // heroes. The deck saved before keeps its six.
  deployer->SaveDeck();
  Settle();
  EXPECT_EQ(db->playerDecks[0].Count(), 6);
}

TEST_F(DeckScreen, ShortSwipesOnlyShowTheBubble) {
  Build();
  // The limit is exclusive: a swipe of exactly 125 leaves the card, 126 takes it out.
  SwipeSlot(0, 125);
  EXPECT_EQ(Editing().Count(), 6) << "exactly 125 stays";
  SwipeSlot(0, 126);
  EXPECT_EQ(Editing().Count(), 5);
  // Slots keep their cards when another is emptied, so slot 1 still holds hero 1 although it is
  // now first in the list.
  PopupPressed* bubble = deployer->deploySlots[1]->GetComponentInChildren<PopupPressed>();
  ASSERT_NE(bubble, nullptr);
  ASSERT_EQ(bubble->popUpStrings.size(), 2u) << "skill with its named skills, then the dialogue line";
  EXPECT_NE(bubble->popUpStrings[0].find("<color=#F39C12>"), std::string::npos);
  EXPECT_EQ(bubble->popUpStrings[1], Tr("Dialog", db->totalHeroes.At(1)->heroName));
}

TEST_F(DeckScreen, TheSynergyLineFollowsTheDeckBeingEdited) {
  Own(6);
  Own(7);
  Own(8);
  Build();
  DeckSynergyView* view = root->GetComponentInChildren<DeckSynergyView>();
  ASSERT_NE(view, nullptr);
  // All six starting heroes belong to Expedition, so a single line shows the group, its count and
  // the text for six.
  EXPECT_EQ(view->texts[0]->text, Tr("HERO", "Expedition") + " 6: " + Tr("DECK", "Expedition6"));
  // Taking out three heroes brings the count from 6 to 3, and the line changes to the text for
  // three.
  SwipeSlot(5, 200);
  SwipeSlot(4, 200);
  SwipeSlot(3, 200);
  EXPECT_EQ(view->texts[0]->text, Tr("HERO", "Expedition") + " 3: " + Tr("DECK", "Expedition3"));
  app.Seconds(0.3);
  // Heroes 6 to 8 are all Kingdom, which makes it three against three. Expedition keeps the first
  // line in the tie.
  for (int idx : {6, 7, 8}) Deploy(idx)->button->Press();
  EXPECT_EQ(view->texts[0]->text, Tr("HERO", "Expedition") + " 3: " + Tr("DECK", "Expedition3"));
  EXPECT_EQ(view->texts[1]->text, Tr("HERO", "Kingdom") + " 3: " + Tr("DECK", "Kingdom3"));
  // Two Expedition heroes are too few for a line. Kingdom moves up to the first one, and the
  // second must be cleared rather than keep its old text.
  SwipeSlot(0, 200);
  EXPECT_EQ(view->texts[0]->text, Tr("HERO", "Kingdom") + " 3: " + Tr("DECK", "Kingdom3"));
  EXPECT_EQ(view->texts[1]->text, "");
}

TEST_F(DeckScreen, ADeckToggleEditsThatDeckAndTheDefenceToggleGoesOffWhenHidden) {
  // Deck 3 gets the same six heroes in reverse, so the checks below can tell it from deck 0 by its
  // order.
  db->playerDecks[3].Clear();
  for (int i : {5, 4, 3, 2, 1, 0}) db->playerDecks[3].Add(db->totalHeroes.At(i));
  Build();
  auto toggles = root->GetComponentsInChildren<DeckToggle>();
  ASSERT_EQ(toggles.size(), 4u);
  // Switching the toggle on changes three things together: the selected index, the deck being
  // edited and the battle deck.
  toggles[3]->toggle->SetIsOn(true);
  EXPECT_EQ(gm->selectedPlayerDeckIndex, 3);
  EXPECT_EQ(EditingIndices(), (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(gm->selectedPlayerDeck.At(0), db->totalHeroes.At(5));
  // Hiding the page takes the selection off the defence deck and empties the slots.
  root->SetActive(false);
  EXPECT_FALSE(toggles[3]->toggle->isOn());
  EXPECT_EQ(deployer->deploySlots[0]->childCount(), 0) << "hidden: the cards go";
}

TEST_F(DeckScreen, TheHeroPanelShowsTheFiguresAndUpgradesAtLevelTwoAsAPromotion) {
  // Exactly the two cards that level 2 needs, and more gold than the price of 40.
  SetHero(1, 2, 2);
  SetWallet(100, 0);
  db->PlayerInfo.stage = 3;
  Build();
  page->Entry(1)->heroInfoButton->button->Press();
  HeroInfoPanel* panel = page->heroInfoPanel.get();
  ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
  UpgradeButton* up = panel->upgradeButton.get();
  EXPECT_EQ(up->buttonText->text, "PROMOTE");
  EXPECT_EQ(up->costText->text, "40");
  EXPECT_TRUE(up->button->interactable);
  EXPECT_EQ(panel->cardsQuantity->text, "2 / 2");
  EXPECT_TRUE(panel->RuneBlock->activeSelf()) << "stage 3: the runes stay covered";
  EXPECT_EQ(panel->group->text, Tr("HERO", "Expedition"));
  EXPECT_EQ(panel->rarity->text, Tr("DECK", "common"));
  EXPECT_EQ(panel->RarityDesc->popUpStrings[0], Tr("DECK", "Summon") + ":<color=#F39C12> 16%</color>");
  // Composing fills up missing cards, so it is hidden while there are enough for the next level.
  // It comes back after the upgrade, when the count reads 0 of 4.
  EXPECT_FALSE(panel->ComposeButton->activeSelf());
  EXPECT_TRUE(panel->DecomposeButton->activeSelf());

  up->button->Press();
  Settle();
  EXPECT_EQ(Hero(1).Level(), 3);
  EXPECT_EQ(Hero(1).Quantity(), 0);
  // 100 - 40 = 60. Both cards are spent too, so the button cannot be used again yet.
  EXPECT_EQ(db->PlayerInfo.gold, 60);
  EXPECT_EQ(panel->cardsQuantity->text, "0 / 4");
  EXPECT_EQ(up->buttonText->text, "UPGRADE");
  EXPECT_FALSE(up->button->interactable);
  EXPECT_TRUE(panel->ComposeButton->activeSelf());
  panel->Close();
  EXPECT_EQ(page->Entry(1)->heroLevel->text, "LEVEL 3") << "closing refreshes the grid entry";
  // The overlay count is checked a frame after closing, not at once.
  app.Frame();
  EXPECT_EQ(MenuOverlayCount(), 0);
}

TEST_F(DeckScreen, UpgradeLabelsAtTheEndsOfTheLevelsAndTheShakeWhenGoldIsShort) {
  Build();
  HeroInfoPanel* panel = OpenHeroPanel(page, &Hero(2));
  ASSERT_NE(panel, nullptr);
  struct Case {
    int level, quantity;
    const char* label;
    const char* cost;
    bool usable, maxMark;
  };
  // The four cases are the last promotion, the top level, a hero not owned, and one card short of
  // the eight that level 6 needs. The last still shows its price, but the button is off. A hero
  // not owned shares the MAXED label without the mark that goes with level 11.
  for (Case c : {Case{10, 32, "PROMOTE", "10240", true, true}, Case{11, 0, "MAXED", "", false, true},
                 Case{0, 0, "MAXED", "", false, false}, Case{6, 7, "PROMOTE", "640", false, false}}) {
    SCOPED_TRACE(c.level);
    SetHero(2, c.level, c.quantity);
    // SetHero changes only the data, so the panel is opened again to show it.
    panel->Open(&Hero(2));
    UpgradeButton* up = panel->upgradeButton.get();
    EXPECT_EQ(up->buttonText->text, c.label);
    // An empty cost in the table stands for a hidden price, as at level 0 and level 11.
    EXPECT_EQ(up->Cost->activeSelf(), c.cost[0] != 0);
    if (c.cost[0]) EXPECT_EQ(up->costText->text, c.cost);
    EXPECT_EQ(up->button->interactable, c.usable);
    EXPECT_EQ(up->UpgradableFX->activeSelf(), c.maxMark || c.usable);
    // Composing is offered only to an owned hero below the top level that lacks cards, which here
    // is just the level 6 case.
    EXPECT_EQ(panel->ComposeButton->activeSelf(), c.level > 0 && c.level < 11 && !c.usable);
    if (c.level == 11) EXPECT_FLOAT_EQ(panel->cardsQuantityGauge->fillAmount, 1.0f);
    if (c.level == 0) EXPECT_EQ(panel->lv->text, "");
  }
  SetHero(2, 10, 32);
  // The button depends on the cards and not on the gold. With 100 gold against a price of 10240 it
  // can still be pressed, and the refusal shows as a shake.
  SetWallet(100, 0);
  panel->Open(&Hero(2));
  panel->upgradeButton->button->Press();
  Settle();
  EXPECT_EQ(Hero(2).Level(), 10);
  EXPECT_EQ(panel->upgradeButton->notEnoughAnim->anim->TriggerCount("Shake"), 1);
  EXPECT_TRUE(panel->upgradeButton->button->interactable) << "usable again after a refusal";
  panel->Close();
}

TEST_F(DeckScreen, ComposeAndDecomposePriceTheCardsByRarity) {
  Build();
  HeroInfoPanel* panel = OpenHeroPanel(page, &Hero(0));
  ASSERT_NE(panel, nullptr);
  SetHero(0, 5, 3);   // common
  SetHero(5, 5, 3);   // legendary
  SetHero(10, 4, 7);  // special
  panel->Open(&Hero(0));
  // Eight cards are needed and three are there, so five are missing. At 20 moonstones for a common
  // card that makes 100.
  EXPECT_EQ(panel->composePanel->nNeeds, 5);
  EXPECT_EQ(panel->composePanel->moonstonePrice, 100);
  panel->Open(&Hero(5));
  // Level and quantity match the common hero, so five cards are missing here too, at 360 each.
  EXPECT_EQ(panel->composePanel->moonstonePrice, 1800);
  panel->Open(&Hero(10));
  // Decomposing pays for the spare cards: seven at 20 each give 140.
  EXPECT_EQ(panel->decompsePanel->retrivedMS, 140);

  SetWallet(0, 10);
  panel->Open(&Hero(0));
  panel->ComposeButton->GetComponent<Button>()->Press();
  ComposePanel* compose = panel->composePanel.get();
  ASSERT_TRUE(compose->gameObject()->activeInHierarchy());
  compose->composeButton->Press();
  Settle();
  EXPECT_EQ(compose->notEnoughAnim->anim->TriggerCount("Shake"), 1);
  EXPECT_EQ(Hero(0).Quantity(), 3);
  SetWallet(0, 150);
  // The wallet was changed behind the panel's back, so it is hidden and shown again before the
  // second try.
  compose->gameObject()->SetActive(false);
  compose->gameObject()->SetActive(true);
  compose->composeButton->Press();
  Settle();
  app.Seconds(1.1);
  // 3 + 5 = 8 cards, and 150 - 100 = 50 moonstones.
  EXPECT_EQ(Hero(0).Quantity(), 8);
  EXPECT_EQ(db->PlayerInfo.moonstone, 50);
  EXPECT_TRUE(panel->upgradeButton->button->interactable) << "enough cards now";

  panel->Open(&Hero(10));
  panel->DecomposeButton->GetComponent<Button>()->Press();
  DecomposePanel* decompose = panel->decompsePanel.get();
  decompose->decomposeButton->Press();
  // Pressed again before the first commit settles. One credit gives 50 + 140 = 190, where two
  // would give 330.
  decompose->decomposeButton->Press();  // one press credits once
  Settle();
  EXPECT_EQ(db->PlayerInfo.moonstone, 190);
  EXPECT_EQ(Hero(10).Quantity(), 0);
}

TEST_F(DeckScreen, APromotionPreviewsWhatChanges) {
  Build();
  HeroInfoPanel* panel = OpenHeroPanel(page, &Hero(0));
  ASSERT_NE(panel, nullptr);
  // Works on a copy, so the changed skillDescs does not reach the hero in the catalogue.
  HeroData h = Hero(0);
  h.skillDescs = 4;
  panel->heroData = &h;
  // The preview is the second value minus the first, with its sign: 2.5 - 1.5 gives +1, and the
  // next line's 2 - 3 gives -1.
  EXPECT_EQ(panel->GetPromotionDiff({1.5f, 2.5f, 3, 3}, 0), "+1");
  EXPECT_EQ(panel->GetPromotionDiff({3, 2, 2, 2}, 0), "-1");
  // With equal values there is no number to show, and skillDescs decides: 4 gives UP here, 1 gives
  // no text.
  EXPECT_EQ(panel->GetPromotionDiff({2, 2, 2, 2}, 1), "UP");
  h.skillDescs = 1;
  EXPECT_EQ(panel->GetPromotionDiff({2, 2, 2, 2}, 1), "");
}


using DeckSelectorTest = CollectionTest;

TEST_F(DeckSelectorTest, TheMenuSelectorPicksTheBattleDeckAndLeavesTheDefenceDeckWhenAsked) {
  // Reversed order puts hero 5 first, so the sprite in slot 0 tells deck 2 from deck 0.
  db->playerDecks[2].Clear();
  for (int i : {5, 4, 3, 2, 1, 0}) db->playerDecks[2].Add(db->totalHeroes.At(i));
  gm->selectedPlayerDeckIndex = 0;
  DeckSelector* s = BuildDeckSelector(root);
  app.Frame();
  EXPECT_TRUE(s->TogglesToSelect[0]->isOn()) << "the selected deck's toggle starts on";
  EXPECT_EQ(s->deploySlots[0]->sprite, db->totalHeroes.At(0)->HeroSprite());
  ASSERT_EQ(s->deploySlots[0]->GetComponent<PopupPressed>()->popUpStrings.size(), 2u);

  s->TogglesToSelect[2]->SetIsOn(true);
  EXPECT_EQ(gm->selectedPlayerDeckIndex, 2);
  EXPECT_EQ(gm->selectedPlayerDeck.At(0), db->totalHeroes.At(5));
  EXPECT_EQ(s->deploySlots[0]->sprite, db->totalHeroes.At(5)->HeroSprite());
  // Only the defence deck, index 3, is left by this call, and the selection then falls back to
  // deck 0. Any other choice stays as it is.
  s->DeactivatedDef();
  EXPECT_EQ(gm->selectedPlayerDeckIndex, 2) << "deck 2 stays";
  s->TogglesToSelect[3]->SetIsOn(true);
  s->DeactivatedDef();
  EXPECT_EQ(gm->selectedPlayerDeckIndex, 0);
  EXPECT_TRUE(s->TogglesToSelect[0]->isOn());

  SetHero(0, 11, 0);
  GameObject* icon = World::Create("Icon", root);
  // Kept inactive while its image and label are assigned, so that the loader first becomes active
  // with both in place.
  icon->SetActive(false);
  auto* loader = icon->AddComponent<DeckUILoader>();
  loader->heroImage = ui::CreateImage(icon, "White");
  loader->heroLv = ui::CreateLabel(icon, "");
  icon->SetActive(true);
  // The small icon shows the bare M, without the LEVEL word the grid puts before it.
  EXPECT_EQ(loader->heroLv->text, "M");
}

TEST_F(DeckSelectorTest, TwoSelectorsShowTheDeckChosenOnEitherWhenTheyShowAgain) {
  // The explore and rank pages each hold one; a page shown again lights the deck picked on the other.
  db->playerDecks[1].Clear();
  for (int i : {5, 4, 3, 2, 1, 0}) db->playerDecks[1].Add(db->totalHeroes.At(i));
  gm->selectedPlayerDeckIndex = 0;
  DeckSelector* explore = BuildDeckSelector(root);
  DeckSelector* rank = BuildDeckSelector(root);
  app.Frame();
  // Hidden before the choice is made, so this selector has to take the new deck from the shared
  // game manager when it is shown again, both for its toggles and for its slots.
  rank->gameObject()->SetActive(false);
  explore->TogglesToSelect[1]->SetIsOn(true);
  explore->gameObject()->SetActive(false);
  rank->gameObject()->SetActive(true);
  EXPECT_TRUE(rank->TogglesToSelect[1]->isOn());
  EXPECT_FALSE(rank->TogglesToSelect[0]->isOn());
  EXPECT_EQ(rank->deploySlots[0]->sprite, db->totalHeroes.At(5)->HeroSprite());
}


TEST(HeroLevelText, IsWrittenInTheSelectedLanguage) {
  // The localization object is shared by the whole process, so a language chosen here would carry
  // over into later tests.
  auto& l10n = Localization::Instance();
  const auto& locales = Localization::Locales();
  struct Case {
    const char* code;
    int level;
    const char* text;
  };
  // The level word and the number follow the language, while level 11 is written as M in both
  // languages that test it.
  for (const Case& c : {Case{"en", 3, "LEVEL 3"}, Case{"en", 11, "LEVEL M"}, Case{"de", 3, "STUFE 3"},
                        Case{"ko", 10, "레벨 10"}, Case{"th", 11, "เลเวล M"}}) {
    for (int i = 0; i < static_cast<int>(locales.size()); ++i)
      if (locales[i].code == c.code) ASSERT_TRUE(l10n.Select(i));
    // If a code matched no locale, the previous language would stay selected. The code is printed
    // with a mismatch to tell which case it was.
    EXPECT_EQ(LevelText(c.level), c.text) << c.code;
  }
  // Puts the first locale back for the tests that run after this one.
  l10n.Select(0);
}

}  // namespace
}  // namespace qv::test
