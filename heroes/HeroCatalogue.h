#pragma once
// The hero catalogue: every hero record of the game, in catalogue order, loaded from heroes.json.
//
// Layout every rule relies on (draws, the Statesman's legend pick, practice decks compute positions):
//   records 6g .. 6g+5 are the heroes of HeroGroup g; inside a block slots 0-2 are common, 3-4 special,
//   5 legendary; record 0 is the Civilian, record 42 the Turret. The loader refuses any file that breaks it.
//
//   HeroCatalogue::LoadDefault()            reads AssetPath("heroes.json").
//   HeroCatalogue::LoadFile(path, &errors)  reads one file.
//   HeroCatalogue::FromJson(doc, source)    checks an already parsed document.
//     Each returns nullptr when the file is unusable; every problem found has then been logged (one line
//     each, naming file, record and field) and, when `errors` is given, appended to it. There is no partial
//     catalogue: half a catalogue would shift every stored hero index.
//   ParseHeroDefinition(...)                one record on its own, for hero lists kept outside the
//                                           catalogue (a scripted deck); same checks, same messages.
//
// Ownership: the catalogue owns its records; List() and any deck may point at them for the catalogue's
// lifetime. The catalogue is movable (records stay where they are) but not copyable.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "heroes/GameEnums.h"
#include "heroes/HeroData.h"
#include "heroes/HeroesListData.h"

namespace qv {

inline constexpr int kHeroesPerGroup = 6;
inline constexpr int kCatalogueSize = kHeroesPerGroup * kHeroGroupCount;
inline constexpr int kCivilianIndex = 0;
inline constexpr int kTurretIndex = 42;
inline constexpr std::string_view kHeroCatalogueFile = "heroes.json";

// Rarity of a slot (0..5) inside a group block.
constexpr HeroRarity RarityOfSlot(int slot) {
  return slot >= 5 ? HeroRarity::legendary : slot >= 3 ? HeroRarity::special : HeroRarity::common;
}
constexpr int CataloguePosition(int group, int slot) { return group * kHeroesPerGroup + slot; }
constexpr int LegendPosition(int group) { return CataloguePosition(group, kHeroesPerGroup - 1); }

class HeroCatalogue {
 public:
  HeroCatalogue() = default;
  HeroCatalogue(const HeroCatalogue&) = delete;
  HeroCatalogue& operator=(const HeroCatalogue&) = delete;
  HeroCatalogue(HeroCatalogue&&) = default;
  HeroCatalogue& operator=(HeroCatalogue&&) = default;

  static std::unique_ptr<HeroCatalogue> LoadDefault(std::vector<std::string>* errors = nullptr);
  static std::unique_ptr<HeroCatalogue> LoadFile(const std::string& path,
                                                 std::vector<std::string>* errors = nullptr);
  static std::unique_ptr<HeroCatalogue> FromJson(const nlohmann::json& doc, std::string_view source,
                                                 std::vector<std::string>* errors = nullptr);

  // The catalogue as a hero list (the player-data manager's `totalHeroes`).
  HeroesListData& List() { return list_; }
  const HeroesListData& List() const { return list_; }
  int Count() const { return list_.Count(); }
  int GroupCount() const { return Count() / kHeroesPerGroup; }
  HeroData* Get(int index) const { return list_.At(index); }
  HeroData* FindByName(std::string_view heroName) const;
  const HeroBalance& Balance() const { return balance_; }

 private:
  std::vector<std::unique_ptr<HeroData>> records_;
  HeroesListData list_;
  HeroBalance balance_;
};

// Reads one hero record. `source` names the file and `entry` the record in messages ("record 12").
// Problems are appended to `errors` (not logged here); nullopt when any was found. The result has had its
// load steps run with `balance`.
std::optional<HeroData> ParseHeroDefinition(const nlohmann::json& record, std::string_view source,
                                            std::string_view entry, const HeroBalance& balance,
                                            std::vector<std::string>& errors);

// Reads the optional "combat" section; absent keys keep the standard values.
HeroBalance ParseHeroBalance(const nlohmann::json* section, std::string_view source,
                             std::vector<std::string>& errors);

}  // namespace qv
