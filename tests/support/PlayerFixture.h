#pragma once
// The surroundings most game tests start from: a hand-stepped engine, a database (each fixture picks its
// store), and a signed-in player created and loaded on it with the server open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/DBManager.h"
#include "data/EmbeddedStore.h"
#include "platform/db/Database.h"
#include "platform/engine/HeadlessApp.h"

namespace qv::test {

class PlayerFixture : public ::testing::Test {
 protected:
  HeadlessApp app{42};
  std::shared_ptr<Database> store;  // set by the fixture before OpenPlayer
  DBManager* db = nullptr;
  int settleFrames = 30;  // what Settle() runs when not told

  // Creates the manager on `store`, signs in "me", creates and loads the player, opens the server.
  // Call through ASSERT_NO_FATAL_FAILURE: a failed step ends the set-up.
  void OpenPlayer() {
    DBManagerSetup s;
    s.database = store;
    s.botNamesText = "Ann\nBo\n";
    s.runNetworkCheck = false;
    db = DBManager::Create(std::move(s));
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->SetSignedInUser("me"));
    db->CreateNewUserDB("Tester");
    Settle();
    auto load = db->LoadUserDB("me");
    Settle();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    SetServer("on");
  }

  // Frames until every chained database step has run.
  void Settle(int frames = 0) {
    if (frames <= 0) frames = settleFrames;
    for (int i = 0; i < frames; ++i) {
      store->WaitIdle();
      app.Frame();
    }
  }
  void Put(const std::string& path, nlohmann::json v) {
    store->Root().Child(path).SetValue(std::move(v));
    Settle(2);
  }
  nlohmann::json Get(const std::string& path) {
    auto r = store->Root().Child(path).GetValue();
    Settle(2);
    return r.Result().Value();
  }
  void SetServer(const std::string& status) {
    Put("admin", {{"serverStatus", status}, {"appVersion", RunningAppVersion()}});
  }
};

}  // namespace qv::test
