/*
 * Checks that the shop's articles are read from JSON, validated and sorted into their three lists.
 * One test holds the shipped shop to its content rules, one feeds in broken articles and one a
 * missing file. Problems must arrive both in the caller's error list and in the log, while the
 * valid articles of the same document stay usable.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/GoodsData.h"

namespace qv {
namespace {

TEST(GoodsData, ShippedShopLoadsCleanly) {
  std::vector<std::string> errors;
  // The 48 is the catalogue size, against which packed hero indexes are checked.
  auto shop = GoodsListData::LoadDefault(48, &errors);
  ASSERT_TRUE(shop);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_GE(shop->SpecialOffer.size(), 2u) << "the two offer slots need two different articles";
  EXPECT_FALSE(shop->Cards.empty());
  EXPECT_FALSE(shop->Exchanges.empty());
  int free = 0;
  for (auto* list : {&shop->SpecialOffer, &shop->Cards, &shop->Exchanges})
    for (const GoodsData& g : *list) {
      if (g.payType == CurrencyType::none) {
        ++free;
        EXPECT_TRUE(g.timerButton) << g.goodsName << ": free goods need a cooldown";
      }
      if (g.goodsType == GoodsType::exchange && g.payType == CurrencyType::moonstone) {
        EXPECT_EQ(g.goodsDesc, "GET " + std::to_string(g.exchanged[0]) + " Gold");
      }
    }
  // An exact count over all three lists, so adding or removing a free article in the shipped shop
  // means changing this number too.
  EXPECT_EQ(free, 3);
}

TEST(GoodsData, BadArticlesAreNamedAndLeftOut) {
  // Each rejected article has one defect: no nHeroes, an unknown type, a negative price, two
  // currencies for one amount, and hero 48 where the last index is 47. An empty SpecialOffer list
  // is no error.
  auto doc = nlohmann::json::parse(R"({
    "SpecialOffer": [],
    "Cards": [
      {"goodsType": "hero", "goodsName": "Ok", "payType": "gold", "price": 10, "nHeroes": 1},
      {"goodsType": "hero", "goodsName": "NoHeroes", "payType": "gold", "price": 10},
      {"goodsType": "heroes", "goodsName": "BadType", "payType": "gold", "price": 10, "nHeroes": 1},
      {"goodsType": "hero", "goodsName": "NegPrice", "payType": "gold", "price": -1, "nHeroes": 1}
    ],
    "Exchanges": [
      {"goodsType": "exchange", "goodsName": "Mismatch", "payType": "moonstone", "price": 5,
       "exchangedType": ["gold", "gold"], "exchanged": [100]},
      {"goodsType": "specialPackage", "goodsName": "BadIdx", "payType": "moonstone", "price": 5,
       "packedHeroIdx": [48], "packedHeroCount": [1]},
      {"goodsType": "exchange", "goodsName": "Good", "payType": "moonstone", "price": 5,
       "exchangedType": ["gold"], "exchanged": [100]}
    ]
  })");
  std::vector<std::string> errors;
  // The capture has to exist before the parse, because it collects only lines logged during its
  // lifetime.
  test::LogCapture logs;
  GoodsListData shop = GoodsListData::FromJson(doc, "goods.json", 48, &errors);
  ASSERT_EQ(shop.Cards.size(), 1u);
  EXPECT_EQ(shop.Cards[0].goodsName, "Ok");
  ASSERT_EQ(shop.Exchanges.size(), 1u);
  EXPECT_EQ(shop.Exchanges[0].goodsDesc, "GET 100 Gold");
  // Errors come in document order, and the number is the article's position in the source list,
  // not among the accepted ones. The size is asserted before the loop so that expected[i] stays
  // within the table.
  const char* expected[][2] = {{"Cards 1 (NoHeroes)", "nHeroes"},
                               {"Cards 2 (BadType)", "goodsType"},
                               {"Cards 3 (NegPrice)", "price"},
                               {"Exchanges 0 (Mismatch)", "exchangedType"},
                               {"Exchanges 1 (BadIdx)", "packedHeroIdx"}};
  ASSERT_EQ(errors.size(), std::size(expected));
  for (size_t i = 0; i < errors.size(); ++i) {
    EXPECT_NE(errors[i].find("goods.json"), std::string::npos) << errors[i];
    EXPECT_NE(errors[i].find(expected[i][0]), std::string::npos) << errors[i];
    EXPECT_NE(errors[i].find(expected[i][1]), std::string::npos) << errors[i];
  }
  EXPECT_EQ(logs.errors.size(), errors.size()) << "every problem is logged too";
}

TEST(GoodsData, MissingFileIsReported) {
  test::LogCapture logs;
  std::vector<std::string> errors;
  // A file that can't be opened gives an empty result plus an error entry and a log line, not an
  // empty shop.
  EXPECT_FALSE(GoodsListData::LoadFile("/nonexistent/goods.json", 48, &errors));
  EXPECT_FALSE(errors.empty());
  EXPECT_FALSE(logs.errors.empty());
}

}  // namespace
}  // namespace qv
