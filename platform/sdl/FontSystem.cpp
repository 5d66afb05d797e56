/*
 * Lays out UTF-8 text in lines and draws it glyph by glyph, taking each character from the first
 * font in a fallback chain that has it. Fit and Draw share one layout step, Lay, so a measured box
 * matches what is drawn. Font files are looked up once in the constructor but opened on first use,
 * and one open face serves all sizes by being resized. Font choices, line metrics and rendered
 * glyphs are cached per weight, the last two per pixel size too. Fit and Draw first check for a
 * changed locale, which may swap the faces of font collections and drop cached glyphs.
 */
#include "platform/sdl/FontSystem.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/services/Localization.h"
#include "platform/services/Log.h"
#include "platform/sdl/LineBreaks.h"
#include "platform/ui/RichText.h"

namespace qv {
namespace {

// The order of the table is the priority: a character found in two fonts comes from the earlier
// entry. `index` picks the face inside a .ttc collection; SetLanguage may change it later in the
// loaded chain.
struct Candidate {
  const char* regular;
  const char* bold;
  int index;
};
// Each entry: a file name looked up in the font folders, regular and bold.
constexpr Candidate kChain[] = {
    {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0},
    {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", 0},
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 2},
    {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", 0},
    {"NotoSansSymbols2-Regular.ttf", "NotoSansSymbols2-Regular.ttf", 0},
};

// The folder from the environment variable is tried first, so it can override an installed font of
// the same file name. Subfolders are not searched. Returns an empty string when no folder has the
// file, which the constructor takes as "skip this entry".
std::string FindFont(const std::string& name) {
  std::vector<std::string> dirs;
  if (const char* d = std::getenv("QUORVANE_FONT_DIR"); d && *d) dirs.push_back(d);
  for (const char* d : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                        "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/noto", "/usr/share/fonts"})
    dirs.push_back(d);
  std::error_code ec;
  for (auto& d : dirs) {
    auto p = std::filesystem::path(d) / name;
    if (std::filesystem::exists(p, ec)) return p.string();
  }
  return {};
}

// Control characters, zero-width and direction marks, variation selectors and the byte order mark.
// They take no width in Advance and get no texture in GetGlyph, so they stay in the text without
// leaving a gap or a box.
bool IsInvisible(std::uint32_t cp) {
  return cp < 0x20 || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF;
}

}  // namespace

// Bad input never stops decoding: a stray, broken or cut-off sequence gives U+FFFD and moves on by
// one byte, so the next valid character is still found. For example the bytes E2 82 41 give
// U+FFFD, U+FFFD, 'A'.
std::vector<std::uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
      if (n != 0) {
        out.push_back(0xFFFD);
        ++i;
        continue;
      }
    }
    // `n` is the number of continuation bytes, and the shift leaves just the payload bits of the
    // lead byte. C3 A9 has n = 1: C3 & 1F = 3, then 3 << 6 | 29 (hex) = U+00E9.
    std::uint32_t cp = n == 0 ? c : (c & (0x3F >> n));
    bool bad = false;
    for (int k = 1; k <= n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        bad = true;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (bad) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

FontSystem::FontSystem(SDL_Renderer* r) : r_(r) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error("fonts: TTF_Init failed: ", TTF_GetError());
    return;
  }
  for (int b = 0; b < 2; ++b)
    for (auto& c : kChain) {
      std::string path = FindFont(b ? c.bold : c.regular);
      if (path.empty()) continue;
      // Missing files are skipped, so the same position can mean different fonts in the regular
      // and bold chains. An index from FontFor is valid only with the same `bold`.
      chain_[b].push_back({path, c.index, nullptr, 0});
    }
  if (chain_[0].empty()) Log::Error("fonts: no Noto or DejaVu font found under /usr/share/fonts; text is not drawn");
  // The copy is made while no face is open yet, so the two chains never share a TTF_Font and the
  // destructor closes each one once.
  if (chain_[1].empty()) chain_[1] = chain_[0];
}

// The textures belong to the renderer passed to the constructor, so this object must be destroyed
// before that renderer and before SDL_ttf shuts down.
FontSystem::~FontSystem() {
  for (auto& [k, g] : glyphs_)
    if (g.tex) SDL_DestroyTexture(g.tex);
  for (auto& ch : chain_)
    for (auto& f : ch)
      if (f.font) TTF_CloseFont(f.font);
}

