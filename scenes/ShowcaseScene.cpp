// "Showcase": every widget, sprite family and writing system of the interface on one portrait screen.
// It doubles as the default scene until the game's own scenes exist and as the subject of the
// screenshot tests, so everything on it is deterministic (no random numbers, fixed positions).
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Camera.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scenes.h"

namespace qv {

// Built on the first call and kept, so the returned reference stays valid. The language panel
// draws the second strings and the dropdown lists the first ones, both in this order.
const std::vector<std::pair<std::string, std::string>>& ShowcaseLanguageSamples() {
  static const std::vector<std::pair<std::string, std::string>> k = {
      {"English (US)", "Merge heroes and defend the base!"},
      {"English (UK)", "Colour, honour and armour for all"},
      {"Français", "Fusionnez les héros, défendez la base !"},
      {"Deutsch", "Helden verschmelzen, Basis schützen – größer!"},
      {"한국어", "영웅을 합치고 기지를 지키세요!"},
      {"Español", "¡Fusiona héroes y defiende la base, año!"},
      {"Pусский", "Объединяйте героев и защищайте базу!"},
      {"中文", "合并英雄，保卫基地！"},
      {"Italiano", "Unisci gli eroi e difendi la città!"},
      {"Português", "Junte heróis e defenda a base – ação!"},
      {"Polski", "Łącz bohaterów i broń bazy – zażółć!"},
      {"日本語", "ヒーローを合体させて基地を守れ！"},
      {"ภาษาไทย", "รวมฮีโร่และปกป้องฐานของคุณ!"},
  };
  return k;
}

namespace {

const Color kInk = Color::FromRGBA8(44, 52, 80);
const Color kGold = Color::FromRGBA8(255, 209, 64);

// Top-left placement in reference pixels measured from the parent's top-left corner.
RectTransform* At(Component* c, float x, float yTop, float w, float h) {
  // Putting both anchors and the pivot on the top-left corner makes sizeDelta the plain size. The
  // y axis points up, so the distance from the top is negated: At(bar, 8, 6, 704, 62) covers 8 to
  // 712 across and 6 to 68 down.
  auto* rt = RectOf(c->gameObject());
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
  rt->anchoredPosition = {x, -yTop};
  rt->sizeDelta = {w, h};
  return rt;
}
// Animates the world strip: enemies walk the lane, a hero fires, hits flash and damage numbers rise.
class ShowcaseDriver : public Component {
 public:
  // Holds plain pointers to the enemies and the shooter, so these must live as long as the driver;
  // BuildWorld makes them all under the object that carries it. `shooter` has to be set before the
  // first shot, because Fire uses it unchecked.
  QV_CLONEABLE(ShowcaseDriver)
  std::vector<GameObject*> enemies;
  GameObject* shooter = nullptr;
  float fireEvery = 0.35f;

  void Update() override {
    float dt = Time::deltaTime();
    clock_ += dt;
    for (size_t i = 0; i < enemies.size(); ++i) {
      auto& p = enemies[i]->transform.localPosition;
      p.x += dt * 0.6f;
      // Subtracting the lane length, instead of setting a fixed start, keeps the overshoot and so
      // the spacing between enemies: 3.25 becomes -2.75.
      if (p.x > 3.2f) p.x -= 6.0f;
      // The height is computed afresh each frame, not added to, so the bobbing cannot drift. The
      // index shifts the phase so that the enemies do not bob in step.
      p.y = 3.55f + 0.05f * std::sin(clock_ * 6 + static_cast<float>(i));
    }
    fireTimer_ += dt;
    if (fireTimer_ >= fireEvery && !enemies.empty()) {
      // Keeps the remainder so the average rate holds. At most one shot leaves per frame: after a
      // one-second frame 0.65 is left, and the next frame fires again.
      fireTimer_ -= fireEvery;
      // Takes the enemies in turn. The counter is raised before Fire runs, so Fire sees 1 for the
      // first shot and picks "Bullet", then 2 and picks "Bullet-Rebel".
      Fire(enemies[shot_++ % enemies.size()]);
    }
    // The index advances only at the end of the body. After an erase the next bullet has moved
    // into the same place, and stepping on would skip it.
    for (size_t i = 0; i < bullets_.size();) {
      auto& b = bullets_[i];
      GameObject* obj = b.obj.get();
      GameObject* target = b.target.get();
      // Either object may have been destroyed since the last frame. A bullet that has lost its
      // target is removed too. `b` refers into the vector and is invalid after the erase, hence
      // the immediate `continue`.
      if (!obj || !target) {
        if (obj) Destroy(obj);
        bullets_.erase(bullets_.begin() + static_cast<long>(i));
        continue;
      }
      // The direction is worked out anew each frame, so bullets follow a moving enemy. Depth is
      // ignored.
      Vector2 to = target->transform.position().xy() - obj->transform.position().xy();
      float step = 9 * dt;
      // Counts as a hit once the remaining way fits into this frame's step, so a fast bullet
      // cannot jump past its target and back. It also catches a distance of zero, which has no
      // direction to normalise below.
      if (to.Magnitude() <= step) {
        Hit(target->transform.position());
        Destroy(obj);
        bullets_.erase(bullets_.begin() + static_cast<long>(i));
        continue;
      }
      Vector2 d = to.Normalized();
      // Adding a world direction to the local position is right only because Fire creates bullets
      // without a parent.
      obj->transform.localPosition += Vector3(d * step);
      // Turns the sprite along its flight, in degrees from the positive x axis: straight down, (0,
      // -1), gives -90.
      obj->transform.localRotation = std::atan2(d.y, d.x) * kRad2Deg;
      ++i;
    }
  }

