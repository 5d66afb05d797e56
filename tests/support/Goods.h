#pragma once
// Shop goods the data tests buy.
#include "data/GoodsData.h"

namespace qv::test {

// A pack of one hero paid in moonstones.
inline GoodsData OneHeroPack(int price) {
  GoodsData g;
  g.goodsType = GoodsType::hero;
  g.payType = CurrencyType::moonstone;
  g.price = price;
  g.nHeroes = 1;
  return g;
}

}  // namespace qv::test
