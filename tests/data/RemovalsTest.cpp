// Removing mails and defence logs: a claim credits and deletes in one write, so a failed deletion pays
// nothing; a removal counts off only what it removed; a counter that cannot be read is rebuilt.
#include "DataTestSupport.h"
#include "tests/db/FaultyStore.h"

namespace qv::test {
namespace {

// Runs the DataTest setup on a store whose writes the test can make fail. The constructor replaces
// db, and googletest calls SetUp only after construction, so DataTest::SetUp already finds the
// faulty database in place.
class Removals : public DataTest {
 protected:
  std::shared_ptr<dbtest::FaultyStore::Control> control = std::make_shared<dbtest::FaultyStore::Control>();
  Removals() { db = dbtest::OpenFaultyDatabase(control); }
  void SetUp() override {
    DataTest::SetUp();
    NewPlayer("me");
    OpenServer();
  }
  // Reloads the inbox and returns the key of its one mail. An empty list fails the expectation and
  // yields an empty string instead of an out-of-range index, so the test goes on to report its
  // other checks.
  std::string WelcomeKey() {
    m->LoadMails();
    Settle();
    EXPECT_EQ(m->mailEntriesKeys.size(), 1u);
    return m->mailEntriesKeys.empty() ? "" : m->mailEntriesKeys[0];
  }
  // True for the write that takes mail `key` out of the inbox, however it is written.
  static dbtest::FaultyStore::Predicate Deleting(const std::string& key) {
    // A null written at the mail's own path removes it, and so does a write of the whole player
    // node whose value no longer holds the key. FaultyStore asks this about each write of a batch
    // before applying the batch, so one match also stops a credit sent along with the deletion.
    return [key](int, const std::string& path, const nlohmann::json& v) {
      if (path == "users/me/inbox/mails/" + key) return v.is_null();
      if (path == "users/me")
        return !(v.contains("inbox") && v["inbox"].contains("mails") && v["inbox"]["mails"].contains(key));
      return false;
    };
  }
};

TEST_F(Removals, AMailWhoseDeletionFailsIsNotPaidAgain) {
  const std::string key = WelcomeKey();
  const int before = Get("users/me/moonstone").get<int>();
  control->Set(Deleting(key));
  auto first = m->ClaimMail(key);
  Settle();
  // Cleared only after Settle, because the database worker consults the predicate when the write
  // runs, not when the claim is made. An empty predicate fails nothing, so the second claim can go
  // through.
  control->Set(nullptr);
  EXPECT_FALSE(first.Result()) << "the claim failed";
  ASSERT_TRUE(Get("users/me/inbox/mails").contains(key)) << "the mail stays";
  EXPECT_EQ(Get("users/me/moonstone"), before) << "and nothing was credited for it";
  EXPECT_EQ(m->PlayerInfo.moonstone, before);

  EXPECT_EQ(WelcomeKey(), key);
  auto second = m->ClaimMail(key);
  Settle();
  EXPECT_TRUE(second.Result());
  EXPECT_EQ(Get("users/me/moonstone"), before + 500) << "paid exactly once";
  EXPECT_EQ(Get("users/me/inbox/cnt"), 0);
}

TEST_F(Removals, ARemovalCountsOffOnlyWhatItRemoved) {
  // Both removals use the same index with no Settle between them, so the second call comes before
  // the test has let the first one finish. Starting from 3, the counter must end at 2; counting
  // both calls would give 1.
  struct Case {
    const char* what;
    std::function<void(int)> removeTwice;
    const char* counter;
    const char* list;
  } cases[] = {
      {"defence log",
       [&](int i) {
         m->RemoveDefenseLog(i);
         m->RemoveDefenseLog(i);
       },
       "defenseLog/me/cnt", "defenseLog/me/logs"},
      {"mail",
       [&](int i) {
         m->RemoveMail(i);
         m->RemoveMail(i);
       },
       "users/me/inbox/cnt", "users/me/inbox/mails"},
  };
  for (const char* who : {"a1", "a2", "a3"}) PutRank(who, 1000);
  for (const char* k : {"-Ma", "-Mb", "-Mc"}) {
    // The third character of the key picks the player: "-Ma" gives 'a' - 'a' + 1 = 1, hence a1,
    // and "-Mc" gives a3.
    Put(std::string("defenseLog/me/logs/") + k, {{"playerID", "a" + std::to_string(k[2] - 'a' + 1)},
                                                 {"playerName", "n-a" + std::to_string(k[2] - 'a' + 1)},
                                                 {"rankPoint", 1000},
                                                 {"rankPointChanged", 8},
                                                 {"deckInfo", "0,1|1,1|2,1|3,1|4,1|5,1|"},
                                                 {"bWin", true}});
    Put(std::string("users/me/inbox/mails/") + k,
        {{"type", 1}, {"titleText", k}, {"mainText", ""}, {"attachment", 0}});
  }
  Put("defenseLog/me/cnt", 3);
  Put("users/me/inbox/cnt", 3);
  m->LoadDefenseLog();
  m->LoadMails();
  Settle();
  ASSERT_EQ(m->reMatchEntries.size(), 3u);
  // At least three, since the new player's inbox may already hold a mail of its own. The expected
  // mail count is therefore taken from the store below.
  ASSERT_GE(m->mailEntries.size(), 3u);
  const size_t mails = Get("users/me/inbox/mails").size();
  for (auto& c : cases) {
    c.removeTwice(0);
    Settle();
    EXPECT_EQ(Get(c.list).size(), std::string(c.what) == "mail" ? mails - 1 : 2u) << c.what;
    EXPECT_EQ(Get(c.counter), 2) << c.what << ": counted off once";
  }
}

TEST_F(Removals, AnUnreadableLogCounterIsRebuiltFromTheLogs) {
  PutRank("a1", 1000);
  for (const char* k : {"-Ma", "-Mb"})
    Put(std::string("defenseLog/me/logs/") + k, {{"playerID", "a1"},
                                                 {"playerName", "n-a1"},
                                                 {"rankPoint", 1000},
                                                 {"rankPointChanged", 8},
                                                 {"deckInfo", "0,1|1,1|2,1|3,1|4,1|5,1|"},
                                                 {"bWin", true}});
  // One value has the wrong type, the other is a number that cannot be a count. Both rounds must
  // end at 2, the number of logs stored above.
  for (nlohmann::json bad : {nlohmann::json("abc"), nlohmann::json(-4)}) {
    Put("defenseLog/me/cnt", bad);
    m->LoadDefenseLog();
    Settle();
    EXPECT_EQ(m->reMatchEntries.size(), 2u) << bad.dump();
    EXPECT_EQ(Get("defenseLog/me/cnt"), 2) << bad.dump();
  }
}

}  // namespace
}  // namespace qv::test
