/*
 * Shows one hero in detail and runs the three collection actions on it: upgrading, buying missing
 * cards with moonstones, and turning cards into moonstones. OpenHeroPanel builds the panel inside
 * an overlay and opens it; HeroInfoPanel::UpdatePanel then reads the hero and passes it on to the
 * upgrade button and both popups. Every action locks its button, passes the server gate, commits
 * through DBManager and handles the outcome in a callback. After a success the info panel is
 * updated again, so the level, card counts and prices come from the hero's new state. Callbacks
 * hold a Ref and check it, since the panel can be gone by the time an answer arrives.
 */
#include "menus/HeroPanel.h"

#include "data/DBManager.h"
#include "heroes/HeroTexts.h"
#include "menus/CollectionWidgets.h"
#include "menus/DeckPage.h"
#include "menus/MenuOverlay.h"
#include "platform/engine/Task.h"
#include "platform/services/Localization.h"
#include "platform/ui/UiFactory.h"
#include "services/ServerGate.h"

namespace qv {

namespace {
using Status = DBManager::CollectionStatus;

// From these levels the next upgrade is a promotion: the button's caption changes, and UpdatePanel
// also previews the change in skill rate and skill value.
bool IsPromotionLevel(int level) {
  return level == 2 || level == 6 || level == 10;
}

// The small setters here ignore an empty reference, so the panels work with widgets left
// unassigned.
void SetShown(const Ref<GameObject>& o, bool on) {
  if (auto* g = o.get()) g->SetActive(on);
}
void SetShown(const Ref<Label>& l, bool on) {
  if (auto* g = l.get()) g->gameObject()->SetActive(on);
}
void SetText(const Ref<Label>& l, const std::string& t) {
  if (auto* g = l.get()) g->text = t;
}
void SetInteractable(const Ref<Button>& b, bool on) {
  if (auto* g = b.get()) g->interactable = on;
}
// Without a DBManager the stage is 0, which UpdatePanel treats like a beginner's record and keeps
// the runes covered.
int PlayerStage() {
  DBManager* db = DBManager::Instance();
  return db ? db->PlayerInfo.stage : 0;
}
// Shared by all three actions, so a failed save reads the same wherever it happens.
void TellWriteFailed(const Ref<MenuNotice>& n) {
  if (auto* m = n.get()) m->Show(Tr("HERO", "SaveFailed"), false);
}
}  // namespace

// Price in moonstones for one missing card. Any rarity other than common and special takes the
// last price.
int ComposePricePerCard(const ComposePanel& p, HeroRarity r) {
  return r == HeroRarity::common    ? p.composePrice_C
         : r == HeroRarity::special ? p.composePrice_S
                                    : p.composePrice_L;
}
// Moonstones paid for one card given up, chosen by rarity in the same way as the compose price.
int DecomposePricePerCard(const DecomposePanel& p, HeroRarity r) {
  return r == HeroRarity::common    ? p.decomposePrice_C
         : r == HeroRarity::special ? p.decomposePrice_S
                                    : p.decomposePrice_L;
}

// ---- UpgradeButton ----------------------------------------------------------------------------------------

void UpgradeButton::OnEnable() {
  SetShown(UpgradeFX, false);
  // The index is copied here and later used for the commit and the OnHeroUpgraded event. A new
  // hero must therefore be set before the button is enabled, which is why UpdatePanel switches the
  // object off and on.
  if (heroData) idx = heroData->Index();
  // Keyed by this component and taken off again in OnDisable, so repeated showing leaves one
  // handler and a press commits once.
  if (auto* b = button.get()) b->onClick.Add(this, [this] { TaskOnClick(); });
  SetShown(Cost, true);
  Initialize();
}

void UpgradeButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
  SetShown(UpgradeFX, false);
}

// Brings the button in line with the hero's level and cards. It starts from an enabled button
// without the marker, then takes away what does not apply; without a hero it stops there.
void UpgradeButton::Initialize() {
  SetInteractable(button, true);
  SetShown(UpgradableFX, false);
  if (!heroData) return;
  const int level = heroData->Level();
  // Outside levels 1 to 10 there is no upgrade to offer, so the cost is hidden and the button
  // disabled. The marker is lit here only at the maximum level.
  if (level <= 0 || level > 10) {
    SetShown(Cost, false);
    SetText(buttonText, Tr("HERO", "MAXED"));
    SetShown(UpgradableFX, level == kMaxHeroLevel);
    SetInteractable(button, false);
    return;
  }
  SetShown(Cost, true);
  // Only the cards decide whether the button can be pressed. Gold is not compared here; too little
  // of it comes back from the commit as NotEnough.
  if (heroData->Quantity() < DBManager::GetRequiredCollections(level))
    SetInteractable(button, false);
  else
    SetShown(UpgradableFX, true);
  SetText(costText, std::to_string(DBManager::GetRequiredGolds(level)));
  SetText(buttonText, Tr("HERO", IsPromotionLevel(level) ? "PROMOTE" : "UPGRADE"));
}