std::vector<std::string> FontSystem::fontFiles(bool bold) const {
  std::vector<std::string> out;
  for (auto& f : chain_[bold ? 1 : 0]) out.push_back(f.path);
  return out;
}

// Returns the face set to `px`, or null for a bad index or a file that does not open. The face is
// shared: the next call for it with another size resizes the same TTF_Font, so finish with the
// pointer before asking again.
TTF_Font* FontSystem::Sized(int i, bool bold, int px) {
  auto& ch = chain_[bold ? 1 : 0];
  if (i < 0 || i >= static_cast<int>(ch.size())) return nullptr;
  Face& f = ch[i];
  if (!f.font) {
    f.font = TTF_OpenFontIndex(f.path.c_str(), px, f.index);
    if (!f.font) {
      Log::Error("fonts: cannot open ", f.path, ": ", TTF_GetError());
      return nullptr;
    }
    f.size = px;
    TTF_SetFontHinting(f.font, TTF_HINTING_LIGHT);
  } else if (f.size != px) {
    TTF_SetFontSize(f.font, px);
    f.size = px;
  }
  return f.font;
}

// Returns the position in the chain of the first face with the character, or -1. The -1 is cached
// as well, so an unsupported character does not search the whole chain again.
int FontSystem::FontFor(std::uint32_t cp, bool bold) {
  std::uint64_t key = (static_cast<std::uint64_t>(cp) << 1) | (bold ? 1 : 0);
  auto it = fontOf_.find(key);
  if (it != fontOf_.end()) return it->second;
  int found = -1;
  auto& ch = chain_[bold ? 1 : 0];
  for (int i = 0; i < static_cast<int>(ch.size()) && found < 0; ++i) {
    // Coverage does not depend on size, so an open face is asked at whatever size it has, which
    // saves a resize. 24 is just a size to open it with.
    TTF_Font* f = ch[i].font ? ch[i].font : Sized(i, bold, 24);
    if (f && TTF_GlyphIsProvided32(f, cp)) found = i;
  }
  fontOf_[key] = found;
  return found;
}

// Line metrics come from the first face alone, so a line keeps its height when some characters
// fall back to other fonts. If that face cannot be opened, both values are `px`.
FontSystem::LineMetrics FontSystem::Metrics(int px, bool bold) {
  std::uint64_t key = (static_cast<std::uint64_t>(px) << 1) | (bold ? 1 : 0);
  auto it = metrics_.find(key);
  if (it != metrics_.end()) return it->second;
  LineMetrics m{px, px};
  if (TTF_Font* f = Sized(0, bold, px)) {
    m.ascent = TTF_FontAscent(f);
    m.height = TTF_FontHeight(f);
  }
  metrics_[key] = m;
  return m;
}

// The key packs code point, size and weight: 'A' (41 hex) at 24 px regular is 41000030 hex. The
// returned pointer refers to the cache entry, so do not keep it across SetLanguage, which clears
// the cache.
const FontSystem::Glyph* FontSystem::GetGlyph(std::uint32_t cp, int px, bool bold) {
  std::uint64_t key = (static_cast<std::uint64_t>(cp) << 24) | (static_cast<std::uint64_t>(px & 0x7FFFFF) << 1) |
                      (bold ? 1 : 0);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  Glyph g;
  int fi = FontFor(cp, bold);
  // No font has the character: it is recorded, then the first face supplies whatever it shows for
  // an unknown one. As the result is cached, the counter rises once per code point, size and
  // weight, not per draw.
  if (fi < 0) {
    ++missing_;
    missingSet_.insert(cp);
    fi = 0;
  }
  if (TTF_Font* f = Sized(fi, bold, px)) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv);
    g.minx = minx;
    g.advance = adv;
    g.ascent = TTF_FontAscent(f);
    if (!IsInvisible(cp) && cp != ' ') {
      // Rendered in white so that one cached image serves every text colour; the colour is
      // multiplied in when drawing.
      SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
      if (s) {
        g.tex = SDL_CreateTextureFromSurface(r_, s);
        g.w = s->w;
        g.h = s->h;
        g.pm.assign(static_cast<size_t>(s->w) * s->h, 0);
        SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888, g.pm.data(),
                          s->w * 4);
        // Turns straight alpha into the premultiplied form the `blend_` callback receives: half
        // coverage, 80FFFFFF, becomes 80808080.
        for (auto& p : g.pm) {
          std::uint32_t a = p >> 24;
          p = (a << 24) | (a << 16) | (a << 8) | a;  // white glyph: every channel equals coverage
        }
        SDL_FreeSurface(s);
        if (g.tex) SDL_SetTextureBlendMode(g.tex, SDL_BLENDMODE_BLEND);
      }
    }
  }
  return &(glyphs_[key] = g);
}

