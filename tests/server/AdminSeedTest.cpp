// A new shared database opens for play (admin/serverStatus "on"), and an operator's own values survive
// every later start.
#include <gtest/gtest.h>

#include <filesystem>

#include "server/Backend.h"

namespace qv::server {
namespace {

// Gives each test its own SQLite backend in a folder named after the test, so the tests do not see
// each other's data.
struct AdminSeed : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("qv-admin-seed-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<Backend> backend;
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::string error;
    backend = OpenSqliteBackend(dir.string(), error);
    ASSERT_TRUE(backend) << error;
  }
  void TearDown() override {
    // The backend is closed before the folder with its files is deleted.
    backend.reset();
    std::filesystem::remove_all(dir);
  }
  // Uses EXPECT because a fatal assertion can only stand in a function that returns void.
  nlohmann::json Admin() {
    nlohmann::json v;
    EXPECT_TRUE(backend->Get("admin", v).ok());
    return v;
  }
  // Writes as an operator would, past SeedAdminNode, in a transaction that reads nothing.
  void Put(const std::string& path, nlohmann::json value) {
    ASSERT_TRUE(backend
                    ->Transact([&](ReadView&) {
                      UnitResult r;
                      r.writes.push_back({path, value});
                      return r;
                    })
                    .ok());
  }
};

TEST_F(AdminSeed, ANewDatabaseOpensAndAnOperatorsSwitchStays) {
  ASSERT_TRUE(SeedAdminNode(*backend, "1.2.3").ok());
  EXPECT_EQ(Admin(), (nlohmann::json{{"serverStatus", "on"}, {"appVersion", "1.2.3"}}));
  Put("admin/serverStatus", "off");
  ASSERT_TRUE(SeedAdminNode(*backend, "2.0.0").ok());
  // The second call passed 2.0.0, yet 1.2.3 stays: seeding does not overwrite a version that is
  // already there.
  EXPECT_EQ(Admin(), (nlohmann::json{{"serverStatus", "off"}, {"appVersion", "1.2.3"}}))
      << "an operator's maintenance switch and version are left alone";
}

TEST_F(AdminSeed, AnOddAdminNodeIsReportedAndKept) {
  // A plain text where an object belongs. Seeding must report it and not replace it.
  Put("admin", "closed");
  EXPECT_FALSE(SeedAdminNode(*backend, "1.2.3").ok());
  EXPECT_EQ(Admin(), "closed");
}

}  // namespace
}  // namespace qv::server
