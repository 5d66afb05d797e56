/*
 * Shows both sides of a match on the battle screen, once as a header and once as a timed
 * announcement. Each builder creates its object inactive and stores the widgets in the component's
 * Ref fields. The header is then activated, and its OnEnable copies both entries from GameManager.
 * The announcement panel stays hidden until the lane hook calls Announce, which fills it through
 * Initialize, shows it and may start the task that hides it again.
 */
#include "menus/pvp/HeroMatchPanel.h"

#include "battle/GameManager.h"
#include "data/DBManager.h"
#include "enemies/LaneHooks.h"
#include "heroes/HeroData.h"
#include "menus/pvp/PvpText.h"
#include "menus/pvp/PvpWidgets.h"
#include "platform/services/Localization.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiFactory.h"

namespace qv {

void MatchInfo::OnEnable() {
  const auto* gm = GameManager::Instance();
  // Without a player ID the texts, icons and ranks stay as they were.
  if (!gm || gm->playerEntry.playerID.empty()) return;
  pRank = DBManager::ComputeRank(gm->playerEntry.rankPoint);
  oRank = DBManager::ComputeRank(gm->opEntry.rankPoint);
  if (auto* l = playerName.get()) l->text = gm->playerEntry.playerName;
  if (auto* l = opName.get()) l->text = gm->opEntry.playerName;
  // The rank's enum name doubles as the sprite name. If the library lacks that sprite, the old
  // picture stays and just the tint changes.
  auto icon = [](Image* i, UserRank r) {
    if (!i) return;
    i->color = pvp::LeagueColor(r);
    const std::string sprite(EnumName(r));
    if (SpriteLibrary::Has(sprite)) i->sprite = sprite;
  };
  icon(playerRankIcon.get(), pRank);
  icon(opRankIcon.get(), oRank);
}

std::string HeroMatchPanel::RuneText(const HeroData& hero) {
  std::string out;
  const auto& l10n = Localization::Instance();
  for (NamedSkill s : hero.NamedSkills()) {
    const std::string key(EnumName(s));
    if (s == NamedSkill::none || !l10n.Has("DECK", key)) continue;
    // The separator is added only when a name is already present, so a skipped skill leaves no
    // stray comma.
    if (!out.empty()) out += ", ";
    out += l10n.Text("DECK", key);
  }
  return out;
}

void HeroMatchPanel::Initialize(int wave) {
  if (auto* t = waveText.get()) t->text = pvp::Tr(pvp::kTable, "Wave") + " " + std::to_string(wave);
  // One index serves both decks, so heroes in the same position meet. By the formula in the
  // header, wave 10 gives 2 - 1 = 1, and wave 35 gives 6 mod 6 = 0, the first hero again.
  const int k = pvp::HeroMatchIndex(wave);
  const auto* gm = GameManager::Instance();
  // Fills one side. A missing deck or hero gives the sealed picture and blank texts, so nothing
  // from the previous wave remains. Each widget is optional.
  auto side = [&](const HeroesListData* deck, Image* image, Label* name, Label* rune) {
    const HeroData* h = deck ? deck->At(k) : nullptr;
    if (image) image->sprite = h && !h->heroSprite.empty() ? h->heroSprite : "sealedHero";
    if (name) name->text = h ? Localization::Instance().Text("HERO", h->heroName) : "";
    if (rune) rune->text = h ? RuneText(*h) : "";
  };
  side(gm ? &gm->selectedPlayerDeck : nullptr, playerHeroImage.get(), playerHeroName.get(),
       playerHeroRune.get());
  side(gm ? &gm->opDeck : nullptr, opHeroImage.get(), opHeroName.get(), opHeroRune.get());
}

void HeroMatchPanel::Announce(int wave) {
  GameObject* go = gameObject();
  // Hiding first means the new heroes are filled in out of sight, and a repeated announcement is a
  // fresh activation.
  if (go->activeSelf()) go->SetActive(false);
  Initialize(wave);
  go->SetActive(true);
  if (showSeconds > 0) hide_ = StartTask(HideLater());
}

Task HeroMatchPanel::HideLater() {
  co_await WaitForSecondsRealtime(showSeconds);
  gameObject()->SetActive(false);
}

namespace {

Label* Line(GameObject* parent, const std::string& text, float size, Vector2 anchor, Vector2 pos, Vector2 box,
            Color c = Color::White(), TextAnchor align = TextAnchor::MiddleCenter) {
  Label* l = ui::CreateLabel(parent, text, size, c, align);
  l->shrinkToFit = true;
  l->shadow = true;
  pvp::At(l->gameObject(), anchor, pos, box);
  return l;
}

}  // namespace

GameObject* BuildMatchInfo(GameObject* hud) {
  GameObject* root = World::Create("MatchInfo", hud);
  // In the gap under the opponent's board: the battle view keeps the canvas scale around the screen's
  // centre, so the gap stays 138 reference pixels above it on every window shape.
  pvp::At(root, {0.5f, 0.5f}, {0, 138}, {700, 36});
  // Kept inactive while it is built: MatchInfo::OnEnable does the filling, so it must not run
  // before the Refs below are set.
  root->SetActive(false);
  auto* back = ui::CreateImage(root, "White", Color{0, 0, 0, 0.3f}, "Back");
  RectOf(back->gameObject())->Stretch();
  auto* m = root->AddComponent<MatchInfo>();
  m->playerRankIcon = Ref<Image>(ui::CreateImage(root, "Beginner", Color::White(), "PlayerRank"));
  pvp::At(m->playerRankIcon->gameObject(), {0, 0.5f}, {8, 0}, {36, 36});
  // With the pivot on the left edge, x is where the icon begins: it spans 8 to 44, and the name
  // starts at 52. The opponent's side mirrors this from the right edge.
  RectOf(m->playerRankIcon->gameObject())->pivot = {0, 0.5f};
  m->playerName =
      Ref<Label>(Line(root, "", 22, {0, 0.5f}, {52, 0}, {270, 40}, Color::White(), TextAnchor::MiddleLeft));
  RectOf(m->playerName->gameObject())->pivot = {0, 0.5f};
  Line(root, pvp::Tr(pvp::kTable, "Vs"), 24, {0.5f, 0.5f}, {0, 0}, {60, 40}, Color::FromRGBA8(255, 214, 90));
  m->opRankIcon = Ref<Image>(ui::CreateImage(root, "Beginner", Color::White(), "OpRank"));
  pvp::At(m->opRankIcon->gameObject(), {1, 0.5f}, {-8, 0}, {36, 36});
  RectOf(m->opRankIcon->gameObject())->pivot = {1, 0.5f};
  m->opName =
      Ref<Label>(Line(root, "", 22, {1, 0.5f}, {-52, 0}, {270, 40}, Color::White(), TextAnchor::MiddleRight));
  RectOf(m->opName->gameObject())->pivot = {1, 0.5f};
  root->SetActive(true);
  return root;
}

GameObject* BuildHeroMatchPanel(GameObject* hud) {
  GameObject* root = World::Create("HeroMatchPanel", hud);
  pvp::At(root, {0.5f, 0.5f}, {0, 60}, {640, 360});
  root->SetActive(false);
  auto* back = ui::CreatePanel(root, "PanelDark", Color{1, 1, 1, 0.94f}, "Back");
  RectOf(back->gameObject())->Stretch();
  back->raycastTarget = false;  // an announcement: swipes on the board go on underneath
  auto* p = root->AddComponent<HeroMatchPanel>();
  p->waveText =
      Ref<Label>(Line(root, "", 40, {0.5f, 1}, {0, -40}, {600, 56}, Color::FromRGBA8(255, 214, 90)));
  p->waveText->bold = true;
  Line(root, pvp::Tr(pvp::kTable, "Vs"), 44, {0.5f, 0.5f}, {0, -10}, {90, 60}, Color::FromRGBA8(255, 120, 90))
      ->bold = true;
  for (int side = 0; side < 2; ++side) {
    // The columns are centred 165 either side of the middle. A 290 wide text box then spans 20 to
    // 310 from the centre, which keeps the sides apart and inside the panel's half width of 320.
    const float x = side == 0 ? -165.f : 165.f;
    Image* img = ui::CreateImage(root, "sealedHero", Color::White(), side == 0 ? "PlayerHero" : "OpHero");
    img->preserveAspect = true;
    pvp::At(img->gameObject(), {0.5f, 0.5f}, {x, 10}, {150, 150});
    Label* name = Line(root, "", 26, {0.5f, 0.5f}, {x, -95}, {290, 40});
    Label* rune = Line(root, "", 22, {0.5f, 0.5f}, {x, -135}, {290, 36}, Color::FromRGBA8(150, 210, 255));
    if (side == 0) {
      p->playerHeroImage = Ref<Image>(img);
      p->playerHeroName = Ref<Label>(name);
      p->playerHeroRune = Ref<Label>(rune);
    } else {
      p->opHeroImage = Ref<Image>(img);
      p->opHeroName = Ref<Label>(name);
      p->opHeroRune = Ref<Label>(rune);
    }
  }
  // The hook can outlive the panel, so it holds a Ref and does nothing once the panel is gone. It
  // is a single slot: building another panel replaces this handler.
  Ref<HeroMatchPanel> panel(p);
  LaneHooks::Get().showHeroMatchPanel = [panel](int wave) {
    if (auto* hp = panel.get()) hp->Announce(wave);
  };
  return root;
}

}  // namespace qv
