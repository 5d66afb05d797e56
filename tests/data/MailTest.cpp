/*
 * Drives one player's inbox against the test database: mails are saved, loaded into memory, then
 * claimed by key or removed by position, and both the list and the stored node are checked.
 * mailEntries and mailEntriesKeys run in parallel, so a key is taken from its mail's position
 * after a load. The fixture opens the server first, because a claim is refused while the gate is
 * closed.
 */
#include "DataTestSupport.h"

namespace qv::test {
namespace {

class Inbox : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    NewPlayer("me");
    OpenServer();
  }
  void Load() {
    m->LoadMails();
    Settle();
  }
  // Settles before reading the result; a refused claim completes too and yields false, so callers
  // need not tell a refusal from a fault.
  bool Claim(const std::string& key) {
    auto c = m->ClaimMail(key);
    Settle();
    EXPECT_TRUE(c.IsCompleted());
    return c.Result();
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> t;
    for (auto& mail : m->mailEntries) t.push_back(mail.titleText);
    return t;
  }
};

TEST_F(Inbox, WelcomeMailClaim) {
  Load();
  ASSERT_EQ(m->mailEntries.size(), 1u);
  EXPECT_EQ(m->mailEntries[0].type, MailType::Reward);
  EXPECT_EQ(m->mailEntries[0].titleText, "Welcome Reward");
  EXPECT_EQ(m->mailEntries[0].attachment, 500);
  const int before = m->PlayerInfo.moonstone;
  EXPECT_TRUE(Claim(m->mailEntriesKeys[0]));
  EXPECT_EQ(m->PlayerInfo.moonstone, before + 500);
  EXPECT_EQ(Get("users/me/moonstone"), before + 500);
  EXPECT_TRUE(m->mailEntries.empty());
  // Claiming the last mail removes the whole mails node, while the counter stays stored as 0.
  EXPECT_FALSE(Get("users/me/inbox").contains("mails"));
  EXPECT_EQ(Get("users/me/inbox/cnt"), 0);
}

TEST_F(Inbox, ListsTheTenNewestOldestFirst) {
  int64_t clock = 1'800'000'000'000;
  // Push keys sort by time, so a clock that moves on by 10 at each reading fixes the order of the
  // mails. Twelve are stored, and the ten newest leave out the welcome mail and m0.
  db->SetPushKeyClock([&clock] { return clock += 10; }, 9);
  for (int i = 0; i < 11; ++i) m->SaveMails(MailType::Letter, "m" + std::to_string(i), "", i);
  Settle();
  EXPECT_EQ(Get("users/me/inbox/cnt"), 12);
  Load();
  EXPECT_EQ(Titles(),
            (std::vector<std::string>{"m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10"}));
}

TEST_F(Inbox, ClaimingFollowsTheMailNotThePosition) {
  // The comma operator runs Load() first, so the key is read from a filled list.
  Claim((Load(), m->mailEntriesKeys[0]));  // the welcome mail out of the way
  int64_t clock = 1'800'000'000'000;
  db->SetPushKeyClock([&clock] { return clock += 10; }, 9);
  m->SaveMails(MailType::Gift, "first", "", 10);
  m->SaveMails(MailType::Gift, "second", "", 20);
  m->SaveMails(MailType::Notice, "third", "", 0);
  Settle();
  Load();
  // Both keys are copied before the first claim, because a claim takes its mail off the list: once
  // first is gone, third moves from position 2 to 1.
  const std::string first = m->mailEntriesKeys[0], third = m->mailEntriesKeys[2];
  const int before = m->PlayerInfo.moonstone;
  EXPECT_TRUE(Claim(first));
  EXPECT_TRUE(Claim(third)) << "a mail with no attachment can be claimed";
  EXPECT_EQ(m->PlayerInfo.moonstone, before + 10);
  EXPECT_EQ(Titles(), std::vector<std::string>{"second"});
  Load();
  EXPECT_EQ(Titles(), std::vector<std::string>{"second"});
  EXPECT_EQ(Get("users/me/inbox/cnt"), 1);
  EXPECT_FALSE(Claim(first)) << "a claimed mail cannot be claimed twice";
}

TEST_F(Inbox, ClosedGateCreditsNothing) {
  Load();
  // The gate closes after the load, so the mail is listed and its key known when the claim is
  // refused.
  Put("admin/serverStatus", "off");
  const int before = m->PlayerInfo.moonstone;
  EXPECT_FALSE(Claim(m->mailEntriesKeys[0]));
  EXPECT_EQ(m->PlayerInfo.moonstone, before);
  EXPECT_EQ(m->mailEntries.size(), 1u);
  EXPECT_EQ(notices, std::vector<int>{2});
}

TEST_F(Inbox, PositionalRemoval) {
  m->SaveMails(MailType::Gift, "a", "", 1);
  m->SaveMails(MailType::Gift, "b", "", 2);
  Settle();
  Load();
  ASSERT_EQ(m->mailEntries.size(), 3u);
  // Position 1 is "a", between the welcome mail and "b". Two mails remain, so position 2 is then
  // past the end and faults.
  auto r = m->RemoveMail(1);
  Settle();
  EXPECT_TRUE(r.IsCompletedSuccessfully());
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Welcome Reward", "b"}));
  EXPECT_TRUE(m->RemoveMail(2).IsFaulted());
}

TEST_F(Inbox, MalformedMailIsSkipped) {
  Put("users/me/inbox/mails/zzz",
      {{"type", 2}, {"titleText", "odd"}, {"mainText", ""}, {"attachment", "lots"}});
  Load();
  EXPECT_EQ(Titles(), std::vector<std::string>{"Welcome Reward"});
  EXPECT_TRUE(logs.Has("zzz"));
}

}  // namespace
}  // namespace qv::test