 private:
  // Refs, not plain pointers, because Update has to notice when either object has been destroyed.
  struct Flying {
    Ref<GameObject> obj, target;
  };
  void Fire(GameObject* target) {
    GameObject* b = World::Create("Bullet");
    // The shooter sits under a parent, so its world position is taken; for the parentless bullet
    // local and world are the same.
    b->transform.localPosition = shooter->transform.position();
    b->AddComponent<SpriteRenderer>(shot_ % 2 ? "Bullet" : "Bullet-Rebel")->sortingOrder = 20;
    bullets_.push_back({b, target});
  }
  // Leaves a flash and a rising number at the point of impact. Nobody keeps a pointer to either:
  // destroyOnEnd on their fades is what removes them, and without it they would pile up with each
  // hit.
  void Hit(Vector3 at) {
    GameObject* fx = World::Create("HitFX");
    fx->transform.localPosition = at;
    fx->transform.localScale = {0.7f, 0.7f, 1};
    fx->AddComponent<SpriteRenderer>("HitFX")->sortingOrder = 30;
    auto* f = fx->AddComponent<AlphaFade>();
    f->duration = 0.3f;
    f->destroyOnEnd = true;
    GameObject* num = World::Create("Damage");
    num->transform.localPosition = at + Vector3{0.1f, 0.35f, 0};
    auto* t = num->AddComponent<WorldText>();
    // Varied but repeatable damage from 12 to 51: the first hits show 12, 19, 26, 33, 40 and 47,
    // and the seventh wraps round to 14.
    t->text = std::to_string(12 + (hits_++ * 7) % 40);
    t->fontSize = 0.34f;
    // The counter has already been raised above, so the third, sixth and ninth hits are the red
    // ones.
    t->color = hits_ % 3 == 0 ? Color::FromRGBA8(255, 90, 80) : Color::FromRGBA8(255, 240, 140);
    auto* nf = num->AddComponent<AlphaFade>();
    nf->duration = 0.8f;
    nf->delay = 0.2f;
    nf->riseSpeed = {0, 0.8f};
    nf->destroyOnEnd = true;
  }
  float clock_ = 0, fireTimer_ = 0;
  int shot_ = 0, hits_ = 0;
  std::vector<Flying> bullets_;
};

void BuildWorld() {
  GameObject* camObj = World::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform.localPosition = {0, 0, -10};
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 6.4f;
  cam->backgroundColor = Color::FromRGBA8(58, 74, 120);

  GameObject* world = World::Create("World");
  // Backdrop of the lane.
  GameObject* strip = World::Create("Lane Backdrop", world);
  strip->transform.localPosition = {0, 4.45f, 0};
  // Wanted size divided by the sprite's own: the code takes "White" as 0.08 units a side, so a 7.0
  // by 2.4 backdrop needs scales of 87.5 and 30.
  strip->transform.localScale = {7.0f / 0.08f, 2.4f / 0.08f, 1};
  auto* bg = strip->AddComponent<SpriteRenderer>("White");
  bg->color = Color::FromRGBA8(86, 150, 96);
  // Sorting orders stack the strip from back to front: backdrop -10, path -5, base 5, hero and
  // enemies 10, level tag 12, effects 15, bullets 20, hit flashes 30. A new sprite needs a value
  // that fits between these.
  bg->sortingOrder = -10;
  for (int i = 0; i < 22; ++i) {
    GameObject* tile = World::Create("PathTile", world);
    // The 22 tiles are centred from -3.4 to 3.32.
    tile->transform.localPosition = {-3.4f + i * 0.32f, 3.45f, 0};
    tile->AddComponent<SpriteRenderer>("PathTile")->sortingOrder = -5;
  }
  // One block of every number up to 2048.
  for (int k = 1; k <= 11; ++k) {
    // The value is 2 to the power k, from 2 to 2048, and the eleven centres run from -3.0 to 3.0.
    GameObject* b = World::Create("Block", world);
    b->transform.localPosition = {-3.0f + (k - 1) * 0.6f, 5.25f, 0};
    b->transform.localScale = {0.44f, 0.44f, 1};
    b->AddComponent<SpriteRenderer>(SpriteLibrary::BlockSpriteName(1 << k));
    GameObject* n = World::Create("Number", b);
    auto* t = n->AddComponent<WorldText>();
    t->text = std::to_string(1 << k);
    // The four-digit values, 1024 and 2048, take the smaller size to fit their block. Below, only
    // 2 and 4 are written in dark ink; 8 and up are white.
    t->fontSize = k >= 10 ? 0.42f : 0.55f;
    t->color = k > 2 ? Color::White() : kInk;
    t->sortingOrder = 5;
  }
  // The hero that shoots, with a world canvas label drawn right above its sprite.
  GameObject* hero = World::Create("Hero", world);
  hero->transform.localPosition = {-3.0f, 4.3f, 0};
  hero->transform.localScale = {0.55f, 0.55f, 1};
  hero->AddComponent<SpriteRenderer>("Hero-5")->sortingOrder = 10;
  GameObject* tag = World::Create("Level Canvas", hero);
  tag->transform.localPosition = {0, -0.78f, 0};
  // Scales canvas pixels down to world units: the 110 by 34 tag measures 1.10 by 0.34 within the
  // hero, whose own scale of 0.55 brings it to about 0.6 by 0.19.
  tag->transform.localScale = {0.01f, 0.01f, 1};
  auto* wc = tag->AddComponent<Canvas>();
  wc->renderMode = RenderMode::WorldSpace;
  wc->sortingOrder = 12;  // parent sprite order + 2
  RectOf(tag)->sizeDelta = {110, 34};
  auto* pill = ui::CreatePanel(tag, "ButtonBlue");
  RectOf(pill->gameObject())->Stretch();
  auto* lv = ui::CreateLabel(pill->gameObject(), "LV 5", 22, Color::White());
  RectOf(lv->gameObject())->Stretch();
  lv->bold = true;

  // Enemies of every kind, the last a named boss wearing a hero's portrait.
  auto* driver = world->AddComponent<ShowcaseDriver>();
  driver->shooter = hero;
  const char* kinds[] = {"Enemy-common", "Enemy-special", "Enemy-boss", "Boss-Hero-17"};
  for (int i = 0; i < 4; ++i) {
    GameObject* e = World::Create("Enemy", world);
    // Enemies start 1.25 apart, at -1.6, -0.35, 0.9 and 2.15. The height equals the one
    // ShowcaseDriver bobs around, so change both together.
    e->transform.localPosition = {-1.6f + i * 1.25f, 3.55f, 0};
    float s = i >= 2 ? 0.6f : 0.55f;
    e->transform.localScale = {s, s, 1};
    auto* sr = e->AddComponent<SpriteRenderer>(kinds[i]);
    sr->sortingOrder = 10;
    sr->flipX = i == 1;
    driver->enemies.push_back(e);
  }
  GameObject* base = World::Create("Base", world);
  base->transform.localPosition = {3.05f, 4.15f, 0};
  base->transform.localScale = {0.7f, 0.7f, 1};
  base->AddComponent<SpriteRenderer>("Base")->sortingOrder = 5;
  for (int i = 0; i < 3; ++i) {
    GameObject* fx = World::Create("Effect", world);
    fx->transform.localPosition = {-0.6f + i * 0.5f, 4.75f, 0};
    fx->transform.localScale = {0.5f, 0.5f, 1};
    fx->transform.localRotation = 20.0f * i;
    const char* n[] = {"DeathFX", "Spark", "Arrow"};
    fx->AddComponent<SpriteRenderer>(n[i])->sortingOrder = 15;
  }
}

void BuildHeader(GameObject* canvas) {
  auto* bar = ui::CreatePanel(canvas, "PanelDark", Color::White(), "Header");
  At(bar, 8, 6, 704, 62);
  auto* title = ui::CreateLabel(bar->gameObject(), "Quorvane · Showcase", 30, Color::White(), TextAnchor::MiddleLeft, "Title");
  At(title, 20, 0, 330, 62);
  title->bold = true;
  title->shadow = true;
  title->wrap = false;
  auto* gold = ui::CreateImage(bar->gameObject(), "GoldIcon");
  At(gold, 372, 11, 40, 40);
  auto* gl = ui::CreateLabel(bar->gameObject(), "12,345", 26, kGold, TextAnchor::MiddleLeft, "Gold");
  At(gl, 416, 0, 120, 62);
  gl->bold = true;
  auto* ms = ui::CreateImage(bar->gameObject(), "MoonstoneIcon");
  At(ms, 540, 11, 40, 40);
  auto* ml = ui::CreateLabel(bar->gameObject(), "678", 26, Color::FromRGBA8(150, 225, 255), TextAnchor::MiddleLeft, "Moonstones");
  At(ml, 584, 0, 110, 62);
  ml->bold = true;
}

void BuildLanguages(GameObject* canvas) {
  auto* panel = ui::CreatePanel(canvas, "Panel", Color::White(), "Languages");
  // The header ends at 68 and this panel starts at 338, as does the controls panel; the band
  // between them is left uncovered.
  At(panel, 8, 338, 350, 426);
  // The number is fixed text, so it has to be changed by hand when a language is added to the
  // samples.
  auto* head = ui::CreateLabel(panel->gameObject(), "13 languages", 24, kInk, TextAnchor::MiddleLeft, "Heading");
  At(head, 16, 6, 320, 30);
  head->bold = true;
  const auto& samples = ShowcaseLanguageSamples();
  for (size_t i = 0; i < samples.size(); ++i) {
    auto* l = ui::CreateLabel(panel->gameObject(), samples[i].second, 19, kInk, TextAnchor::MiddleLeft,
                              "Sample " + std::to_string(i));
    // The thirteenth row starts at 392 and ends at 421, just inside the panel's 426. A fourteenth
    // would end past the bottom edge, so the spacing must shrink if the list grows.
    At(l, 16, 38 + 29.5f * static_cast<float>(i), 322, 29);
    // One row has room for a single line, so long samples are drawn smaller and not wrapped into
    // the next row.
    l->wrap = false;
    l->shrinkToFit = true;
  }
}

void BuildControls(GameObject* canvas, ScrollView*& pagesOut) {
  auto* panel = ui::CreatePanel(canvas, "PanelDark", Color::White(), "Controls");
  At(panel, 366, 338, 346, 426);
  GameObject* p = panel->gameObject();
  const char* names[] = {"Play", "Shop", "Quit", "Locked"};
  const char* sprites[] = {"ButtonGreen", "ButtonBlue", "ButtonRed", "ButtonGrey"};
  for (int i = 0; i < 4; ++i) {
    auto* b = ui::CreateButton(p, names[i], sprites[i], std::string(names[i]) + " Button");
    // Fills two columns row by row: button 3 is in column 1 of row 1, at 176 across and 74 down.
    At(b, 14 + (i % 2) * 162, 12 + (i / 2) * 62, 154, 56);
    if (i == 3) b->interactable = false;
    b->onClick.Add(b, [] { Audio::Get().PlayOneShot("click"); });
  }
  // The shared group ties the three deck toggles, A to C, together, with the first one switched
  // on. The vibration toggle below passes nullptr and so stays independent of them.
  auto* group = p->AddComponent<ToggleGroup>();
  for (int i = 0; i < 3; ++i) {
    auto* t = ui::CreateToggle(p, std::string(1, static_cast<char>('A' + i)), group, "Deck Toggle " + std::to_string(i));
    At(t, 14 + i * 76, 140, 76, 48);
    if (i == 0) t->SetIsOn(true);
  }
  auto* vib = ui::CreateToggle(p, "\u266A", nullptr, "Vibration Toggle");  // a music note
  At(vib, 244, 140, 90, 48);
  vib->SetIsOn(true);
  auto* ml = ui::CreateLabel(p, "Music", 20, Color::White(), TextAnchor::MiddleLeft, "Music Caption");
  At(ml, 16, 194, 80, 36);
  // Starts from the mixer's present level, so the handle shows what is in force. The handler is
  // added afterwards and passes later changes straight to the mixer.
  auto* music = ui::CreateSlider(p, -80, 0, Audio::Get().GetMixerLevel("bgmVolume"), "Music Slider");
  At(music, 100, 196, 226, 32);
  music->onValueChanged.Add(music, [](float v) { Audio::Get().SetMixerLevel("bgmVolume", v); });
  auto* fl = ui::CreateLabel(p, "Effects", 20, Color::White(), TextAnchor::MiddleLeft, "Effects Caption");
  At(fl, 16, 236, 84, 36);
  auto* fx = ui::CreateSlider(p, -80, 0, -20, "Effects Slider");
  At(fx, 100, 238, 226, 32);
  fx->onValueChanged.Add(fx, [](float v) {
    // The level is set before the sound is played, so each movement of the slider is heard at its
    // new volume.
    Audio::Get().SetMixerLevel("fxVolume", v);
    Audio::Get().PlayOneShot("hit");
  });
  std::vector<std::string> menu;
  // Copies only the menu names; an entry's position is therefore the language's position in the
  // sample list.
  for (auto& s : ShowcaseLanguageSamples()) menu.push_back(s.first);
  auto* dd = ui::CreateDropdown(p, menu, "Language Dropdown");
  At(dd, 14, 280, 318, 52);
  dd->itemHeight = 44;
  auto* input = ui::CreateInputField(p, "Enter your name", "Name Input");
  At(input, 14, 340, 318, 52);
  input->characterLimit = 12;
  // A bar filled to a fraction, as card counts and health show.
  auto* track = ui::CreatePanel(p, "SliderTrack", Color::White(), "Card Bar");
  At(track, 14, 398, 318, 22);
  auto* fill = ui::CreateImage(track->gameObject(), "SliderFill", Color::FromRGBA8(92, 214, 110), "Fill");
  RectOf(fill->gameObject())->Stretch(2, 2, 2, 2);
  fill->type = ImageType::Filled;
  // Set apart from the "7 / 10" text below; the two agree only because both are written by hand.
  fill->fillAmount = 0.7f;
  auto* bl = ui::CreateLabel(track->gameObject(), "7 / 10", 16, Color::White(), TextAnchor::MiddleCenter, "Bar Text");
  RectOf(bl->gameObject())->Stretch();
  bl->shadow = true;
  (void)pagesOut;
}

void BuildIcons(GameObject* canvas) {
  auto* panel = ui::CreatePanel(canvas, "Panel", Color::FromRGBA8(232, 238, 250), "Icons");
  At(panel, 8, 772, 704, 130);
  GameObject* p = panel->gameObject();
  const char* groups[] = {"Expedition", "Kingdom", "Street", "Rebel", "Armada", "Wild", "Military", "Project"};
  // Each string serves as both sprite name and object name. The eighth icon ends at 532, clear of
  // the first flag at 560.
  for (int i = 0; i < 8; ++i) At(ui::CreateImage(p, groups[i], Color::White(), groups[i]), 12 + i * 66, 6, 58, 58);
  At(ui::CreateImage(p, "focusedFlag", Color::White(), "focusedFlag"), 560, 4, 60, 60);
  At(ui::CreateImage(p, "normalFlag", Color::White(), "normalFlag"), 624, 4, 60, 60);
  const char* leagues[] = {"Beginner", "Iron", "Bronze", "Silver", "Gold", "Platinum", "Diamond", "Challenger", "Heroes"};
  // Nine league icons end at 496, and the coins beside them run from 504 to 692, inside the
  // panel's 704. The row has no room for another icon at this size.
  for (int i = 0; i < 9; ++i) At(ui::CreateImage(p, leagues[i], Color::White(), leagues[i]), 10 + i * 54, 68, 54, 54);
  for (int i = 0; i < 4; ++i)
    At(ui::CreateImage(p, "Coin-" + std::to_string(i), Color::White(), "Coin-" + std::to_string(i)), 504 + i * 48, 74, 44, 44);
}

void BuildPages(GameObject* canvas) {
  auto* panel = ui::CreatePanel(canvas, "PanelDark", Color::White(), "Heroes Panel");
  At(panel, 8, 908, 704, 296);
  GameObject* p = panel->gameObject();
  auto* view = ui::CreatePageView(p, "Hero Pages");
  At(view, 10, 10, 684, 236);
  for (int page = 0; page < 3; ++page) {
    GameObject* pg = ui::AddPage(view, "Page" + std::to_string(page + 1));
    // Eight columns of 78 with gaps of 7 and the left padding take 677 of the view's 684. Sixteen
    // cells make two rows, which with the top padding take 232 of its 236.
    auto* grid = ui::CreateGrid(pg, 8, {78, 110}, {7, 8}, "Grid");
    grid->paddingLeft = 4;
    grid->paddingTop = 4;
    for (int k = 0; k < 16; ++k) {
      // Numbering runs on across the pages: 0 to 15, 16 to 31, then 32 to 47. Sprite, label and
      // colour all derive from it, so the page looks the same on every run.
      int idx = page * 16 + k;
      GameObject* cell = World::Create("Hero " + std::to_string(idx), grid->gameObject());
      RectOf(cell);
      auto* img = ui::CreateImage(cell, "Hero-" + std::to_string(idx), Color::White(), "Portrait");
      At(img, 0, 0, 78, 78);
      // Needed for the press-and-hold bubble: BuildHoldBubble later adds a PointerPress to this
      // image, which must be able to receive pointers.
      img->raycastTarget = true;
      // Every seventh cell, beginning with 6, reads "LV M"; the others run from 1 to 10, so cell
      // 12 reads "LV 3". The colour repeats every six cells: three with rarity 2, two with rarity
      // 1, one with rarity 0.
      auto* lv = ui::CreateLabel(cell, idx % 7 == 6 ? "LV M" : "LV " + std::to_string(1 + idx % 10), 17,
                                 RarityColor(idx % 6 >= 5 ? 0 : idx % 6 >= 3 ? 1 : 2), TextAnchor::MiddleCenter, "Level");
      At(lv, 0, 80, 78, 24);
      lv->bold = true;
      lv->shadow = true;
    }
    // Called after the loop, when all sixteen cells are present to be arranged.
    grid->Apply();
  }
  auto* pageLabel = ui::CreateLabel(p, "Page 1 / 3", 22, Color::White(), TextAnchor::MiddleCenter, "Page Label");
  At(pageLabel, 200, 250, 304, 36);
  pageLabel->shadow = true;
  // `page` counts from zero, hence the plus one. The total of 3 is fixed text here and in the
  // label's first text, and must follow the page loop above.
  view->onPageChanged.Add(pageLabel, [pageLabel](int page) {
    pageLabel->text = "Page " + std::to_string(page + 1) + " / 3";
    Audio::Get().PlayOneShot("swipe");
  });
  auto* prev = ui::CreateButton(p, "<", "Button", "Prev Page");
  At(prev, 12, 250, 64, 38);
  prev->onClick.Add(view, [view] { view->ScrollToPage(view->currentPage() - 1); });
  auto* next = ui::CreateButton(p, ">", "Button", "Next Page");
  At(next, 628, 250, 64, 38);
  next->onClick.Add(view, [view] { view->ScrollToPage(view->currentPage() + 1); });
}

void BuildFooter(GameObject* canvas) {
  // One line covers the markup forms: a colour by hex value, by name and in the short form without
  // "color=", plus strike, bold and underline. The short form carries a fourth pair of digits for
  // alpha, where AA is 170 of 255, about two thirds.
  auto* rich = ui::CreateLabel(canvas,
                               "<color=#FFD23F>Rich</color> <color=red>text</color>: <s>struck</s>, "
                               "<#7FDBFFAA>translucent</color>, <color=#F39C12>+20%</color> <b>bold</b> <u>under</u>",
                               22, Color::White(), TextAnchor::MiddleCenter, "Rich Text");
  At(rich, 8, 1208, 704, 34);
  rich->shadow = true;
  rich->shrinkToFit = true;
  rich->wrap = false;
  // A translucent sticker that pointers pass through (CanvasGroup alpha, blocksRaycasts off).
  auto* sticker = ui::CreatePanel(canvas, "Bubble", Color::White(), "Hint Sticker");
  At(sticker, 160, 1240, 400, 36);
  auto* g = sticker->gameObject()->AddComponent<CanvasGroup>();
  g->alpha = 0.8f;
  g->blocksRaycasts = false;
  auto* hint = ui::CreateLabel(sticker->gameObject(), "Hold a hero for its story", 18, kInk, TextAnchor::MiddleCenter, "Hint");
  RectOf(hint->gameObject())->Stretch();
}

// A press-and-hold bubble over the page view: shown while a portrait is held.
void BuildHoldBubble(GameObject* canvas) {
  GameObject* holder = World::Create("Bubble Layer", canvas);
  auto* bc = holder->AddComponent<Canvas>();
  // A canvas of its own with overriding order 10 lifts the bubble above the page view, whatever
  // their order in the tree.
  bc->overrideSorting = true;
  bc->sortingOrder = 10;
  RectOf(holder)->Stretch();
  auto* bubble = ui::CreatePanel(holder, "Bubble", Color::White(), "Hold Bubble");
  At(bubble, 160, 860, 400, 60);
  auto* text = ui::CreateLabel(bubble->gameObject(), "", 20, kInk, TextAnchor::MiddleCenter, "Bubble Text");
  RectOf(text->gameObject())->Stretch(10, 4, 10, 4);
  bubble->gameObject()->SetActive(false);
  // Finds the page view by the name BuildPages gave it, so this must run after BuildPages;
  // otherwise no portrait gets its handler and the bubble stays hidden.
  GameObject* pages = World::Find("Hero Pages");
  if (!pages) return;
  for (auto* img : pages->GetComponentsInChildren<Image>(true)) {
    // The view may hold other images too; only those BuildPages named "Portrait" react to holding,
    // so the two names must stay the same.
    if (img->gameObject()->name != "Portrait") continue;
    auto* press = img->gameObject()->AddComponent<PointerPress>();
    press->holdSeconds = 0.35f;
    // A copy of the sprite name for the handler, which runs long after this loop step has ended.
    std::string who = img->sprite;
    GameObject* b = bubble->gameObject();
    // All portraits share one bubble, so the text is rewritten on each hold, before the bubble is
    // shown.
    press->onHold.Add(press, [b, text, who](const PointerEventData&) {
      text->text = "<color=#F39C12>" + who + "</color> — hold to read, release to close";
      b->SetActive(true);
    });
    // Runs on every release, including a tap too short to open the bubble; hiding it again then
    // changes nothing.
    press->onUp.Add(press, [b](const PointerEventData&) { b->SetActive(false); });
  }
}

}  // namespace

// Registers the portraits before any sprite is made, then builds the world strip and the panels.
// BuildHoldBubble comes last because it looks up what BuildPages has made.
void BuildShowcaseScene() {
  RegisterHeroPortraits();
  BuildWorld();
  ui::CreateEventSystem();
  GameObject* canvas = ui::CreateCanvas("Showcase Canvas");
  BuildHeader(canvas);
  BuildLanguages(canvas);
  ScrollView* pages = nullptr;
  BuildControls(canvas, pages);
  BuildIcons(canvas);
  BuildPages(canvas);
  BuildFooter(canvas);
  BuildHoldBubble(canvas);
  auto& audio = Audio::Get();
  auto tracks = audio.MusicTracks();
  // Starts the first track only when nothing is playing, so opening this scene does not interrupt
  // music already under way. An empty track list leaves it silent.
  if (!tracks.empty() && !audio.IsMusicPlaying()) audio.PlayMusic(tracks.front());
}

}  // namespace qv