void UpgradeButton::TaskOnClick() {
  // The card count is tested again at the press, as it may have changed since Initialize last set
  // the button.
  if (!heroData || heroData->Quantity() < DBManager::GetRequiredCollections(heroData->Level())) return;
  // Locked before the wait begins, so a second press cannot start another upgrade while the first
  // is under way.
  SetInteractable(button, false);
  Ref<UpgradeButton> self(this);
  PassServerGate(this, [self](bool open) {
    UpgradeButton* u = self.get();
    DBManager* db = DBManager::Instance();
    // Time may have passed at the gate, so the button, the database and the hero are looked up
    // afresh. A closed gate ends the attempt with nothing committed.
    if (!u || !open || !db || !u->heroData) return;
    // The level goes along with the index and is read at this moment, after the gate, not at the
    // press.
    db->CommitUpgrade(u->idx, u->heroData->Level())
        .Then([self](const Async<DBManager::CollectionOutcome>& r) {
          UpgradeButton* b = self.get();
          if (!b) return;
          b->bSucceed = r.Result().Done();
          switch (r.Result().status) {
            case Status::Done:
              SetShown(b->UpgradeFX, true);
              b->StartTask(b->HideFX());
              // Listeners hear of the upgrade before this panel redraws. UpdatePanel then reads
              // the new level, and Initialize sets the caption, price and enabled state for it,
              // which also ends the lock taken in TaskOnClick when enough cards remain.
              OnHeroUpgraded.Invoke(b->idx);
              if (auto* p = b->panel.get()) p->UpdatePanel();
              b->Initialize();
              break;
            // Nothing was bought, so the button is released and the player can try again once
            // there is gold.
            case Status::NotEnough:
              if (auto* n = b->notEnoughAnim.get()) n->Show(Tr("HERO", "NotEnoughGold"), true);
              SetInteractable(b->button, true);
              break;
            case Status::WriteFailed:
              TellWriteFailed(b->notEnoughAnim);
              SetInteractable(b->button, true);
              break;
            default:
              SetInteractable(b->button, true);
              break;
          }
        });
  });
}

Task UpgradeButton::HideFX() {
  co_await WaitForSeconds(1.0f);
  SetShown(UpgradeFX, false);
}

// ---- ComposePanel -----------------------------------------------------------------------------------------

void ComposePanel::OnEnable() {
  // Runs on every opening, so the popup starts with the hero's present card count and price even
  // if they changed while it was closed.
  Initialize(heroData);
  // UpdatePanel sets this too, but returns early when there is no hero; this line then still sets
  // the button from nNeeds.
  SetInteractable(composeButton, nNeeds > 0);
  if (auto* b = composeButton.get()) b->onClick.Add(this, [this] { Compose(); });
}

void ComposePanel::OnDisable() {
  if (auto* b = composeButton.get()) b->onClick.Remove(this);
  // A Finish still waiting must not go on after the popup closes. As it would have hidden the
  // effect, that is done here instead.
  StopAllTasks();
  SetShown(ComposeFX, false);
}

// Also called by HeroInfoPanel::UpdatePanel while the popup is closed, so it always holds the hero
// being shown.
void ComposePanel::Initialize(HeroData* hero) {
  heroData = hero;
  if (hero)
    if (auto* i = heroImage.get()) i->sprite = hero->HeroSprite();
  UpdatePanel();
  SetShown(ComposeFX, false);
}

void ComposePanel::UpdatePanel() {
  if (!heroData) return;
  // The shortfall is what the next level requires less what is held. With 10 required and 4 held
  // it is 6, and the price is six times the rate for the rarity. With 12 held it is -2, which
  // disables the button and makes Compose return at once.
  nNeeds = DBManager::GetRequiredCollections(heroData->Level()) - heroData->Quantity();
  SetInteractable(composeButton, nNeeds > 0);
  SetText(nHeroesText, std::to_string(nNeeds));
  moonstonePrice = nNeeds * ComposePricePerCard(*this, heroData->Rarity());
  SetText(moonstoneText, std::to_string(moonstonePrice));
}

void ComposePanel::Compose() {
  if (!heroData || nNeeds <= 0) return;
  // Locked until the outcome is known, so one press leads to one purchase.
  SetInteractable(composeButton, false);
  Ref<ComposePanel> self(this);
  PassServerGate(this, [self](bool open) {
    ComposePanel* c = self.get();
    DBManager* db = DBManager::Instance();
    if (!c || !open || !db || !c->heroData) return;
    // Only the price is passed, not the number of cards. It is the amount computed by the last
    // UpdatePanel, the same one the popup displays.
    db->CommitCompose(c->heroData->Index(), c->moonstonePrice)
        .Then([self](const Async<DBManager::CollectionOutcome>& r) {
          ComposePanel* p = self.get();
          if (!p) return;
          if (r.Result().Done()) {
            SetShown(p->ComposeFX, true);
            // The popup stays open for the effect; Finish refreshes the rest and closes it
            // afterwards.
            p->StartTask(p->Finish());
          } else if (r.Result().status == Status::NotEnough) {
            if (auto* n = p->notEnoughAnim.get()) n->Show(Tr("HERO", "NotEnoughMoonstones"), true);
          } else if (r.Result().status == Status::WriteFailed) {
            TellWriteFailed(p->notEnoughAnim);
          }
        });
  });
}

