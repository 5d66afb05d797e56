// The store cases on the stores of this process: memory and a SQLite file.
#include "tests/db/StoreCases.h"

namespace qv::dbtest {

std::shared_ptr<Database> OpenCaseDatabase(const std::string& kind, const TempDir& dir) {
  return OpenDatabase(kind == "memory" ? "memory" : dir.File("store.db"));
}
bool CaseAvailable(const std::string&, std::string&) {
  return true;
}
void CloseCaseDatabase(const std::string&) {}

std::vector<std::string> CaseKeys(const DataSnapshot& s) {
  std::vector<std::string> out;
  for (const DataSnapshot& c : s.Children()) out.push_back(c.Key());
  return out;
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreCases, ::testing::Values("memory", "sqlite"),
                         [](const auto& info) { return info.param; });

}  // namespace qv::dbtest