float FontSystem::Advance(std::uint32_t cp, int px, bool bold) {
  if (IsInvisible(cp)) return 0;
  return static_cast<float>(GetGlyph(cp, px, bold)->advance);
}

// Width is the plain sum of advances on one line. A newline adds neither width nor height, and
// rich text tags are measured as ordinary characters; use Fit for wrapped or rich text.
Vector2 FontSystem::Measure(const std::string& utf8, float pxf, bool bold) {
  if (!ok()) return {};
  int px = std::max(1, static_cast<int>(std::lround(pxf)));
  float w = 0;
  for (auto cp : DecodeUtf8(utf8)) w += Advance(cp, px, bold);
  return {w, static_cast<float>(Metrics(px, bold).height)};
}

void FontSystem::SetLanguage(const std::string& code) {
  const int face = code == "ja" ? 0 : code == "ko" ? 1 : 2;  // faces of NotoSansCJK-*.ttc: JP, KR, SC, ...
  localeIndex_ = Localization::Instance().SelectedIndex();   // an explicit choice holds until the next Select
  bool changed = false;
  for (auto& ch : chain_)
    for (auto& f : ch) {
      const bool collection = f.path.size() > 4 && f.path.compare(f.path.size() - 4, 4, ".ttc") == 0;
      // Only collections have regional faces to switch between. Faces already right stay open, and
      // if none changes the caches are kept.
      if (!collection || f.index == face) continue;
      if (f.font) TTF_CloseFont(f.font);
      f.font = nullptr;
      f.size = 0;
      f.index = face;
      changed = true;
    }
  if (!changed) return;
  // Cached glyphs may show the old region's shapes, and the new face may cover other characters,
  // so both glyphs and font choices are rebuilt on demand.
  for (auto& [k, g] : glyphs_)
    if (g.tex) SDL_DestroyTexture(g.tex);
  glyphs_.clear();
  fontOf_.clear();
}