// Closes the popup one second after a purchase. The info panel is updated first so that the new
// cards count towards the upgrade button. Deactivating has to come last: OnDisable stops this
// panel's tasks, and this is one of them.
Task ComposePanel::Finish() {
  co_await WaitForSeconds(1.0f);
  SetShown(ComposeFX, false);
  if (auto* p = heroInfoPanel.get()) p->UpdatePanel();
  if (auto* u = upgradeButton.get()) u->Initialize();
  gameObject()->SetActive(false);
}

// ---- DecomposePanel ---------------------------------------------------------------------------------------

void DecomposePanel::OnEnable() {
  UpdatePanel();
  // The picture is set on opening and not in Initialize, which refreshes just the numbers.
  if (heroData)
    if (auto* i = hereImage.get()) i->sprite = heroData->HeroSprite();
  // Unlocks the button after an earlier decomposition, which had disabled it.
  SetInteractable(decomposeButton, true);
  SetShown(DecomposeFX, false);
  if (auto* b = decomposeButton.get()) b->onClick.Add(this, [this] { Decompose(); });
}

void DecomposePanel::OnDisable() {
  if (auto* b = decomposeButton.get()) b->onClick.Remove(this);
  StopAllTasks();
  SetShown(DecomposeFX, false);
}

void DecomposePanel::Initialize(HeroData* hero) {
  heroData = hero;
  UpdatePanel();
}

void DecomposePanel::UpdatePanel() {
  if (!heroData) return;
  // The offer covers all cards the hero has, with no choice of amount: 7 cards at a rate of 2 give
  // 14 moonstones.
  nRemains = heroData->Quantity();
  SetText(remainsText, std::to_string(nRemains));
  retrivedMS = nRemains * DecomposePricePerCard(*this, heroData->Rarity());
  SetText(retrievedMSText, std::to_string(retrivedMS));
}

void DecomposePanel::Decompose() {
  if (!heroData) return;
  SetInteractable(decomposeButton, false);
  Ref<DecomposePanel> self(this);
  PassServerGate(this, [self](bool open) {
    DecomposePanel* d = self.get();
    DBManager* db = DBManager::Instance();
    if (!d || !open || !db || !d->heroData) return;
    // The reward handed to the commit is the displayed amount from the last UpdatePanel. There is
    // no case for too little currency here, as this action pays out.
    db->CommitDecompose(d->heroData->Index(), d->retrivedMS)
        .Then([self](const Async<DBManager::CollectionOutcome>& r) {
          DecomposePanel* p = self.get();
          if (!p) return;
          if (r.Result().Done()) {
            SetShown(p->DecomposeFX, true);
            p->StartTask(p->Finish());
          } else if (r.Result().status == Status::WriteFailed) {
            TellWriteFailed(p->notEnoughAnim);
          }
        });
  });
}

// Works like ComposePanel::Finish, with the deactivation last for the same reason. The update in
// between hides the decompose opener when no cards are left.
Task DecomposePanel::Finish() {
  co_await WaitForSeconds(1.0f);
  SetShown(DecomposeFX, false);
  if (auto* p = heroInfoPanel.get()) p->UpdatePanel();
  if (auto* u = upgradeButton.get()) u->Initialize();
  gameObject()->SetActive(false);
}

// ---- HeroInfoPanel ----------------------------------------------------------------------------------------

void HeroInfoPanel::Open(HeroData* hero) {
  // The hero is set first and the layer is switched on before the panel. UpdatePanel comes last
  // because it re-enables the upgrade button, whose OnEnable needs active parents.
  heroData = hero;
  if (auto* l = layer.get()) l->SetActive(true);
  gameObject()->SetActive(true);
  UpdatePanel();
}

void HeroInfoPanel::Close() {
  // Normally the overlay of this name is closed. If there is none to close, for instance with a
  // panel built straight into another layer, hiding the layer does the job.
  if (!CloseMenuOverlay("HeroPanel"))
    if (auto* l = layer.get()) l->SetActive(false);
}

void HeroInfoPanel::OnDisable() {
  // Both popups are closed with the panel, otherwise they would still be open the next time it is
  // shown.
  if (auto* c = composePanel.get()) c->gameObject()->SetActive(false);
  if (auto* d = decompsePanel.get()) d->gameObject()->SetActive(false);
  // The deck page is told to redraw this hero, since its level or card count may have changed
  // while the panel was open.
  if (heroData)
    if (auto* m = deckManager.get()) m->UpdateHeroInfo(heroData->Index());
}

