#pragma once
// The fixture of the store cases (StoreCasesTest.cpp). Each test program that runs them defines
// OpenCaseDatabase for its parameters and instantiates the suite.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "tests/db/DbTestSupport.h"

namespace qv::dbtest {

// A fresh, empty database for the parameter `kind`; `dir` is the test's own folder.
std::shared_ptr<Database> OpenCaseDatabase(const std::string& kind, const TempDir& dir);
// False (with the reason) when the kind cannot run on this machine: the test is skipped.
bool CaseAvailable(const std::string& kind, std::string& why);
// Called after the database is dropped.
void CloseCaseDatabase(const std::string& kind);

std::vector<std::string> CaseKeys(const DataSnapshot& s);

class StoreCases : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    Dispatcher::Drain();
    std::string why;
    if (!CaseAvailable(GetParam(), why)) GTEST_SKIP() << why;
    db_ = OpenCaseDatabase(GetParam(), dir_);
    ASSERT_TRUE(db_->IsOpen()) << db_->OpenError();
  }
  void TearDown() override {
    if (!db_) return;
    db_.reset();
    Dispatcher::Drain();
    CloseCaseDatabase(GetParam());
  }
  DatabaseReference Ref(const std::string& path) { return db_->Reference(path); }
  void Set(const std::string& path, const nlohmann::json& v) {
    auto r = Await(Ref(path).SetValue(v));
    ASSERT_TRUE(r.IsCompletedSuccessfully()) << path << ": " << r.Error();
  }
  nlohmann::json Get(const std::string& path) {
    auto r = Await(Ref(path).GetValue());
    EXPECT_TRUE(r.IsCompletedSuccessfully()) << r.Error();
    return r.Result().Value();
  }
  std::vector<std::string> Run(const Query& q) {
    auto r = Await(q.GetValue());
    EXPECT_TRUE(r.IsCompletedSuccessfully()) << r.Error();
    return CaseKeys(r.Result());
  }

  dbtest::TempDir dir_;
  std::shared_ptr<Database> db_;
};

}  // namespace qv::dbtest