void FontSystem::Lay(const DrawItem& d, Laid& out) {
  std::vector<TextSpan>& spans = out.spans;
  if (d.rich) spans = ParseRichText(d.text);
  else {
    TextSpan plain;
    plain.text = d.text;
    spans.push_back(plain);
  }
  std::vector<Item> items;
  for (int s = 0; s < static_cast<int>(spans.size()); ++s)
    for (auto cp : DecodeUtf8(spans[s].text)) items.push_back({cp, s});
  std::vector<std::uint32_t> cps;
  cps.reserve(items.size());
  for (auto& it : items) cps.push_back(it.cp);
  // Breaks are found over the text of all spans joined, so a colour or bold change inside a word
  // does not create a break.
  const std::vector<bool> breakAfter = LineBreakOpportunities(cps);

  float pxf = d.fontPx;
  std::vector<Placed>& placed = out.placed;
  std::vector<float>& lineWidth = out.lineWidth;
  float lineH = 0;
  int ascent = 0;
  bool fits = true;
  float widest = 0, total = 0;
  // Each attempt lays out the whole text again at a smaller size. Without shrinkToFit the first
  // one is final.
  for (int attempt = 0; attempt < 6; ++attempt) {
    int px = std::max(1, static_cast<int>(std::lround(pxf)));
    auto m = Metrics(px, d.bold);
    lineH = m.height * d.lineSpacing;
    ascent = m.ascent;
    placed.clear();
    lineWidth.assign(1, 0);
    float x = 0;
    int line = 0;
    int lineStart = 0;      // index in placed of the first glyph of the line
    int lastBreak = -1;     // index in placed after which the line may break
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      if (it.cp == '\n') {
        lineWidth[line] = x;
        ++line;
        lineWidth.push_back(0);
        x = 0;
        lineStart = static_cast<int>(placed.size());
        lastBreak = -1;
        continue;
      }
      bool bold = d.bold || spans[it.span].bold;
      float adv = Advance(it.cp, px, bold);
      // A space never triggers a wrap; it may hang past the edge. A line must already hold a glyph
      // before it can wrap, so a glyph wider than the box still gets placed instead of producing
      // empty lines.
      if (d.wrap && d.w > 0 && x + adv > d.w && static_cast<int>(placed.size()) > lineStart && it.cp != ' ') {
        // With no break allowed on this line, the word is split before the current glyph. Example
        // with width 50, advances of 10 and "aaa bbbb": the second b would end at 60, so the break
        // is after the space, the first b moves from x 40 to 0, and the second lands at 10.
        int breakAt = lastBreak >= lineStart ? lastBreak : static_cast<int>(placed.size()) - 1;
        // Move the glyphs after the break to a new line.
        float shift = breakAt + 1 < static_cast<int>(placed.size()) ? placed[breakAt + 1].x : x;
        // The width of a wrapped line ends at its last visible glyph; counting the trailing space
        // would push centred and right-aligned lines to the left.
        float endX = 0;
        for (int k = lineStart; k <= breakAt; ++k)
          if (placed[k].cp != ' ') endX = placed[k].x + Advance(placed[k].cp, px, d.bold || spans[placed[k].span].bold);
        lineWidth[line] = endX;
        ++line;
        lineWidth.push_back(0);
        for (int k = breakAt + 1; k < static_cast<int>(placed.size()); ++k) {
          placed[k].x -= shift;
          placed[k].line = line;
        }
        x -= shift;
        lineStart = breakAt + 1;
        lastBreak = -1;
        if (it.cp == ' ') continue;
      }
      if (x == 0 && it.cp == ' ' && line > 0 && static_cast<int>(placed.size()) == lineStart) continue;
      placed.push_back({it.cp, it.span, x, line});
      x += adv;
      // `i` counts items while `lastBreak` counts placed glyphs; the two drift apart because
      // newlines and dropped spaces are not placed.
      if (breakAfter[i]) lastBreak = static_cast<int>(placed.size()) - 1;
    }
    lineWidth[line] = x;
    widest = *std::max_element(lineWidth.begin(), lineWidth.end());
    total = lineH * static_cast<float>(lineWidth.size());
    // A box side of zero or less means no limit. Half a pixel of slack keeps rounding from forcing
    // a shrink.
    fits = (d.w <= 0 || widest <= d.w + 0.5f) && (d.h <= 0 || total <= d.h + 0.5f);
    if (!d.shrinkToFit || fits || pxf <= d.fontPx * 0.4f) break;
    // Every retry shrinks by at least 8%, down to a floor of 40% of the requested size. Height
    // uses a square root because smaller text also fits more on a line: a total of 100 in a box of
    // 50 gives about 0.71, not 0.5.
    float k = 0.92f;
    if (d.w > 0 && widest > d.w) k = std::min(k, d.w / widest);
    if (d.h > 0 && total > d.h) k = std::min(k, std::sqrt(d.h / total));
    pxf = std::max(d.fontPx * 0.4f, pxf * k);
  }
  out.lineH = lineH;
  out.pxf = pxf;
  out.ascent = ascent;
  out.widest = widest;
  out.total = total;
  out.fits = fits;
}

// Compares only an index, so it is cheap enough to run on every Fit and Draw.
void FontSystem::FollowSelectedLocale() {
  if (const int selected = Localization::Instance().SelectedIndex(); selected != localeIndex_) {
    localeIndex_ = selected;
    SetLanguage(Localization::Instance().Selected().code);
  }
}

FontSystem::TextFit FontSystem::Fit(const DrawItem& d) {
  TextFit f;
  if (!ok() || d.text.empty() || d.fontPx < 1) return f;
  FollowSelectedLocale();
  Laid laid;
  Lay(d, laid);
  f.widest = laid.widest;
  f.height = laid.total;
  f.px = laid.pxf;
  f.lineHeight = laid.lineH;
  f.fits = laid.fits;
  return f;
}

