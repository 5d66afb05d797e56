/*
 * Turns hero records into display text and builds the small widgets that the collection screens
 * share. The text helpers go through Localization and spot a missing entry by getting its own key
 * back. The bubble, the notice and the overlay layer are each assembled from child objects and
 * left hidden for their owner to show. Their canvases sort by fixed numbers, so a notice at 300
 * draws over a bubble at 200.
 */
#include "menus/CollectionWidgets.h"

#include "battle/GameManager.h"
#include "heroes/HeroTexts.h"
#include "menus/MenuOverlay.h"
#include "menus/MenuPages.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Task.h"
#include "platform/services/Localization.h"
#include "platform/ui/UiFactory.h"

namespace qv {

std::string Tr(std::string_view table, std::string_view key) {
  return Localization::Instance().Text(table, key);
}

std::string GetSkillValue(const HeroData& hero, const std::string& skillDesc) {
  return FillSkillDesc(skillDesc, hero.SkillValue());
}

std::vector<std::string> HeroPopupStrings(const HeroData& hero) {
  auto& l10n = Localization::Instance();
  std::vector<std::string> names;
  for (NamedSkill s : hero.NamedSkills()) {
    const TextKey k = NamedSkillNameKey(s);
    names.push_back(l10n.Text(k.table, k.key));
  }
  std::string line;
  // The separator goes before each name but the first, so one name stands alone and none gives an
  // empty line.
  for (size_t i = 0; i < names.size(); ++i) line += (i ? ", " : "") + names[i];
  const TextKey skill = SkillDescKey(hero);
  std::string first;
  // Text that differs from its key counts as found even when Has says no, as with a fallback text.
  // If both tests fail, the string holds only the coloured skill names.
  if (l10n.Has(skill.table, skill.key) || l10n.Text(skill.table, skill.key) != skill.key)
    first = GetSkillValue(hero, l10n.Text(skill.table, skill.key)) + "\n";
  first += "<color=#F39C12>" + line + "</color>";
  std::vector<std::string> out{first};
  const TextKey dialog = HeroDialogKey(hero);
  const std::string d = l10n.Text(dialog.table, dialog.key);
  // A missing dialogue comes back as its key, so callers must be ready for one string instead of
  // two.
  if (d != dialog.key) out.push_back(d);
  return out;
}

std::string HeroDisplayName(const HeroData& hero) {
  const TextKey k = HeroNameKey(hero);
  return Tr(k.table, k.key);
}

std::string LevelText(int level) {
  // Level 10 still shows as a number; 11 is the first to show as M.
  const std::string value = level > 10 ? std::string("M") : std::to_string(level);
  std::string out = Tr("HERO", "LevelN");
  const auto at = out.find("{0}");
  // A translation without the placeholder, or a missing one, falls back to the fixed English form.
  // The 3 below is the length of the placeholder.
  if (at == std::string::npos) return "LEVEL " + value;
  return out.replace(at, 3, value);
}

Color RarityColor(HeroRarity rarity) {
  // Common heroes' colour is made lighter so it reads on the dark panels.
  Color c = GameManager::SetUIColor(rarity);
  if (rarity == HeroRarity::common) c = Color::FromRGBA8(200, 190, 180);
  return c;
}

RectTransform* PlaceAt(GameObject* obj, Vector2 anchor, Vector2 center, Vector2 size) {
  RectTransform* rt = RectOf(obj);
  // With both anchors on one point, sizeDelta is the plain size and does not follow the parent's.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = center;
  rt->sizeDelta = size;
  return rt;
}

Color Grey() {
  return Color::FromRGBA8(128, 128, 128);
}

// ---- bubbles ------------------------------------------------------------------------------------------

PopupPressed* AddPopupPressed(GameObject* owner, float width) {
  // The owner must be hit for its presses to reach the bubble.
  if (auto* g = owner->GetComponent<Graphic>()) g->raycastTarget = true;
  auto* bubble = owner->AddComponent<PopupPressed>();
  GameObject* box = World::Create("Bubble", owner);
  auto* canvas = box->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 200;
  // The centre lies half the height of 220 plus 16 above the owner's top edge, which leaves a gap
  // of 16 under the bubble.
  PlaceAt(box, {0.5f, 1}, {0, 16 + 110}, {width, 220});
  Image* bg = ui::CreatePanel(box, "Bubble", Color::White(), "Background");
  // The background lets pointers through, so an open bubble does not block the widgets it covers.
  bg->raycastTarget = false;
  RectOf(bg->gameObject())->Stretch();
  Label* text = ui::CreateLabel(box, "", 22, Color::FromRGBA8(40, 40, 50), TextAnchor::MiddleCenter, "Text");
  text->shrinkToFit = true;
  RectOf(text->gameObject())->Stretch(18, 14, 18, 14);
  box->SetActive(false);
  bubble->PopUpTextBox = box;
  bubble->popUpText = text;
  return bubble;
}

// ---- MenuNotice ------------------------------------------------------------------------------------------

void MenuNotice::Show(const std::string& message, bool shake) {
  // Activation comes first because the trigger and the hide task below need a live object.
  gameObject()->SetActive(true);
  if (auto* t = text.get()) t->text = message;
  if (shake)
    if (auto* a = anim.get()) a->SetTrigger("Shake");
  ++shown;
  // The earlier timer is dropped so that each message gets its full time: shown at 0 s and again
  // at 1 s, the notice hides at 2.5 s, not at 1.5 s.
  hide_.Stop();
  hide_ = StartTask(HideLater());
}

void MenuNotice::OnDisable() {
  // A notice hidden from outside must not leave a timer behind that would cut a later message
  // short.
  hide_.Stop();
}

Task MenuNotice::HideLater() {
  // Real time keeps the notice from hanging on screen while game time is stopped.
  co_await WaitForSecondsRealtime(seconds);
  gameObject()->SetActive(false);
}

MenuNotice* CreateMenuNotice(GameObject* parent, Vector2 anchor, Vector2 position) {
  GameObject* go = World::Create("Notice", parent);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = 300;
  PlaceAt(go, anchor, position, {600, 90});
  Image* bg = ui::CreatePanel(go, "PanelDark", Color::FromRGBA8(60, 20, 20, 230), "Background");
  bg->raycastTarget = false;
  RectOf(bg->gameObject())->Stretch();
  Label* l = ui::CreateLabel(go, "", 28, Color::White(), TextAnchor::MiddleCenter, "Text");
  l->shrinkToFit = true;
  RectOf(l->gameObject())->Stretch(16, 8, 16, 8);
  auto* n = go->AddComponent<MenuNotice>();
  n->text = l;
  n->anim = go->AddComponent<Animator>();
  go->SetActive(false);
  return n;
}

// ---- overlay layer ----------------------------------------------------------------------------------------

GameObject* CreateOverlayLayer(GameObject* page, const std::string& name, int order) {
  GameObject* layer = World::Create(name, page);
  auto* canvas = layer->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = order;
  RectOf(layer)->Stretch();
  // Created before any panel content, so whatever is built into the layer later draws over the
  // dimming and gets the pointer first.
  Image* blocker = ui::CreateImage(layer, "White", Color::FromRGBA8(0, 0, 0, 170), "Blocker");
  RectOf(blocker->gameObject())->Stretch();
  layer->SetActive(false);
  return layer;
}

GameObject* OpenCollectionOverlay(const std::string& name,
                                  const std::function<void(GameObject& area)>& build) {
  return OpenMenuOverlay(name, [&](GameObject& root) {
    GameObject* area = World::Create("Area", &root);
    // Only the area is inset by the two bars; the overlay root around it keeps its full size.
    RectOf(area)->Stretch(0, kMenuBottomBarHeight, 0, kMenuTopBarHeight);
    if (build) build(*area);
  });
}

}  // namespace qv
