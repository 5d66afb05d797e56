#pragma once
// Shop articles and the shop catalogue, read from assets/goods.json.
//
//   GoodsData        one article (read-only designer data)
//   GoodsListData    the three shop lists: SpecialOffer (the special-package articles the special-offer
//                    manager rotates), Cards (hero packs) and Exchanges (currency exchanges)
//   GoodsListData::LoadDefault / LoadFile / FromJson
//                    every problem is logged as "goods.json: <list> <n> (<name>): field <f>: ..." and,
//                    when `errors` is given, appended to it. A bad article is left out and the rest kept,
//                    so one typo hides one tile, not the shop; only an unreadable file gives nullopt.
//
// Exchange articles paid in moonstones describe themselves as "GET <amount> Gold" (set at load).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "heroes/GameEnums.h"

namespace qv {

inline constexpr std::string_view kGoodsFile = "goods.json";

class GoodsData {
 public:
  GoodsType goodsType = GoodsType::hero;
  std::int32_t goodsInduction = 0;
  std::string goodsName;   // key of the "SHOP" text table
  std::string goodsImage;  // sprite name
  std::string goodsDesc;
  CurrencyType payType = CurrencyType::gold;
  float price = 0;  // charged as its integer part
  std::int32_t nIncludesType = 0;
  bool bNobleHero = false;
  std::int32_t nHeroes = 0;
  std::vector<HeroRarity> packedHeroRarities;
  std::vector<std::int32_t> packedHeroCount;
  std::vector<std::int32_t> packedHeroIdx;  // parallel to packedHeroCount; regenerated for offer slots
  std::vector<CurrencyType> exchangedType;
  std::vector<std::int32_t> exchanged;
  // The tile's cooldown timer, when the article is time-limited (free goods).
  std::optional<TimerButtonIDs> timerButton;

  GoodsType Type() const { return goodsType; }
  const std::string& GoodsName() const { return goodsName; }
  const std::string& GoodsImage() const { return goodsImage; }
  const std::string& GoodsDesc() const { return goodsDesc; }
  CurrencyType PayType() const { return payType; }
  float Price() const { return price; }
  std::int32_t NIncludesType() const { return nIncludesType; }
  bool NobleHeroes() const { return bNobleHero; }
  std::int32_t NHeroes() const { return nHeroes; }
  const std::vector<HeroRarity>& PackedHeroRarities() const { return packedHeroRarities; }
  const std::vector<std::int32_t>& PackedHeroCount() const { return packedHeroCount; }
  const std::vector<std::int32_t>& PackedHeroIdx() const { return packedHeroIdx; }
  const std::vector<CurrencyType>& ExchangedType() const { return exchangedType; }
  const std::vector<std::int32_t>& Exchanged() const { return exchanged; }
  // The price as charged: the integer part.
  std::int32_t ChargedPrice() const { return static_cast<std::int32_t>(price); }
};

struct GoodsListData {
  std::vector<GoodsData> SpecialOffer;
  std::vector<GoodsData> Cards;
  std::vector<GoodsData> Exchanges;

  static std::optional<GoodsListData> LoadDefault(int catalogueSize,
                                                  std::vector<std::string>* errors = nullptr);
  static std::optional<GoodsListData> LoadFile(const std::string& path, int catalogueSize,
                                               std::vector<std::string>* errors = nullptr);
  static GoodsListData FromJson(const nlohmann::json& doc, std::string_view source, int catalogueSize,
                                std::vector<std::string>* errors = nullptr);
};

}  // namespace qv
