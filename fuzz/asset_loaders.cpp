// The designer-data loaders (heroes, stages, balance, goods, timers) on arbitrary file text: a broken file
// gives errors and a usable (possibly empty) result, never a crash. The first byte picks the loader.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BalanceSettings.h"
#include "battle/StageCatalogue.h"
#include "data/GoodsData.h"
#include "heroes/HeroCatalogue.h"
#include "platform/services/Assets.h"
#include "platform/services/Log.h"
#include "services/DailyRewardsSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  static const bool quiet = (Log::SetQuiet(true), Log::SetSink([](LogLevel, const std::string&) {}), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto doc = ParseJsonText(text, "fuzz.json");
  if (!doc) return 0;
  std::vector<std::string> errors;
  switch (data[0] % 5) {
    case 0: {
      auto c = HeroCatalogue::FromJson(*doc, "heroes.json", &errors);
      if (c)
        for (int i = 0; i < c->Count(); ++i) (void)c->Get(i);
      break;
    }
    case 1: {
      auto s = StageCatalogue::FromJson(*doc, "stages.json", &errors);
      (void)s.Find(1);
      break;
    }
    case 2:
      (void)BalanceSettings::FromJson(*doc, "balance.json", &errors);
      break;
    case 3:
      (void)GoodsListData::FromJson(*doc, "goods.json", 48, &errors);
      break;
    default:
      (void)DailyRewardsSettings::FromJson(*doc, "timers.json", &errors);
      break;
  }
  return 0;
}
