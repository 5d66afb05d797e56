/*
 * Keeps one table of sprites, each an info record plus a function that paints it, and uses the
 * index into that table as the sprite's id. Name lookups go through Lookup, which registers the
 * built-ins on first use and makes boss sprites when they are asked for; pixels are painted afresh
 * by each Generate and not kept. Entries are replaced in place and never removed, so an id stays
 * valid, but a pointer from Find or Info can dangle once a later Register grows the vector.
 */
#include "platform/ui/SpriteLibrary.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/services/Log.h"
#include "platform/ui/SpriteArt.h"

namespace qv {
namespace {

struct Entry {
  SpriteInfo info;
  SpriteGenerator gen;
};

struct Lib {
  std::vector<Entry> entries;
  std::unordered_map<std::string, int> byName;
  std::unordered_map<std::string, PortraitLook> portraits;
  std::unordered_set<std::string> reported;
  bool defaults = false;
};

Lib& L() {
  static Lib lib;
  return lib;
}

void EnsureDefaults() {
  auto& l = L();
  if (l.defaults) return;
  // Set before the call, so a lookup made during registration returns here instead of starting it
  // again.
  l.defaults = true;
  RegisterBuiltinSprites();
}

int Lookup(std::string_view name) {
  EnsureDefaults();
  auto& l = L();
  auto it = l.byName.find(std::string(name));
  if (it != l.byName.end()) return it->second;
  if (name.rfind("Boss-", 0) == 0) {
    std::string portrait(name.substr(5));
    if (auto* look = SpriteLibrary::PortraitOf(portrait)) {
      // The look is copied into the generator, so painting the boss later does not depend on the
      // portrait map. "Boss-Hero-3" looks up the portrait "Hero-3"; Register then stores the full
      // name, so the next lookup ends at the map.
      PortraitLook s = *look;
      SpriteInfo info{std::string(name), 128, 128};
      return SpriteLibrary::Register(info, [s](PixelBuffer& p) { PaintNamedBoss(p, s); });
    }
  }
  return -1;
}

}  // namespace

Color PixelBuffer::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return Color::FromRGBA8(p[0], p[1], p[2], p[3]);
}

int PixelBuffer::CountOpaque(int minAlpha) const {
  int n = 0;
  // Starts at the first alpha byte and steps one pixel at a time; an alpha equal to minAlpha is
  // not counted.
  for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] > minAlpha ? 1 : 0;
  return n;
}

int SpriteLibrary::Id(std::string_view name) {
  int id = Lookup(name);
  if (id < 0) {
    auto& l = L();
    std::string n(name);
    if (l.reported.insert(n).second) Log::Error("sprites: no sprite named \"", n, "\"; nothing is drawn for it");
  }
  return id;
}

bool SpriteLibrary::Has(std::string_view name) { return Lookup(name) >= 0; }

const SpriteInfo* SpriteLibrary::Find(std::string_view name) {
  int id = Lookup(name);
  return id < 0 ? nullptr : &L().entries[id].info;
}

const SpriteInfo* SpriteLibrary::Info(int id) {
  EnsureDefaults();
  auto& l = L();
  return id >= 0 && id < static_cast<int>(l.entries.size()) ? &l.entries[id].info : nullptr;
}

PixelBuffer SpriteLibrary::Generate(int id) {
  PixelBuffer p;
  const SpriteInfo* info = Info(id);
  if (!info) return p;
  p.width = info->width;
  p.height = info->height;
  // All bytes zero is fully transparent, and a sprite with an empty generator stays that way.
  p.rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 0);
  if (auto& gen = L().entries[id].gen) gen(p);
  return p;
}

int SpriteLibrary::Register(SpriteInfo info, SpriteGenerator gen) {
  auto& l = L();
  if (info.width <= 0 || info.height <= 0 || info.width > 4096 || info.height > 4096) {
    Log::Error("sprites: \"", info.name, "\" has an unusable size ", info.width, "x", info.height);
    info.width = info.height = 1;
  }
  auto it = l.byName.find(info.name);
  if (it != l.byName.end()) {
    auto& e = l.entries[it->second];
    // The old version has to be read before the entry is overwritten. The id is kept, so the
    // version is what tells a holder of the id that the pixels changed.
    info.version = e.info.version + 1;
    e = {std::move(info), std::move(gen)};
    return it->second;
  }
  int id = static_cast<int>(l.entries.size());
  // The map needs its copy of the name before info is moved into the vector.
  l.byName[info.name] = id;
  l.entries.push_back({std::move(info), std::move(gen)});
  return id;
}

int SpriteLibrary::RegisterPortrait(const std::string& name, PortraitLook look) {
  L().portraits[name] = look;
  return Register(SpriteInfo{name, 128, 128}, [look](PixelBuffer& p) { PaintPortrait(p, look); });
}

const PortraitLook* SpriteLibrary::PortraitOf(std::string_view name) {
  EnsureDefaults();
  auto it = L().portraits.find(std::string(name));
  return it == L().portraits.end() ? nullptr : &it->second;
}

int SpriteLibrary::Count() {
  EnsureDefaults();
  return static_cast<int>(L().entries.size());
}

std::vector<std::string> SpriteLibrary::Names() {
  EnsureDefaults();
  std::vector<std::string> out;
  for (auto& e : L().entries) out.push_back(e.info.name);
  return out;
}

std::string SpriteLibrary::BlockSpriteName(int number) { return "Block-" + std::to_string(number); }

}  // namespace qv
