// The store cases through quorvane-server, on each backend: the client's RemoteStore talks HTTP to a
// server in this process, as an operator (the rules are tested on their own).
#include "tests/db/StoreCases.h"
#include "tests/server/ServerHarness.h"

namespace qv::dbtest {
namespace {
std::unique_ptr<servertest::Harness> gHarness;
}

bool CaseAvailable(const std::string& kind, std::string& why) {
  return servertest::Available(kind, why);
}

std::shared_ptr<Database> OpenCaseDatabase(const std::string& kind, const TempDir&) {
  gHarness = std::make_unique<servertest::Harness>(kind);
  EXPECT_TRUE(gHarness->ok()) << gHarness->error();
  return std::make_shared<Database>(
      std::make_unique<RemoteStore>(gHarness->Url(), servertest::kOperatorToken), "", gHarness->Url());
}

void CloseCaseDatabase(const std::string&) {
  gHarness.reset();
}

std::vector<std::string> CaseKeys(const DataSnapshot& s) {
  std::vector<std::string> out;
  for (const DataSnapshot& c : s.Children()) out.push_back(c.Key());
  return out;
}

INSTANTIATE_TEST_SUITE_P(Server, StoreCases, ::testing::Values("server_sqlite", "server_postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace qv::dbtest
