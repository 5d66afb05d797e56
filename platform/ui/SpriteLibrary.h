#pragma once
// Sprites by name, generated in code: no art files ship with the game.
//
//   SpriteLibrary::Id("Block-8")          id of a sprite (-1 and one logged error for an unknown name)
//   SpriteLibrary::Has(name)              quiet check
//   SpriteLibrary::Find(name) / Info(id)  metadata: size in pixels, pivot, pixels per world unit, slice
//                                         border (for Image::type Sliced)
//   SpriteLibrary::Generate(id)           the RGBA pixels (straight alpha), made on demand: the renderer
//                                         turns them into a texture once, tests inspect them directly
//   SpriteLibrary::Register(info, gen)    adds or replaces a sprite (a replaced sprite's version rises so
//                                         renderers rebuild their texture)
//   SpriteLibrary::RegisterPortrait(name, look)   a hero portrait drawn from group, rarity and a seed
//
// Built-in families (registered on first use):
//   "Block" (white, for tinting) and "Block-2" ... "Block-131072" (BlockSpriteName(n)), colour per number
//   "Hero-0" ... "Hero-47"       placeholder portraits by catalogue index (group = index / 6,
//                                 rarity by slot: 0-2 common, 3-4 special, 5 legendary)
//   "Boss-<portrait name>"        a named boss wearing that portrait (made on first lookup)
//   "Enemy-common", "Enemy-special", "Enemy-boss", "Base", "Cell", "PathTile"
//   "Bullet", "Bullet-<HeroGroup>", "Arrow", "HitFX", "DeathFX", "Spark"
//   "Coin-0" ... "Coin-9"         enchant coins by grade
//   "Expedition" ... "Project"    group icons;  "Beginner" ... "Heroes"  league icons
//   "focusedFlag", "normalFlag"   map flags
//   UI: "White", "Panel", "PanelDark", "Button", "ButtonGreen", "ButtonBlue", "ButtonRed", "ButtonYellow",
//       "ButtonGrey", "Circle", "Checkmark", "ToggleBox", "SliderTrack", "SliderFill", "Knob", "InputBox",
//       "DropdownArrow", "Bubble", "Shadow", "GoldIcon", "MoonstoneIcon", "Star", "Heart", "Lock",
//       "sealedHero"
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace qv {

struct SpriteInfo {
  std::string name;
  int width = 0, height = 0;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  int version = 0;
  bool HasBorder() const { return borderLeft + borderBottom + borderRight + borderTop > 0; }
  // Size in world units at scale 1.
  Vector2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // row 0 is the top row
  Color At(int x, int y) const;
  // Pixels whose alpha is above `minAlpha` (0..255).
  int CountOpaque(int minAlpha = 16) const;
};

struct PortraitLook {
  int seed = 0;
  int group = 0;   // HeroGroup value 0..7
  int rarity = 2;  // HeroRarity value: 0 legendary, 1 special, 2 common
};

using SpriteGenerator = std::function<void(PixelBuffer&)>;

class SpriteLibrary {
 public:
  static int Id(std::string_view name);
  static bool Has(std::string_view name);
  static const SpriteInfo* Find(std::string_view name);
  static const SpriteInfo* Info(int id);
  static PixelBuffer Generate(int id);
  static int Register(SpriteInfo info, SpriteGenerator gen);
  static int RegisterPortrait(const std::string& name, PortraitLook look);
  // Portrait parameters of a registered portrait name (for deriving boss sprites).
  static const PortraitLook* PortraitOf(std::string_view name);
  static int Count();
  static std::vector<std::string> Names();

  static std::string BlockSpriteName(int number);
  static std::string BossSpriteName(const std::string& portrait) { return "Boss-" + portrait; }
};

// The colour of each hero group and rarity, shared by sprites and screens.
Color GroupColor(int group);
Color RarityColor(int rarity);

}  // namespace qv
