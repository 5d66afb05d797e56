/*
 * Assembles widgets as small object trees. A builder makes a named child under the given parent,
 * adds the images and labels, then adds the control component and points it at the parts it
 * drives, such as targetGraphic, captionText or content. The sizes set here are starting values
 * that the caller may replace. No state is kept between calls, so later access goes through the
 * returned component or through child names: ButtonLabel depends on the name "Text", and AddPage
 * on the content set by CreatePageView.
 */
#include "platform/ui/UiFactory.h"

#include "platform/engine/World.h"

namespace qv::ui {
namespace {
GameObject* Child(GameObject* parent, const std::string& name) {
  GameObject* g = World::Create(name, parent);
  RectOf(g);
  return g;
}
// Text colour for the plain "Button" and "InputBox" sprites, where the other buttons use white.
const Color kInk = Color::FromRGBA8(44, 52, 80);

// One line of 26-point text, left-aligned, stretched across its parent between the given insets.
Label* LineLabel(GameObject* parent, const std::string& name, float left, float right, const std::string& text) {
  GameObject* g = Child(parent, name);
  RectOf(g)->Stretch(left, 0, right, 0);
  auto* l = g->AddComponent<Label>(text);
  l->fontSize = 26;
  l->alignment = TextAnchor::MiddleLeft;
  l->wrap = false;
  return l;
}
}  // namespace

GameObject* CreateCanvas(const std::string& name, int sortingOrder, GameObject* parent) {
  GameObject* g = World::Create(name, parent);
  auto* c = g->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return g;
}

EventSystem* CreateEventSystem() { return World::Create("EventSystem")->AddComponent<EventSystem>(); }

Image* CreateImage(GameObject* parent, const std::string& sprite, Color color, const std::string& name) {
  auto* img = Child(parent, name)->AddComponent<Image>(sprite);
  img->color = color;
  // A plain image is decoration, so it does not take presses meant for the control under it.
  // CreatePanel leaves this flag at the component's default.
  img->raycastTarget = false;
  return img;
}

Image* CreatePanel(GameObject* parent, const std::string& sprite, Color color, const std::string& name) {
  auto* img = Child(parent, name)->AddComponent<Image>(sprite);
  img->type = ImageType::Sliced;
  img->color = color;
  return img;
}

Label* CreateLabel(GameObject* parent, const std::string& text, float fontSize, Color color, TextAnchor align,
                   const std::string& name) {
  auto* l = Child(parent, name)->AddComponent<Label>(text);
  l->fontSize = fontSize;
  l->color = color;
  l->alignment = align;
  return l;
}

Button* CreateButton(GameObject* parent, const std::string& text, const std::string& sprite, const std::string& name) {
  GameObject* g = Child(parent, name);
  RectOf(g)->sizeDelta = {240, 80};
  auto* img = g->AddComponent<Image>(sprite);
  img->type = ImageType::Sliced;
  auto* b = g->AddComponent<Button>();
  b->targetGraphic = img;
  // ButtonLabel searches for this exact name, so renaming the child makes it return nullptr.
  GameObject* t = Child(g, "Text");
  RectOf(t)->Stretch(12, 8, 12, 4);
  auto* l = t->AddComponent<Label>(text);
  l->fontSize = 30;
  l->bold = true;
  // Only the plain "Button" sprite gets ink text without a shadow; any other sprite name gets
  // white text with one.
  l->shadow = sprite != "Button";
  l->color = sprite == "Button" ? kInk : Color::White();
  l->shrinkToFit = true;
  l->wrap = false;
  return b;
}

// Gives nullptr for a null button, for one without a "Text" child, and for a child that carries no
// Label, so callers have to check the result.
Label* ButtonLabel(const Button* b) {
  GameObject* t = b ? b->gameObject()->Find("Text") : nullptr;
  return t ? t->GetComponent<Label>() : nullptr;
}

Toggle* CreateToggle(GameObject* parent, const std::string& text, ToggleGroup* group, const std::string& name) {
  GameObject* g = Child(parent, name);
  RectOf(g)->sizeDelta = {300, 56};
  // An invisible image over the whole 300 by 56 area. The box and the check mark turn their
  // raycasts off, so a press on either falls through to this one.
  auto* hit = g->AddComponent<Image>("White");
  hit->color = Color::Clear();
  GameObject* box = Child(g, "Box");
  RectOf(box)->Place({0, 0.5f}, {0, 0}, {48, 48});
  auto* boxImg = box->AddComponent<Image>("ToggleBox");
  boxImg->raycastTarget = false;
  GameObject* mark = Child(box, "Checkmark");
  RectOf(mark)->Stretch(6, 6, 6, 6);
  auto* m = mark->AddComponent<Image>("Checkmark");
  m->color = Color::FromRGBA8(76, 201, 91);
  m->raycastTarget = false;
  // The left inset of 60 leaves room for the 48-unit box before the caption starts.
  Label* l = LineLabel(g, "Text", 60, 0, text);
  l->shadow = true;
  auto* t = g->AddComponent<Toggle>();
  t->targetGraphic = boxImg;
  t->graphic = mark;
  // A pressed scale of 1 keeps the widget at its own size while it is held. The slider, drop-down
  // and input field do the same; the button keeps the component's default.
  t->pressedScale = 1;
  // The toggle starts unchecked. Hiding the mark comes before joining the group, so it cannot undo
  // a state that joining sets.
  mark->SetActive(false);
  if (group) t->SetGroup(group);
  return t;
}

Slider* CreateSlider(GameObject* parent, float minValue, float maxValue, float value, const std::string& name) {
  GameObject* g = Child(parent, name);
  RectOf(g)->sizeDelta = {300, 44};
  auto* track = g->AddComponent<Image>("SliderTrack");
  track->type = ImageType::Sliced;
  GameObject* fill = Child(g, "Fill");
  RectOf(fill)->Stretch(2, 2, 2, 2);
  auto* f = fill->AddComponent<Image>("SliderFill");
  f->color = Color::FromRGBA8(255, 197, 49);
  f->raycastTarget = false;
  GameObject* knob = Child(g, "Handle");
  auto* krt = RectOf(knob);
  krt->Place({0, 0.5f}, {0, 0}, {52, 52});
  // Set after Place so that the knob is centred on its anchor point, which the slider moves
  // through `handle`.
  krt->pivot = {0.5f, 0.5f};
  knob->AddComponent<Image>("Knob")->raycastTarget = false;
  auto* s = g->AddComponent<Slider>();
  s->targetGraphic = track;
  s->pressedScale = 1;
  s->minValue = minValue;
  s->maxValue = maxValue;
  s->fillImage = f;
  s->handle = krt;
  // The value goes in only after the range, the fill and the handle are set, so it is applied
  // against the final limits. LateUpdate is then run by hand, so the slider has done one round of
  // its per-frame work before the caller sees it.
  s->SetValueWithoutNotify(value);
  s->LateUpdate();
  return s;
}

Dropdown* CreateDropdown(GameObject* parent, const std::vector<std::string>& options, const std::string& name) {
  GameObject* g = Child(parent, name);
  RectOf(g)->sizeDelta = {300, 60};
  auto* img = g->AddComponent<Image>("Button");
  img->type = ImageType::Sliced;
  // The right inset of 52 keeps the caption clear of the arrow, which is 28 wide and set 14 in
  // from the edge.
  Label* l = LineLabel(g, "Label", 18, 52, "");
  l->color = kInk;
  l->shrinkToFit = true;
  GameObject* arrow = Child(g, "Arrow");
  RectOf(arrow)->Place({1, 0.5f}, {-14, 0}, {28, 28});
  auto* a = arrow->AddComponent<Image>("DropdownArrow");
  a->color = kInk;
  a->raycastTarget = false;
  auto* d = g->AddComponent<Dropdown>();
  d->targetGraphic = img;
  d->pressedScale = 1;
  d->options = options;
  d->captionText = l;
  // Selects the first entry last, when both the options and the caption label are in place.
  d->SetValueWithoutNotify(0);
  return d;
}

InputField* CreateInputField(GameObject* parent, const std::string& placeholder, const std::string& name) {
  GameObject* g = Child(parent, name);
  RectOf(g)->sizeDelta = {300, 64};
  auto* img = g->AddComponent<Image>("InputBox");
  img->type = ImageType::Sliced;
  Label* pl = LineLabel(g, "Placeholder", 18, 18, placeholder);
  pl->color = Color::FromRGBA8(140, 150, 170);
  // Uses the same insets as the placeholder, so typed text appears where the hint stood.
  Label* tl = LineLabel(g, "Text", 18, 18, "");
  tl->color = kInk;
  auto* f = g->AddComponent<InputField>();
  f->targetGraphic = img;
  f->pressedScale = 1;
  f->textComponent = tl;
  f->placeholder = pl->gameObject();
  return f;
}

ScrollView* CreatePageView(GameObject* parent, const std::string& name) {
  GameObject* g = Child(parent, name);
  // The image is invisible but fills the view, giving presses between page contents something to
  // land on.
  auto* hit = g->AddComponent<Image>("White");
  hit->color = Color::Clear();
  g->AddComponent<RectMask>();
  GameObject* content = Child(g, "Content");
  auto* sv = g->AddComponent<ScrollView>();
  sv->content = RectOf(content);
  sv->paging = true;
  sv->horizontal = true;
  sv->vertical = false;
  return sv;
}

GameObject* AddPage(ScrollView* view, const std::string& name) {
  GameObject* p = Child(view->content->gameObject(), name);
  // Lays the view out again after each added page, so the new page has its place before the caller
  // fills it. The view's content must already be set.
  view->Layout();
  return p;
}

ScrollView* CreateVerticalList(GameObject* parent, const std::string& name, float contentWidth) {
  GameObject* view = Child(parent, name);
  view->AddComponent<RectMask>();
  Image* hit = CreateImage(view, "White", Color::Clear(), "Hit");
  RectOf(hit->gameObject())->Stretch();
  auto* scroll = view->AddComponent<ScrollView>();
  scroll->horizontal = false;
  scroll->vertical = true;
  GameObject* content = Child(view, "Content");
  auto* ct = RectOf(content);
  // Both anchors and the pivot lie on the top edge, so the content keeps its top in place and
  // extends downward as its height grows from 0.
  ct->anchorMin = {0, 1};
  ct->anchorMax = {1, 1};
  ct->pivot = {0.5f, 1};
  ct->sizeDelta = {contentWidth, 0};  // the view's width (the scroll view pins the content's corner)
  scroll->content = ct;
  return scroll;
}

GridLayoutGroup* CreateGrid(GameObject* parent, int columns, Vector2 cell, Vector2 spacing, const std::string& name) {
  GameObject* g = Child(parent, name);
  // The grid fills its parent; the cells take their size from `cell`, not from the space
  // available.
  RectOf(g)->Stretch();
  auto* grid = g->AddComponent<GridLayoutGroup>();
  grid->columns = columns;
  grid->cellSize = cell;
  grid->spacing = spacing;
  return grid;
}

}  // namespace qv::ui