// Text for the step from values[nP] to values[nP + 1]. With {10, 15, 15}, nP 0 gives a plus sign
// and the formatted 5; nP 1 finds no difference and gives "UP" if the hero has at least two skill
// descriptions, else nothing; nP 2 has no successor and gives nothing. A negative step is
// formatted without an added sign.
std::string HeroInfoPanel::GetPromotionDiff(const std::vector<float>& values, int nP) const {
  if (nP < 0 || static_cast<size_t>(nP) + 1 >= values.size()) return "";
  const float d = values[static_cast<size_t>(nP) + 1] - values[static_cast<size_t>(nP)];
  if (d != 0) return d > 0 ? "+" + FormatSkillValue(d) : FormatSkillValue(d);
  if (!heroData || heroData->SkillDescs() < 2) return "";
  return "UP";
}

void HeroInfoPanel::UpdatePanel() {
  HeroData* h = heroData;
  if (!h) return;
  auto& l10n = Localization::Instance();
  // 1
  h->SetAbility();
  // Both openers start hidden and come back further down, once the card count shows that they
  // apply.
  SetShown(ComposeButton, false);
  SetShown(DecomposeButton, false);
  // 2
  const bool runesCovered = PlayerStage() <= 3;
  if (runesCovered) {
    SetShown(RuneBlock, true);
    if (auto* b = RuneDesc.get()) b->SetEnabled(false);
  }
  // 3
  SetText(heroName, HeroDisplayName(*h));
  if (auto* n = heroName.get()) n->color = RarityColor(h->Rarity());
  // Level 0 means the hero is not owned yet, so the sealed picture is shown. The same test further
  // down leaves out the story and the level.
  if (auto* i = heroImage.get()) i->sprite = h->Level() != 0 ? h->HeroSprite() : sealedHero;
  SetShown(heroStory, true);
  // 4
  const TextKey sk = SkillDescKey(*h);
  const std::string skillText = l10n.Text(sk.table, sk.key);
  // A lookup that returns its own key found no entry. The description is then left as it was, so
  // the raw key does not appear on screen.
  if (skillText != sk.key) SetText(skillDesc, GetSkillValue(*h, skillText));
  if (auto* b = heroDialog.get()) {
    // The bubble's list is replaced on each update; otherwise lines would pile up every time the
    // panel is refreshed.
    b->popUpStrings.clear();
    const TextKey dk = HeroDialogKey(*h);
    b->popUpStrings.push_back(l10n.Text(dk.table, dk.key));
  }
  // 5
  const std::string groupName(EnumName(h->Group()));
  // The group's enum name serves three purposes: sprite name, key in the HERO table, and stem of
  // the DECK keys for the bonuses with 3 and 6 heroes.
  if (auto* g = groupIcon.get()) g->sprite = groupName;
  SetText(group, Tr("HERO", groupName));
  SetText(rarity, Tr("DECK", EnumName(h->Rarity())));
  if (auto* r = rarity.get()) r->color = RarityColor(h->Rarity());
  SetText(damage, std::to_string(h->AtkDamage()));
  // 6
  SetShown(skillRateUp, false);
  SetShown(damageUp, false);
  SetShown(skillValueUp, false);
  // 7
  std::vector<std::string> runeNames, runeDescs;
  // Names and descriptions are collected in the same order, so an index in one list fits the
  // other. The bubble uses both, the line on the panel just the names.
  for (NamedSkill s : h->NamedSkills()) {
    const TextKey n = NamedSkillNameKey(s), d = NamedSkillDescKey(s);
    runeNames.push_back(l10n.Text(n.table, n.key));
    runeDescs.push_back(l10n.Text(d.table, d.key));
  }
  // 8
  if (!runesCovered)
    if (auto* b = RuneDesc.get()) {
      std::string all;
      for (size_t i = 0; i < runeNames.size(); ++i)
        all += (i ? "\n" : "") + ("<color=#F39C12>" + runeNames[i] + "</color>\n" + runeDescs[i]);
      // All runes go into one string, each name in colour with its description on the next line,
      // so a single bubble holds them together.
      b->popUpStrings = {all};
    }
  // 9
  if (auto* b = GroupDesc.get()) {
    std::string s;
    // Each bonus line is added only if its entry exists, again seen by the lookup not returning
    // the key. A group without either gets an empty text.
    if (l10n.Text("DECK", groupName + "3") != groupName + "3")
      s += "<color=#F39C12> 3 : </color>" + l10n.Text("DECK", groupName + "3") + "\n";
    if (l10n.Text("DECK", groupName + "6") != groupName + "6")
      s += "<color=#F39C12> 6 : </color>" + l10n.Text("DECK", groupName + "6");
    b->popUpStrings = {s};
  }
  // 10
  std::string runeLine;
  for (size_t i = 0; i < runeNames.size(); ++i) runeLine += (i ? ", " : "") + runeNames[i];
  SetText(runes, runeLine);
  // 11
  if (auto* b = RarityDesc.get()) {
    // The share shown halves with each step in rarity: 16, 8 and 4 percent. These are fixed texts,
    // so a change in the actual odds has to be made here as well.
    const char* share = h->Rarity() == HeroRarity::common    ? ":<color=#F39C12> 16%</color>"
                        : h->Rarity() == HeroRarity::special ? ":<color=#F39C12> 8%</color>"
                                                             : ":<color=#F39C12> 4%</color>";
    b->popUpStrings = {Tr("DECK", "Summon") + share};
  }
  // 12
  const TextKey st = SkillTypeKey(h->SkillKind());
  SetText(skillType, l10n.Text(st.table, st.key));
  // A hero without a list of rates has a skill that is shown as certain.
  SetText(skillRate, h->SkillRates().empty() ? "100%" : FormatSkillValue(h->SkillRate()) + "%");
  // 13
  if (h->Level() != 0) {
    const TextKey story = HeroStoryKey(*h);
    SetText(heroStory, l10n.Text(story.table, story.key));
    SetText(lv, LevelText(h->Level()));
  } else {
    SetShown(heroStory, false);
    SetText(lv, "");
  }
  // 14
  if (auto* g = cardsQuantityGauge.get()) g->fillAmount = 0;
  // A plain count first; below the maximum level it is replaced by the count against the
  // requirement.
  SetText(cardsQuantity, std::to_string(h->Quantity()));
  // 15
  if (h->Level() < kMaxHeroLevel) {
    // A hero not owned yet needs one card, so the requirement table is not asked about level 0.
    // With 3 of 10 cards the bar is filled to 0.3; with 12 of 10 it stops at full while the label
    // still reads "12 / 10".
    const int need = h->Level() < 1 ? 1 : DBManager::GetRequiredCollections(h->Level());
    if (auto* g = cardsQuantityGauge.get())
      g->fillAmount = std::min(1.0f, static_cast<float>(h->Quantity()) / static_cast<float>(need));
    SetText(cardsQuantity, std::to_string(h->Quantity()) + " / " + std::to_string(need));
    const bool ready = h->Quantity() >= need;
    SetShown(damageUp, ready);
    // Skill changes come with promotions, so the two skill hints appear only at those levels, and
    // only with enough cards for the upgrade. The damage hint above needs just the cards.
    if (IsPromotionLevel(h->Level())) {
      const int p = h->CheckPromoted();
      if (!h->SkillRates().empty()) {
        const std::string t = GetPromotionDiff(h->SkillRates(), p);
        SetText(skillRateUp, t);
        SetShown(skillRateUp, !t.empty() && ready);
      }
      if (!h->SkillValues().empty()) {
        std::string t = GetPromotionDiff(h->SkillValues(), p);
        // At level 10 the last promotion is next, so "MAX" replaces the difference, even an empty
        // one.
        if (h->Level() == 10) t = "MAX";
        SetText(skillValueUp, t);
        SetShown(skillValueUp, !t.empty() && ready);
      }
    }
    // Buying cards is offered for an owned hero that lacks some. At the maximum level this is not
    // reached and the opener stays hidden.
    SetShown(ComposeButton, h->Quantity() < need && h->Level() > 0);
  } else {
    // 16
    if (auto* g = cardsQuantityGauge.get()) g->fillAmount = 1;
  }
  // 17
  if (auto* c = composePanel.get()) c->Initialize(h);
  SetShown(DecomposeButton, h->Quantity() != 0);
  // The popups get the hero even while closed. One that is open during an update has its numbers
  // refreshed as well.
  if (auto* d = decompsePanel.get()) d->Initialize(h);
  if (auto* u = upgradeButton.get()) {
    // The hero and the way back to this panel must be in place before the button's object is
    // switched on below, as its OnEnable reads the hero at once.
    u->heroData = h;
    u->panel = this;
    if (u->gameObject()->activeSelf())
      u->gameObject()->SetActive(false);  // shown afresh: OnEnable takes the hero
    u->gameObject()->SetActive(true);
  }
}

