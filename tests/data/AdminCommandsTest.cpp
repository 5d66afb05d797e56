/*
 * Runs the operators' commands against a database and checks the exit code, the printed text and
 * the nodes they leave behind. Most tests go through the Admin fixture, which shares its database
 * with a running DBManager, so what a command writes can be read back as the game would read it.
 * Others work on a store file, opened again after the game side has closed, or on the option that
 * picks the store. Exit code 2 stands for a command that is badly formed, and 1 for a well-formed
 * one whose player does not exist.
 */
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "DataTestSupport.h"
#include "data/AdminCommands.h"
#include "tests/db/DbTestSupport.h"

namespace qv::test {
namespace {

class Admin : public DataTest {
 protected:
  // Empties both streams first, so the text a test looks at comes from the latest command alone.
  // It settles before returning, so callers can read the database at once.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    int rc = RunAdminCommand(*db, args, out, err);
    Settle(3);
    return rc;
  }
  std::ostringstream out, err;
};

TEST_F(Admin, StatusAndVersion) {
  EXPECT_EQ(Run({"status", "off"}), 0);
  EXPECT_EQ(Get("admin/serverStatus"), "off");
  EXPECT_EQ(Run({"version", "2.0.0"}), 0);
  EXPECT_EQ(Get("admin/appVersion"), "2.0.0");
  EXPECT_EQ(Run({"version", "--current"}), 0);
  EXPECT_EQ(Get("admin/appVersion"), RunningAppVersion());
  EXPECT_EQ(Run({"status", "on"}), 0);
  // Reads the status back through the manager, which must load it and settle before the check has
  // anything to go by.
  m->LoadServerStatus();
  Settle();
  EXPECT_TRUE(m->CheckServerStatus()) << "what the tool writes opens the game's gate";
}

TEST_F(Admin, MailArrivesInTheGamesFormat) {
  NewPlayer("me");
  EXPECT_EQ(Run({"mail", "me", "Gift", "Spring gift", "Enjoy", "120"}), 0) << err.str();
  // The type may be given as a number as well as a name: 1 arrives as a Letter. Without an amount
  // the attachment is 0.
  EXPECT_EQ(Run({"mail", "me", "1", "Hello", "Just a letter"}), 0) << err.str();
  // The welcome mail of a new player comes first, so the two sent here make three and sit at
  // indices 1 and 2.
  EXPECT_EQ(Get("users/me/inbox/cnt"), 3);
  m->LoadMails();
  Settle();
  ASSERT_EQ(m->mailEntries.size(), 3u);
  EXPECT_EQ(m->mailEntries[1].type, MailType::Gift);
  EXPECT_EQ(m->mailEntries[1].attachment, 120);
  EXPECT_EQ(m->mailEntries[2].type, MailType::Letter);
  EXPECT_EQ(m->mailEntries[2].attachment, 0);
}

TEST_F(Admin, Refusals) {
  NewPlayer("me");
  struct Case {
    std::vector<std::string> args;
    int rc;
    const char* errPart;
  } cases[] = {
      {{}, 2, "no command"},
      {{"dance"}, 2, "unknown command"},
      {{"status", "maybe"}, 2, "on or off"},
      {{"mail", "ghost", "Gift", "t", "x", "5"}, 1, "no player ghost"},
      {{"mail", "me", "Parcel", "t", "x"}, 2, "not a mail type"},
      {{"mail", "me", "7", "t", "x"}, 2, "not a mail type"},
      {{"mail", "me", "Gift", "t", "x", "-5"}, 2, "MOONSTONES"},
      {{"mail", "a/b", "Gift", "t", "x"}, 2, "not a player identifier"},
      {{"show", "ghost"}, 1, "no player ghost"},
      {{"top", "0"}, 2, "1 to 100"},
  };
  // Both the code and a piece of the message are compared, so a command refused for the wrong
  // reason fails as well.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.rc) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_NE(err.str().find(c.errPart), std::string::npos) << err.str();
  }
  // Several of the refused mails were addressed to this existing player, so the counter would have
  // moved if one had been written before its arguments were checked.
  EXPECT_EQ(Get("users/me/inbox/cnt"), 1) << "no refused mail was written";
}

