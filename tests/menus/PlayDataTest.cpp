// Data folders that scripted journeys play on (tests/play/*.play with data-dir), made with the same store
// code the game opens and read back before a journey relies on them. ctest runs this once more as the
// fixture of the journey, with QUORVANE_PLAY_DATA naming the folder the journey plays on; on its own it
// writes to a folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/EmbeddedStore.h"
#include "data/MatchEntry.h"
#include "platform/db/Database.h"
#include "platform/engine/HeadlessApp.h"
#include "platform/services/Log.h"
#include "platform/services/SignIn.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

fs::path PlayDataRoot() {
  if (const char* d = std::getenv("QUORVANE_PLAY_DATA")) return d;
  return fs::path(QUORVANE_BINARY_DIR) / "test-data" / "play-data";
}

// A folder whose local player (the device account's first user) has been attacked twice: one defence
// held against "Rival", one lost to "Raider"; both attackers publish their rank records.
TEST(PlayData, RevengeFolder) {
  const fs::path dir = PlayDataRoot() / "revenge";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  HeadlessApp app(1);
  Log::SetQuiet(true);
  auto db = OpenEmbeddedDatabase((dir / kEmbeddedStoreFile).string());
  ASSERT_TRUE(db->IsOpen()) << db->OpenError();
  auto settle = [&] {
    for (int i = 0; i < 10; ++i) {
      db->WaitIdle();
      app.Frame();
    }
  };
  const std::string me = DeviceAccountAuth::kLocalUserID;
  const struct {
    const char* id;
    const char* name;
    int rankPoint, change;
    bool held;
    const char* deck;
  } attackers[] = {{"rival-player", "Rival", 1180, 14, true, "12,2|13,2|14,1|15,1|16,1|17,1|"},
                   {"raider-player", "Raider", 1040, -15, false, "30,2|31,2|32,2|33,1|34,1|35,1|"}};
  for (const auto& a : attackers) {
    db->Root().Child("rank").Child(a.id).SetValue(
        {{"playerID", a.id}, {"playerName", a.name}, {"rankPoint", a.rankPoint}, {"deckInfo", a.deck}});
    db->Root()
        .Child("defenseLog")
        .Child(me)
        .Child("logs")
        .Push()
        .SetValue({{"bWin", a.held},
                   {"playerID", a.id},
                   {"playerName", a.name},
                   {"rankPoint", a.rankPoint},
                   {"rankPointChanged", a.change},
                   {"deckInfo", a.deck}});
    settle();
  }
  db->Root().Child("defenseLog").Child(me).Child("cnt").SetValue(2);
  settle();
  auto logs = db->Root().Child("defenseLog").Child(me).Child("logs").GetValue();
  settle();
  ASSERT_TRUE(logs.IsCompletedSuccessfully());
  EXPECT_EQ(logs.Result().Children().size(), 2u);
  Log::SetQuiet(false);
}

}  // namespace
}  // namespace qv::test