// ---- HeroInfoButton ---------------------------------------------------------------------------------------

void HeroInfoButton::OnEnable() {
  if (auto* b = button.get()) b->onClick.Add(this, [this] { TaskOnClick(); });
}
void HeroInfoButton::OnDisable() {
  if (auto* b = button.get()) b->onClick.Remove(this);
}
void HeroInfoButton::TaskOnClick() {
  if (!heroData) return;
  // Opens the overlay for this button's hero and keeps the panel; the result is null if none was
  // built.
  heroInfoPanel = OpenHeroPanel(deckManager.get(), heroData);
}

HeroInfoPanel* OpenHeroPanel(DeckManager* deckManager, HeroData* hero) {
  HeroInfoPanel* panel = nullptr;
  // The lambda writes to a local variable, so the overlay has to build its content during this
  // call. If it did not, the panel is still null and the function gives up.
  GameObject* overlay = OpenCollectionOverlay(
      "HeroPanel", [&](GameObject& area) { panel = BuildHeroPanel(&area, deckManager); });
  if (!panel) return nullptr;
  // Replaces the inner area stored by BuildHeroPanel, so that Open and the fallback in Close act
  // on the whole overlay.
  panel->layer = overlay;
  // Links the deck page to the new panel before Open fills it.
  if (deckManager) deckManager->heroInfoPanel = panel;
  panel->Open(hero);
  return panel;
}