TEST_F(Admin, ShowAndTop) {
  NewPlayer("me");
  PutRank("ace", 2400);
  PutRank("mid", 1500);
  EXPECT_EQ(Run({"show", "me"}), 0);
  EXPECT_NE(out.str().find("\"playerName\": \"Tester\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("inbox: 1 mails stored, counter 1"), std::string::npos) << out.str();
  EXPECT_EQ(Run({"top", "2"}), 0);
  // The exact text fixes the order, highest score first, and shows that the list has no heading
  // line.
  EXPECT_EQ(out.str(), "1. 2400  n-ace  (ace)\n2. 1500  n-mid  (mid)\n");
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST(AdminOnFile, MailsAPlayerOfTheEmbeddedStore) {
  const std::string file = std::string(QUORVANE_BINARY_DIR) + "/admin-test-store.db";
  // Files left by an earlier run would bring their player and mails along and upset the counts
  // below, so the store and its write-ahead log both go.
  std::filesystem::remove(file);
  std::filesystem::remove(file + "-wal");
  {
    HeadlessApp app(1);
    DBManagerSetup s;
    s.database = OpenEmbeddedDatabase(file);
    ASSERT_TRUE(s.database->IsOpen()) << s.database->OpenError();
    // Keeps its own handle, because the setup is moved into the manager on the next line and the
    // loop still has to wait on the store.
    auto db = s.database;
    DBManager* m = DBManager::Create(std::move(s));
    ASSERT_TRUE(m->SetSignedInUser("file-user"));
    m->CreateNewUserDB("OnDisk");
    // Creating a player takes several rounds: the store finishes its work, then a frame lets the
    // game act on the result.
    for (int i = 0; i < 10; ++i) {
      db->WaitIdle();
      app.Frame();
    }
  }  // the game's store closes with the world
  auto db = OpenDatabase(file);
  ASSERT_TRUE(db->IsOpen()) << db->OpenError();
  std::ostringstream out, err;
  EXPECT_EQ(RunAdminCommand(*db, {"mail", "file-user", "Reward", "Sorry", "Server hiccup", "50"}, out, err),
            0)
      << err.str();
  EXPECT_EQ(RunAdminCommand(*db, {"show", "file-user"}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("inbox: 2 mails stored, counter 2"), std::string::npos) << out.str();
  auto admin = db->Root().Child("admin").GetValue();
  // The app ended with the block above, so no frames run here and the result has to be awaited on
  // this thread.
  AwaitOnThisThread(*db, admin);
  // Comparing the whole node also proves that it holds nothing besides these two keys.
  EXPECT_EQ(admin.Result().Value(),
            (nlohmann::json{{"serverStatus", "on"}, {"appVersion", RunningAppVersion()}}))
      << "an embedded store starts seeded";
}

// What the operators' tool must survive: odd nodes, hostile names, text that is not UTF-8.
TEST_F(Admin, ShowAndTopSurviveOddRecordsAndEscapeNames) {
  NewPlayer("me");
  Put("users/odd", 42);  // a player node that is not an object
  EXPECT_EQ(Run({"show", "odd"}), 0) << err.str();
  EXPECT_NE(out.str().find("42"), std::string::npos);
  PutRank("evil", 1500);
  Put("rank/evil/playerName", "Ev\nil\x1b[2J\xc2\x9b");
  EXPECT_EQ(Run({"top"}), 0) << err.str();
  const std::string listed = out.str();
  EXPECT_EQ(listed.find('\x1b'), std::string::npos) << listed;
  EXPECT_EQ(listed.find("\xc2\x9b"), std::string::npos) << "a C1 control is escaped too";
  // A control character is printed as a backslash, an x and two hex digits, so the line break
  // becomes \x0a and the escape byte \x1b. The printable rest, "[2J", is left as it is.
  EXPECT_NE(listed.find("Ev\\x0ail\\x1b[2J"), std::string::npos) << listed;
  // The two lines are the new player and the one with the odd name; a raw line break in that name
  // would have made three.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 2) << "one line per player";
}

// Checks the title and the body separately. The byte C3 opens a two-byte character that never
// ends, and FF cannot occur in UTF-8 at all.
TEST_F(Admin, MailTextThatIsNotUtf8IsRefused) {
  NewPlayer("me");
  EXPECT_EQ(Run({"mail", "me", "Gift", "caf\xc3", "x", "5"}), 2);
  EXPECT_NE(err.str().find("UTF-8"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"mail", "me", "Gift", "ok", "\xff", "5"}), 2);
  EXPECT_EQ(Get("users/me/inbox/cnt"), 1) << "only the welcome mail";
}

TEST(AdminStoreOption, AThrowAwayStoreIsRefused) {
  struct Case {
    std::vector<std::string> args;
    int rc;
    std::string store;
  } cases[] = {
      {{"--store=", "status", "on"}, 2, "default"},
      {{"--store", "memory", "status", "on"}, 2, "default"},
      {{"--store=memory", "top"}, 2, "default"},
      {{"--store"}, 2, "default"},
      {{"--store", "/tmp/x.db", "top"}, 0, "/tmp/x.db"},
      {{"--store=/tmp/y.db", "top"}, 0, "/tmp/y.db"},
      {{"top"}, 0, "default"},
  };
  for (auto& c : cases) {
    std::ostringstream err;
    std::string store = "default";
    // Works on a copy, because an accepted option is taken out of the list, while the messages
    // still need the original arguments. A refusal must leave the store name at "default".
    auto args = c.args;
    EXPECT_EQ(TakeStoreOption(args, store, err), c.rc) << c.args[0];
    EXPECT_EQ(store, c.store) << c.args[0];
    if (c.rc == 0) EXPECT_TRUE(args.empty() || args[0] == "top") << c.args[0];
  }
}

TEST(AdminShow, AValueNestedVeryDeepIsShownBounded) {
  dbtest::TempDir dir;
  const std::string file = dir.File("deep.db");
  {
    // Opening the store once creates its tables; it is closed again before the file is changed
    // directly.
    auto db = OpenDatabase(file);
    ASSERT_TRUE(db->IsOpen());
  }
  {
    // Written behind the store's back, as a damaged or hand-edited file could hold it.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // Arrays nested 100,000 deep, 200,000 characters in all, which is far more than the output
    // limit checked at the end.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    sqlite3_stmt* ins = nullptr;
    // Two rows are needed: the "users" node and below it the player "deep", whose value is bound
    // as the text built above.
    ASSERT_EQ(sqlite3_prepare_v2(raw,
                                 "INSERT INTO node(path, parent, name, ksort, gparent, pksort, vsort, raw) "
                                 "VALUES('users', '', 'users', x'04', NULL, NULL, x'05', NULL), "
                                 "('users/deep', 'users', 'deep', x'04', '', x'04', x'04', ?1)",
                                 -1, &ins, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(ins, 1, deep.data(), static_cast<int>(deep.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(ins), SQLITE_DONE);
    sqlite3_finalize(ins);
    sqlite3_close(raw);
  }
  HeadlessApp app(1);
  auto db = OpenDatabase(file);
  ASSERT_TRUE(db->IsOpen()) << db->OpenError();
  std::ostringstream out, err;
  EXPECT_EQ(RunAdminCommand(*db, {"show", "deep"}, out, err), 0) << err.str();
  // The mark shows where the nesting was cut off, and the size limit proves that the rest was not
  // printed after it.
  EXPECT_NE(out.str().find("[...]"), std::string::npos);
  EXPECT_LT(out.str().size(), 2000u);
}

}  // namespace
}  // namespace qv::test
