#pragma once
// Builders for the usual widgets with the house look (rounded sliced sprites, white bold text with a
// soft shadow). Each returns the main component; place it with RectOf(obj)->Place(...) or
// ->Stretch(...) afterwards. The parent is any object under a canvas.
//
//   auto* canvas = ui::CreateCanvas("Menu Canvas");           // screen canvas, sort order 0
//   ui::CreateEventSystem();                                  // once per scene
//   auto* title = ui::CreateLabel(canvas, "Hello", 40);
//   RectOf(title->gameObject())->Place({0.5f, 1}, {0, -60}, {600, 80});
//   auto* play = ui::CreateButton(canvas, "Play", "ButtonGreen");
//   play->onClick.Add(this, [this] { ... });
//   auto* icon = ui::CreateImage(canvas, "Hero-3");
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Selectable.h"

namespace qv::ui {

GameObject* CreateCanvas(const std::string& name, int sortingOrder = 0, GameObject* parent = nullptr);
EventSystem* CreateEventSystem();

Image* CreateImage(GameObject* parent, const std::string& sprite, Color color = Color::White(),
                   const std::string& name = "Image");
// A sliced rounded panel.
Image* CreatePanel(GameObject* parent, const std::string& sprite = "Panel", Color color = Color::White(),
                   const std::string& name = "Panel");
Label* CreateLabel(GameObject* parent, const std::string& text, float fontSize = 28,
                   Color color = Color::White(), TextAnchor align = TextAnchor::MiddleCenter,
                   const std::string& name = "Label");
// A button with a label child named "Text" (ButtonLabel finds it).
Button* CreateButton(GameObject* parent, const std::string& text, const std::string& sprite = "ButtonGreen",
                     const std::string& name = "Button");
Label* ButtonLabel(const Button* b);
// A check box with a caption on its right.
Toggle* CreateToggle(GameObject* parent, const std::string& text, ToggleGroup* group = nullptr,
                     const std::string& name = "Toggle");
Slider* CreateSlider(GameObject* parent, float minValue, float maxValue, float value,
                     const std::string& name = "Slider");
Dropdown* CreateDropdown(GameObject* parent, const std::vector<std::string>& options,
                         const std::string& name = "Dropdown");
InputField* CreateInputField(GameObject* parent, const std::string& placeholder,
                             const std::string& name = "InputField");
// A horizontally paged view; add pages with AddPage.
ScrollView* CreatePageView(GameObject* parent, const std::string& name = "PageView");
GameObject* AddPage(ScrollView* view, const std::string& name);
// A vertically scrolling list under a mask: rows go into the returned view's `content` (a child
// "Content" pinned to the top, `contentWidth` wide); place the view itself with its RectTransform.
ScrollView* CreateVerticalList(GameObject* parent, const std::string& name, float contentWidth);
GridLayoutGroup* CreateGrid(GameObject* parent, int columns, Vector2 cell, Vector2 spacing = {8, 8},
                            const std::string& name = "Grid");

}  // namespace qv::ui