// ---- building ---------------------------------------------------------------------------------------------

namespace {
// Places a label with no text yet; callers set fixed captions through the returned pointer, and
// UpdatePanel fills the others. Long translations shrink to fit the box.
Label* Text(GameObject* parent, const std::string& name, float size, Vector2 anchor, Vector2 pos, Vector2 box,
            TextAnchor align = TextAnchor::MiddleLeft) {
  Label* l = ui::CreateLabel(parent, "", size, Color::White(), align, name);
  l->shrinkToFit = true;
  PlaceAt(l->gameObject(), anchor, pos, box);
  return l;
}

Button* SmallButton(GameObject* parent, const std::string& text, const std::string& sprite,
                    const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
  Button* b = ui::CreateButton(parent, text, sprite, name);
  PlaceAt(b->gameObject(), anchor, pos, size);
  if (Label* l = ui::ButtonLabel(b)) l->shrinkToFit = true;
  return b;
}

// The common frame of the compose and decompose popups, centred on the panel. The caller adds the
// content and switches it off.
GameObject* Popup(GameObject* parent, const std::string& name) {
  Image* bg = ui::CreatePanel(parent, "PanelDark", Color::FromRGBA8(30, 34, 52, 250), name);
  PlaceAt(bg->gameObject(), {0.5f, 0.5f}, {0, 0}, {560, 420});
  return bg->gameObject();
}
}  // namespace