void FontSystem::Draw(const DrawItem& d) {
  if (!ok() || d.text.empty() || d.fontPx < 1) return;
  FollowSelectedLocale();
  Laid laid;
  Lay(d, laid);
  const std::vector<TextSpan>& spans = laid.spans;
  const std::vector<Placed>& placed = laid.placed;
  const std::vector<float>& lineWidth = laid.lineWidth;
  const float lineH = laid.lineH, pxf = laid.pxf;
  const int ascent = laid.ascent;
  int px = std::max(1, static_cast<int>(std::lround(pxf)));
  float total = lineH * static_cast<float>(lineWidth.size());
  int va = VerticalOf(d.align), ha = HorizontalOf(d.align);
  // Top, middle or bottom. In the middle case a block of 40 in a box of 100 starts 30 down, and
  // one taller than the box sticks out equally above and below.
  float top = va == 0 ? d.y : va == 1 ? d.y + (d.h - total) * 0.5f : d.y + d.h - total;
  auto lineLeft = [&](int line) {
    float lw = lineWidth[line];
    return ha == 0 ? d.x : ha == 1 ? d.x + (d.w - lw) * 0.5f : d.x + d.w - lw;
  };

  auto colorOf = [&](int span) {
    const TextSpan& s = spans[span];
    if (!s.hasColor) return d.color;
    // The alphas multiply, so fading the whole item also fades spans with their own colour: 0.8 in
    // an item at 0.5 gives 0.4.
    return Color{s.color.r, s.color.g, s.color.b, s.color.a * d.color.a};
  };
  auto pass = [&](float ox, float oy, bool shadow) {
    for (auto& p : placed) {
      bool bold = d.bold || spans[p.span].bold;
      const Glyph* g = GetGlyph(p.cp, px, bold);
      if (!g->tex) continue;
      Color c = shadow ? Color{0, 0, 0, 0.45f * colorOf(p.span).a} : colorOf(p.span);
      // Each glyph is hung from this baseline by its own face's ascent, so mixed fonts line up.
      // With a baseline at 20, a face of ascent 23 starts at -3.
      float baselineY = top + lineH * p.line + ascent;
      if (blend_ && !g->pm.empty()) {
        blend_(g->pm.data(), g->w, g->h, static_cast<int>(std::lround(lineLeft(p.line) + p.x + std::min(0, g->minx) + ox)),
               static_cast<int>(std::lround(baselineY - g->ascent + oy)), c);
        continue;
      }
      SDL_SetTextureColorMod(g->tex, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                             static_cast<Uint8>(c.b * 255));
      SDL_SetTextureAlphaMod(g->tex, static_cast<Uint8>(std::clamp(c.a, 0.f, 1.f) * 255));
      float baseline = top + lineH * p.line + ascent;
      SDL_FRect dst{std::round(lineLeft(p.line) + p.x + std::min(0, g->minx) + ox),
                    std::round(baseline - g->ascent + oy), static_cast<float>(g->w), static_cast<float>(g->h)};
      SDL_RenderCopyF(r_, g->tex, nullptr, &dst);
    }
    // Strike and underline lines over runs of the same span on a line.
    for (size_t i = 0; i < placed.size();) {
      // One rectangle per run leaves no gaps between letters, and a span that wraps gets one on
      // each line. A run holds at least glyph `i`, so the loop always advances.
      const TextSpan& s = spans[placed[i].span];
      size_t j = i;
      while (j < placed.size() && placed[j].span == placed[i].span && placed[j].line == placed[i].line) ++j;
      if (s.strike || s.underline) {
        bool bold = d.bold || s.bold;
        float x0 = placed[i].x, x1 = placed[j - 1].x + Advance(placed[j - 1].cp, px, bold);
        float baseline = top + lineH * placed[i].line + ascent;
        Color c = shadow ? Color{0, 0, 0, 0.45f * colorOf(placed[i].span).a} : colorOf(placed[i].span);
        SDL_SetRenderDrawColor(r_, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                               static_cast<Uint8>(c.b * 255), static_cast<Uint8>(c.a * 255));
        float thick = std::max(1.f, px / 14.f);
        float left = lineLeft(placed[i].line);
        if (s.strike) {
          SDL_FRect r{left + x0 + ox, baseline - px * 0.3f + oy, x1 - x0, thick};
          SDL_RenderFillRectF(r_, &r);
        }
        if (s.underline) {
          SDL_FRect r{left + x0 + ox, baseline + px * 0.12f + oy, x1 - x0, thick};
          SDL_RenderFillRectF(r_, &r);
        }
      }
      i = j;
    }
  };
  // Set for the strike and underline rectangles, which would otherwise ignore their alpha; glyph
  // textures carry their own blend mode.
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  // The shadow pass goes first so the text covers it. Its offset is 7% of the size, at least one
  // pixel: 32 px gives 2.
  if (d.shadow) {
    float o = std::max(1.f, std::round(px * 0.07f));
    pass(o, o, true);
  }
  pass(0, 0, false);
}

}  // namespace qv
