// The embedded sign-in: one device account per data folder, remembered across starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/HeadlessApp.h"
#include "platform/services/Log.h"
#include "platform/services/SignIn.h"

namespace qv::test {
namespace {

// The folder name joins the process id and the running test's name, so test programs running side
// by side do not share an account file. The order of the fields matters: file is built from dir,
// so dir has to be declared first.
struct DeviceAccount : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("qv-device-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::path file = dir / "device-account.json";
  HeadlessApp app{1};
  void SetUp() override {
    // A folder left by an earlier run with the same process id could hold a remembered account,
    // which would break the check that nobody is signed in at first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Log::SetQuiet(true);
  }
  void TearDown() override {
    Log::SetQuiet(false);
    std::filesystem::remove_all(dir);
  }
};

TEST_F(DeviceAccount, SignsInTheLocalPlayerAndRemembersIt) {
  std::string device;
  {
    DeviceAccountAuth auth(file);
    int changes = 0;
    auth.StateChanged.Add(this, [&] { ++changes; });
    EXPECT_FALSE(auth.CurrentUser());
    auto r = auth.SignIn();
    EXPECT_FALSE(r.IsCompleted()) << "results never arrive inline";
    app.Frame();
    ASSERT_TRUE(r.IsCompletedSuccessfully());
    EXPECT_EQ(r.Result().userID, DeviceAccountAuth::kLocalUserID);
    EXPECT_EQ(changes, 1);
    auth.SignIn();
    app.Frame();
    EXPECT_EQ(changes, 1) << "signing in the same user again is no change";
    device = auth.DeviceID();
    EXPECT_EQ(device.size(), 32u);
  }
  // The first object is gone by now and SignIn is not called on this one, so the single change
  // counted below can come only from the account file.
  DeviceAccountAuth again(file);
  int changes = 0;
  again.StateChanged.Add(this, [&] { ++changes; });
  app.Frame();
  EXPECT_EQ(changes, 1) << "a remembered sign-in arrives right after start";
  ASSERT_TRUE(again.CurrentUser());
  EXPECT_EQ(again.DeviceID(), device);
  again.SignOut();
  EXPECT_FALSE(again.CurrentUser());
  // The object that signed out is still alive here, so the sign-out has to be in the file already
  // when SignOut returns, not when the object is destroyed.
  DeviceAccountAuth afterSignOut(file);
  app.Frame();
  EXPECT_FALSE(afterSignOut.CurrentUser()) << "a sign-out is remembered too";
}

TEST_F(DeviceAccount, ABrokenAccountFileIsKeptAsideAndReplaced) {
  // The temporary stream closes at the end of this statement, so the bad text is in the file
  // before the account object is made.
  std::ofstream(file) << "{ not json";
  DeviceAccountAuth auth(file);
  auto r = auth.SignIn();
  app.Frame();
  ASSERT_TRUE(r.IsCompletedSuccessfully());
  EXPECT_EQ(r.Result().userID, DeviceAccountAuth::kLocalUserID)
      << "the embedded store's player stays reachable";
  EXPECT_TRUE(std::filesystem::exists(dir / "device-account.json.corrupt"));
}

TEST_F(DeviceAccount, AnUnwritableFolderFailsTheSignIn) {
  // Folders cannot be created under /proc, whatever rights the test runs with, so the account has
  // nowhere to be stored.
  DeviceAccountAuth auth("/proc/no-such-folder/device-account.json");
  auto r = auth.SignIn();
  app.Frame();
  EXPECT_TRUE(r.IsFaulted());
  EXPECT_FALSE(auth.CurrentUser());
}

}  // namespace
}  // namespace qv::test