// Creates the whole panel under `layer`, wires the buttons and popups to each other and returns it
// without a hero. Open has to follow, since the texts, pictures and upgrade button depend on
// UpdatePanel.
HeroInfoPanel* BuildHeroPanel(GameObject* layer, DeckManager* deckManager) {
  Image* bg = ui::CreatePanel(layer, "PanelDark", Color::FromRGBA8(36, 40, 60, 250), "HeroInfoPanel");
  GameObject* p = bg->gameObject();
  RectOf(p)->Stretch(16, 16, 16, 16);
  auto* panel = p->AddComponent<HeroInfoPanel>();
  panel->layer = layer;
  panel->deckManager = deckManager;

  // Anchors for the helpers: positions count from the named corner or edge, so negative y values
  // go down from the top.
  const Vector2 TL{0, 1}, TR{1, 1}, T{0.5f, 1};
  panel->heroName = Text(p, "Name", 40, T, {0, -50}, {600, 60}, TextAnchor::MiddleCenter);
  Image* portrait = ui::CreateImage(p, "sealedHero", Color::White(), "Portrait");
  portrait->preserveAspect = true;
  PlaceAt(portrait->gameObject(), TL, {140, -200}, {220, 220});
  panel->heroImage = portrait;
  panel->heroDialog = AddPopupPressed(portrait->gameObject());
  panel->lv = Text(p, "Level", 28, TL, {140, -330}, {220, 40}, TextAnchor::MiddleCenter);

  Image* gIcon = ui::CreateImage(p, "Kingdom", Color::White(), "GroupIcon");
  PlaceAt(gIcon->gameObject(), TL, {300, -120}, {48, 48});
  panel->groupIcon = gIcon;
  panel->group = Text(p, "Group", 26, TL, {460, -120}, {260, 44});
  panel->GroupDesc = AddPopupPressed(panel->group->gameObject());
  // Labels that carry a bubble have to receive presses themselves; the rarity and rune labels are
  // set up the same way.
  panel->group->raycastTarget = true;
  panel->rarity = Text(p, "Rarity", 26, TL, {460, -170}, {260, 44});
  panel->RarityDesc = AddPopupPressed(panel->rarity->gameObject());
  panel->rarity->raycastTarget = true;
  Text(p, "DamageLabel", 24, TL, {370, -220}, {140, 44})->text = Tr("HERO", "Damage");
  panel->damage = Text(p, "Damage", 26, TL, {530, -220}, {100, 44});
  panel->damageUp = Text(p, "DamageUp", 24, TL, {630, -220}, {80, 44});
  // This hint's text is fixed; UpdatePanel just shows or hides it, unlike the skill hints, whose
  // text is computed.
  panel->damageUp->text = "<color=#7CFC00>UP</color>";
  panel->skillType = Text(p, "SkillType", 24, TL, {420, -270}, {200, 44});
  panel->skillRate = Text(p, "SkillRate", 24, TL, {420, -320}, {140, 44});
  panel->skillRateUp = Text(p, "SkillRateUp", 24, TL, {560, -320}, {120, 44});
  panel->skillRateUp->color = Color::FromRGBA8(124, 252, 0);

  panel->skillDesc = Text(p, "SkillDesc", 24, T, {0, -420}, {620, 110}, TextAnchor::UpperLeft);
  panel->skillValueUp = Text(p, "SkillValueUp", 24, TR, {-60, -380}, {100, 40}, TextAnchor::MiddleRight);
  panel->skillValueUp->color = Color::FromRGBA8(124, 252, 0);
  panel->runes = Text(p, "Runes", 24, T, {0, -500}, {620, 40});
  panel->runes->color = Color::FromRGBA8(243, 156, 18);
  panel->runes->raycastTarget = true;
  panel->RuneDesc = AddPopupPressed(panel->runes->gameObject(), 560);
  Image* cover = ui::CreatePanel(p, "Panel", Color::FromRGBA8(60, 60, 70, 240), "RuneBlock");
  PlaceAt(cover->gameObject(), T, {0, -500}, {620, 44});
  Image* lock = ui::CreateImage(cover->gameObject(), "Lock", Color::White(), "Lock");
  PlaceAt(lock->gameObject(), {0.5f, 0.5f}, {0, 0}, {32, 32});
  cover->gameObject()->SetActive(false);
  panel->RuneBlock = cover->gameObject();
  panel->heroStory = Text(p, "Story", 22, T, {0, -600}, {620, 140}, TextAnchor::UpperLeft);
  panel->heroStory->color = Color::FromRGBA8(210, 210, 220);

  Image* track = ui::CreateImage(p, "SliderTrack", Color::White(), "CardsBar");
  track->type = ImageType::Sliced;
  PlaceAt(track->gameObject(), T, {0, -700}, {420, 34});
  Image* fill = ui::CreateImage(track->gameObject(), "SliderFill", Color::FromRGBA8(90, 200, 120), "Fill");
  // A filled image is needed for fillAmount, through which UpdatePanel shows the share of cards
  // collected.
  fill->type = ImageType::Filled;
  RectOf(fill->gameObject())->Stretch();
  panel->cardsQuantityGauge = fill;
  panel->cardsQuantity =
      Text(track->gameObject(), "Cards", 22, {0.5f, 0.5f}, {0, 0}, {400, 34}, TextAnchor::MiddleCenter);

  // Upgrade, compose, decompose, close.
  Button* up = SmallButton(p, "", "ButtonGreen", "UpgradeButton", {0.5f, 0}, {0, 150}, {300, 90});
  auto* ub = up->gameObject()->AddComponent<UpgradeButton>();
  ub->button = up;
  ub->buttonText = ui::ButtonLabel(up);
  // The caption keeps 40 units free at the bottom for the cost row, which is 36 high and centred
  // at 22, so it spans 4 to 40.
  RectOf(ub->buttonText->gameObject())->Stretch(10, 40, 10, 4);
  GameObject* cost = World::Create("Cost", up->gameObject());
  PlaceAt(cost, {0.5f, 0}, {0, 22}, {200, 36});
  ub->costIcon = ui::CreateImage(cost, "GoldIcon", Color::White(), "Icon");
  PlaceAt(ub->costIcon->gameObject(), {0, 0.5f}, {20, 0}, {32, 32});
  ub->costText = Text(cost, "Text", 24, {0, 0.5f}, {110, 0}, {140, 36});
  ub->Cost = cost;
  Image* upFx = ui::CreateImage(up->gameObject(), "Star", Color::FromRGBA8(255, 230, 120), "UpgradableFX");
  PlaceAt(upFx->gameObject(), {1, 1}, {-10, -10}, {36, 36});
  // The star sits on the button's corner and must not catch presses meant for the button.
  upFx->raycastTarget = false;
  ub->UpgradableFX = upFx->gameObject();
  Label* upDone = Text(p, "UpgradeFX", 44, {0.5f, 0.5f}, {0, 0}, {600, 80}, TextAnchor::MiddleCenter);
  upDone->text = "<color=#FFD700>" + Tr("HERO", "LevelUp") + "</color>";
  ub->UpgradeFX = upDone->gameObject();
  upDone->gameObject()->SetActive(false);
  // One notice serves for missing gold and failed saves; the panel holds it too, as writeFailed.
  ub->notEnoughAnim = CreateMenuNotice(p, {0.5f, 0}, {0, 260});
  panel->writeFailed = ub->notEnoughAnim;
  panel->upgradeButton = ub;
  // Off until UpdatePanel has supplied a hero and switches it on, so that OnEnable finds one.
  up->gameObject()->SetActive(false);

  Button* composeOpen =
      SmallButton(p, Tr("HERO", "Compose"), "ButtonBlue", "ComposeButton", {0, 0}, {110, 60}, {180, 70});
  Button* decomposeOpen = SmallButton(p, Tr("HERO", "Decompose"), "ButtonYellow", "DecomposeButton", {1, 0},
                                      {-110, 60}, {180, 70});
  panel->ComposeButton = composeOpen->gameObject();
  panel->DecomposeButton = decomposeOpen->gameObject();
  Button* close = SmallButton(p, "X", "ButtonRed", "CloseButton", {1, 1}, {-40, -40}, {64, 64});
  // The handler holds a Ref, so a press does nothing once the panel has been destroyed.
  Ref<HeroInfoPanel> pr(panel);
  close->onClick.Add(panel, [pr] {
    if (pr) pr->Close();
  });

  // Compose popup.
  GameObject* cp = Popup(p, "ComposePanel");
  auto* compose = cp->AddComponent<ComposePanel>();
  Text(cp, "Title", 32, T, {0, -40}, {500, 50}, TextAnchor::MiddleCenter)->text = Tr("HERO", "Compose");
  compose->heroImage = ui::CreateImage(cp, "sealedHero", Color::White(), "Portrait");
  PlaceAt(compose->heroImage->gameObject(), TL, {110, -170}, {150, 150});
  Text(cp, "NeedsLabel", 24, TL, {340, -120}, {260, 40})->text = Tr("HERO", "CardsNeeded");
  compose->nHeroesText = Text(cp, "Needs", 30, TL, {340, -165}, {260, 44});
  Image* msIcon = ui::CreateImage(cp, "MoonstoneIcon", Color::White(), "PriceIcon");
  PlaceAt(msIcon->gameObject(), TL, {230, -290}, {40, 40});
  compose->moonstoneText = Text(cp, "Price", 30, TL, {360, -290}, {200, 44});
  Button* composeGo =
      SmallButton(cp, Tr("HERO", "Compose"), "ButtonGreen", "Confirm", {0.5f, 0}, {0, 60}, {240, 70});
  compose->composeButton = composeGo;
  Label* composeFx = Text(cp, "ComposeFX", 40, {0.5f, 0.5f}, {0, 0}, {500, 70}, TextAnchor::MiddleCenter);
  composeFx->text = "<color=#7FDBFF>+</color>";
  compose->ComposeFX = composeFx->gameObject();
  compose->notEnoughAnim = CreateMenuNotice(cp, {0.5f, 1}, {0, 40});
  // Finish needs both links: the info panel to redraw the hero and the upgrade button to check the
  // cards again.
  compose->heroInfoPanel = panel;
  compose->upgradeButton = ub;
  Button* cpClose = SmallButton(cp, "X", "ButtonRed", "Close", {1, 1}, {-34, -34}, {52, 52});
  GameObject* cpObj = cp;
  cpClose->onClick.Add(compose, [cpObj] { cpObj->SetActive(false); });
  // The popup starts closed. Opening it means activating the object, which runs
  // ComposePanel::OnEnable and brings the price up to date.
  cp->SetActive(false);
  panel->composePanel = compose;
  composeOpen->onClick.Add(panel, [cpObj] { cpObj->SetActive(true); });

  // Decompose popup.
  GameObject* dp = Popup(p, "DecomposePanel");
  auto* decompose = dp->AddComponent<DecomposePanel>();
  Text(dp, "Title", 32, T, {0, -40}, {500, 50}, TextAnchor::MiddleCenter)->text = Tr("HERO", "Decompose");
  decompose->hereImage = ui::CreateImage(dp, "sealedHero", Color::White(), "Portrait");
  PlaceAt(decompose->hereImage->gameObject(), TL, {110, -170}, {150, 150});
  Text(dp, "RemainsLabel", 24, TL, {340, -120}, {260, 40})->text = Tr("HERO", "SpareCards");
  decompose->remainsText = Text(dp, "Remains", 30, TL, {340, -165}, {260, 44});
  Image* msIcon2 = ui::CreateImage(dp, "MoonstoneIcon", Color::White(), "RewardIcon");
  PlaceAt(msIcon2->gameObject(), TL, {230, -290}, {40, 40});
  decompose->retrievedMSText = Text(dp, "Moonstones", 30, TL, {360, -290}, {200, 44});
  Button* decomposeGo =
      SmallButton(dp, Tr("HERO", "Decompose"), "ButtonYellow", "Confirm", {0.5f, 0}, {0, 60}, {240, 70});
  decompose->decomposeButton = decomposeGo;
  Label* decomposeFx = Text(dp, "DecomposeFX", 40, {0.5f, 0.5f}, {0, 0}, {500, 70}, TextAnchor::MiddleCenter);
  decomposeFx->text = "<color=#7FDBFF>+</color>";
  decompose->DecomposeFX = decomposeFx->gameObject();
  decompose->notEnoughAnim = CreateMenuNotice(dp, {0.5f, 1}, {0, 40});
  decompose->heroInfoPanel = panel;
  decompose->upgradeButton = ub;
  Button* dpClose = SmallButton(dp, "X", "ButtonRed", "Close", {1, 1}, {-34, -34}, {52, 52});
  GameObject* dpObj = dp;
  dpClose->onClick.Add(decompose, [dpObj] { dpObj->SetActive(false); });
  // Closed at first like the compose popup; each opening runs DecomposePanel::OnEnable, which
  // counts the cards again and unlocks the confirm button.
  dp->SetActive(false);
  panel->decompsePanel = decompose;
  decomposeOpen->onClick.Add(panel, [dpObj] { dpObj->SetActive(true); });
  return panel;
}

}  // namespace qv
