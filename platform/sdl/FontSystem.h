#pragma once
// Text drawing for the SDL front end: a chain of Noto fonts with per-character fallback, a glyph cache
// of textures, and the layout of rich-text labels (wrap, alignment, shrink to fit, shadow, strike).
//
// Fallback: each character is drawn with the first font of the chain that has a glyph for it (Latin,
// Greek and Cyrillic from Noto Sans; Thai from Noto Sans Thai; Hangul, kana and Han from Noto Sans CJK;
// symbols from DejaVu). A character that no font has is drawn with the first font's missing-glyph box
// and counted in missingGlyphs(); tests assert that count stays 0.
//
// Han characters take the shapes of the language being read: the CJK collection's Japanese face while
// Japanese is selected, its Korean face for Korean, Simplified Chinese otherwise (the same code point is
// drawn differently in each). Draw follows the selected locale by itself; SetLanguage sets it directly.
//
// Fonts are looked for under /usr/share/fonts (Debian's fonts-noto-core, fonts-noto-cjk,
// fonts-noto-ui-core, fonts-dejavu-core) and, first, in $QUORVANE_FONT_DIR when set. Without any font
// the system logs one error and draws no text. Main thread only; owns its textures.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ui/DrawList.h"
#include "platform/ui/RichText.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace qv {

class FontSystem {
 public:
  explicit FontSystem(SDL_Renderer* renderer);
  ~FontSystem();
  FontSystem(const FontSystem&) = delete;
  FontSystem& operator=(const FontSystem&) = delete;

  bool ok() const { return !chain_[0].empty(); }
  // Draws a text item of the draw list.
  void Draw(const DrawItem& item);
  // How a text item lays out in its box: the widest line, the height of all lines and the pixel size used
  // (smaller than asked when shrinkToFit had to shrink). `fits`: inside the box at that size.
  struct TextFit {
    float widest = 0, height = 0, px = 0, lineHeight = 0;
    bool fits = true;
    // Overflow as a reader sees it: width past the box (2 px of slack for rounding), and height past it
    // counting the last line by its letters (1.1 em) instead of its full line height with the gap below.
    bool Overflows(float boxW, float boxH) const {
      return (boxW > 0 && widest > boxW + 2) || (boxH > 0 && height - lineHeight + 1.1f * px > boxH + 2);
    }
  };
  TextFit Fit(const DrawItem& item);
  // Size in pixels of a single line of plain text.
  Vector2 Measure(const std::string& utf8, float px, bool bold = false);
  // Index in the chain of the font that draws `cp` (-1: none has it).
  int FontFor(std::uint32_t cp, bool bold);
  // "ja", "ko" or anything else (Simplified Chinese shapes); drops the glyph cache when the face changes.
  // Holds until the selected locale changes again.
  void SetLanguage(const std::string& localeCode);
  int missingGlyphs() const { return missing_; }
  const std::unordered_set<std::uint32_t>& missingCodepoints() const { return missingSet_; }
  void ResetMissing() {
    missing_ = 0;
    missingSet_.clear();
  }
  size_t cachedGlyphs() const { return glyphs_.size(); }
  std::vector<std::string> fontFiles(bool bold) const;
  // Software rendering: glyphs are handed to `blend` as premultiplied ARGB pixels instead of being
  // drawn through SDL (the renderer composites them straight into its target).
  using DirectBlend = std::function<void(const std::uint32_t*, int w, int h, int x, int y, Color)>;
  void SetDirectBlend(DirectBlend blend) { blend_ = std::move(blend); }

 private:
  struct Face {
    std::string path;
    int index = 0;
    TTF_Font* font = nullptr;
    int size = 0;
  };
  struct Glyph {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int minx = 0, advance = 0;
    int ascent = 0;
    std::vector<std::uint32_t> pm;  // premultiplied ARGB copy for the direct path
  };
  struct LineMetrics {
    int ascent = 0, height = 0;
  };
  struct Item {
    std::uint32_t cp;
    int span;
  };
  struct Placed {
    std::uint32_t cp;
    int span;
    float x;
    int line;
  };
  struct Laid {
    std::vector<TextSpan> spans;
    std::vector<Placed> placed;
    std::vector<float> lineWidth;
    float lineH = 0, pxf = 0, widest = 0, total = 0;
    int ascent = 0;
    bool fits = true;
  };
  void Lay(const DrawItem& d, Laid& out);
  void FollowSelectedLocale();
  TTF_Font* Sized(int chainIndex, bool bold, int px);
  const Glyph* GetGlyph(std::uint32_t cp, int px, bool bold);
  LineMetrics Metrics(int px, bool bold);
  float Advance(std::uint32_t cp, int px, bool bold);

  SDL_Renderer* r_;
  std::vector<Face> chain_[2];  // [0] regular, [1] bold
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<std::uint64_t, int> fontOf_;
  std::unordered_map<std::uint64_t, LineMetrics> metrics_;
  DirectBlend blend_;
  int localeIndex_ = -1;  // the selected locale Draw last followed
  int missing_ = 0;
  std::unordered_set<std::uint32_t> missingSet_;
};

// Decodes UTF-8 (malformed bytes become U+FFFD).
std::vector<std::uint32_t> DecodeUtf8(const std::string& s);

}  // namespace qv
