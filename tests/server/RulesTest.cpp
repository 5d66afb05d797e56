// The per-player rules through HTTP: each allowed write passes, each forbidden one is refused with its
// status and leaves the data as it was.
#include <gtest/gtest.h>

#include "data/MatchEntry.h"
#include "data/RecordJson.h"
#include "platform/db/ValueTag.h"
#include "tests/server/ServerHarness.h"

namespace qv::servertest {
namespace {

using nlohmann::json;

// Six entries of hero index and level, each closed by a bar: heroes 0 to 5, all at level 3. The
// rank and log rules refuse a shorter deck.
const char* kDeck = "0,3|1,3|2,3|3,3|4,3|5,3|";

std::string Db(const std::string& path) {
  return RemoteStore::UrlFor(path);
}

// Starts a server for each test, once on each backend, with two players signed in. Op and Peek act
// as the operator to prepare and inspect data, while Check sends the request under test, mostly as
// a player, and compares the outcome.
class Rules : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string why;
    // Skipping in SetUp also skips the test body, so a missing backend does not count as a
    // failure.
    if (!Available(GetParam(), why)) GTEST_SKIP() << why;
    server::ServerOptions opt;
    // Short, so that the expiry test need not wait long. A slow step added to another test can
    // therefore start to see 401.
    opt.tokenSeconds = 2;
    h_ = std::make_unique<Harness>(GetParam(), opt);
    ASSERT_TRUE(h_->ok()) << h_->error();
    a_ = SignIn(h_->Url(), "device-aaaa");
    b_ = SignIn(h_->Url(), "device-bbbb");
    // Only the second player has a published rank record, at 1500 points. That makes them the one
    // who can be attacked. The operator writes it, as the tests below start from a known value.
    Op("PUT", "rank/" + b_.uid, RankRecord(b_.uid, 1500).dump());
    Op("PUT", "users/" + b_.uid, R"({"gold": 10})");
    Op("PUT", "admin", R"({"serverStatus": "on"})");
  }
  static json RankRecord(const std::string& uid, int points, const std::string& deck = kDeck) {
    return json{
        {"playerID", uid}, {"playerName", "n" + uid.substr(0, 4)}, {"rankPoint", points}, {"deckInfo", deck}};
  }
  json LogEntry(const std::string& attacker, int change) {
    return json(ToJson(ReMatchEntry(true, attacker, "att", change, 1200, kDeck)));
  }
  // A failed assertion leaves only this helper. The caller goes on, with the failure recorded.
  void Op(const std::string& method, const std::string& path, const std::string& body) {
    auto r = Call(h_->Url(), method, Db(path), kOperatorToken, body);
    ASSERT_TRUE(r && r->status == 200) << path << ": " << (r ? r->body : "no answer");
  }
  // Reads with the operator's token, so it also sees what the players may not. A failed read gives
  // a text, which cannot be mistaken for the null of an empty path.
  json Peek(const std::string& path) {
    auto r = Call(h_->Url(), "GET", Db(path), kOperatorToken);
    return r && r->status == 200 ? json::parse(r->body) : json("unreadable");
  }
  // Works the tag out from the value on this side, so it matches only if the server derives its
  // tags in the same way.
  std::string TagOf(const std::string& path) { return ValueTag(Peek(path)); }

  struct Case {
    const char* what;
    std::string method, path, token, body;
    httplib::Headers headers;
    int status;
    std::string watch;  // a path that must be unchanged after a refusal
  };
  // Takes the watched value before the request and again after a refusal, so a request that is
  // refused but half carried out fails. Without a watched path only the answer is checked.
  void Check(const Case& c) {
    json before = c.watch.empty() ? json() : Peek(c.watch);
    auto r = Call(h_->Url(), c.method, Db(c.path), c.token, c.body, c.headers);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
    // Refusals must explain themselves in an error text. 412 is left out, because it only says
    // that the value has changed since the tag was taken.
    if (c.status >= 400 && c.status != 412) {
      // Parsing without exceptions turns a body that is not JSON into a value that is no object,
      // which then fails the check below.
      json body = json::parse(r->body, nullptr, false);
      EXPECT_TRUE(body.is_object() && body.contains("error") && !body["error"].get<std::string>().empty())
          << c.what;
    }
    if (!c.watch.empty() && c.status >= 400)
      EXPECT_EQ(Peek(c.watch), before) << c.what << " changed " << c.watch;
  }

  std::unique_ptr<Harness> h_;
  Player a_, b_;
};

TEST_P(Rules, OwnRecordsAdminAndServerNodes) {
  const std::string A = a_.uid, B = b_.uid;
  // The cases run in order on the same data, so the records written first are those the later
  // refusals must leave alone. 401 stands for no valid token, 403 for a path the caller may not
  // touch, and 400 for a bad value at a path that is the caller's own. The mixed update watches
  // the player's own record: its half would be allowed alone, but must not be written when the
  // other half is refused. The server's own node is closed even to the operator.
  Case cases[] = {
      {"own record", "PUT", "users/" + A, a_.token, R"({"gold": 5, "playerName": "a"})", {}, 200, ""},
      {"own deck slot", "PUT", "users/" + A + "/deck/0", a_.token, json(kDeck).dump(), {}, 200, ""},
      {"read own record", "GET", "users/" + A, a_.token, "", {}, 200, ""},
      {"another's record", "PUT", "users/" + B + "/gold", a_.token, "99", {}, 403, "users/" + B},
      {"read another's record", "GET", "users/" + B, a_.token, "", {}, 403, ""},
      {"all records", "GET", "users", a_.token, "", {}, 403, ""},
      {"another's record by update",
       "PATCH",
       "users",
       a_.token,
       json{{B + "/gold", 1}}.dump(),
       {},
       403,
       "users/" + B},
      {"mixed update refused whole",
       "PATCH",
       "",
       a_.token,
       json{{"users/" + A + "/gold", 7}, {"users/" + B + "/gold", 1}}.dump(),
       {},
       403,
       "users/" + A},
      {"admin readable", "GET", "admin", a_.token, "", {}, 200, ""},
      {"admin not writable", "PUT", "admin/serverStatus", a_.token, R"("off")", {}, 403, "admin"},
      {"server node", "GET", "_server", a_.token, "", {}, 403, ""},
      {"server node for operators", "GET", "_server/tokens", kOperatorToken, "", {}, 403, ""},
      {"server node write", "PUT", "_server/x", kOperatorToken, "1", {}, 403, ""},
      {"unknown top node", "PUT", "elsewhere/x", a_.token, "1", {}, 403, "elsewhere"},
      {"whole tree", "PUT", "", a_.token, "{}", {}, 403, "users/" + B},
      {"deck hero index 48",
       "PUT",
       "users/" + A + "/deck/1",
       a_.token,
       json("48,3|").dump(),
       {},
       400,
       "users/" + A},
      {"deck level 12",
       "PUT",
       "users/" + A + "/deck/1",
       a_.token,
       json("4,12|").dump(),
       {},
       400,
       "users/" + A},
      {"deck level 0", "PUT", "users/" + A + "/deck/1", a_.token, json("4,0|").dump(), {}, 400, "users/" + A},
      {"deck text garbage",
       "PUT",
       "users/" + A + "/deck/1",
       a_.token,
       json("4;x|").dump(),
       {},
       400,
       "users/" + A},
      {"gold as text", "PUT", "users/" + A + "/gold", a_.token, R"("lots")", {}, 400, "users/" + A},
      {"collections bad",
       "PUT",
       "users/" + A + "/collections",
       a_.token,
       json("1,2|x|").dump(),
       {},
       400,
       "users/" + A},
      {"own rank record", "PUT", "rank/" + A, a_.token, RankRecord(A, 1200).dump(), {}, 200, ""},
      {"own rank bad deck",
       "PUT",
       "rank/" + A,
       a_.token,
       RankRecord(A, 1200, "0,3|").dump(),
       {},
       400,
       "rank/" + A},
      {"own rank under someone's name",
       "PUT",
       "rank/" + A,
       a_.token,
       RankRecord(B, 1200).dump(),
       {},
       400,
       "rank/" + A},
      {"ranking readable", "GET", "rank", a_.token, "", {}, 200, ""},
      {"another's rank removed", "DELETE", "rank/" + B, a_.token, "", {}, 403, "rank/" + B},
      {"no token", "GET", "users/" + A, "", "", {}, 401, ""},
      {"unknown token", "PUT", "users/" + A + "/gold", std::string(64, 'f'), "1", {}, 401, "users/" + A},
  };
  for (const Case& c : cases) Check(c);
}

// Follows one attack from start to end. Starting a battle gives the attacker one change of the
// opponent's points, one log entry and one step of the log counter. Each step is tried wrongly
// first and then rightly, which also shows that a refused try does not use up the allowance.
TEST_P(Rules, RankPointsOnlyWithinOneRankedBattle) {
  const std::string A = a_.uid, B = b_.uid, rp = "rank/" + B + "/rankPoint";
  // Reads the value when called, so it has to be called anew for each request. A tag kept from
  // before a write would be stale.
  auto ifMatch = [&](const std::string& path) { return httplib::Headers{{"If-Match", TagOf(path)}}; };
  Check({"no battle, unconditional", "PUT", rp, a_.token, "1510", {}, 403, "rank/" + B});
  Check({"no battle", "PUT", rp, a_.token, "1510", ifMatch(rp), 403, "rank/" + B});
  Check({"battle against oneself",
         "PUT",
         "battles/" + A + "/" + A,
         a_.token,
         R"({"start": true})",
         {},
         403,
         "battles"});
  // The opponent has no rank record, so there is nothing to fight for.
  Check({"battle without published record",
         "PUT",
         "battles/" + A + "/nobody",
         a_.token,
         R"({"start": true})",
         {},
         403,
         "battles"});
  Check({"battle in another's name",
         "PUT",
         "battles/" + B + "/" + A,
         a_.token,
         R"({"start": true})",
         {},
         403,
         "battles"});
  // The client asks for 99 rank changes, but the server puts its own allowance of one each in
  // place of the body.
  Check({"battle started", "PUT", "battles/" + A + "/" + B, a_.token, R"({"rank": 99})", {}, 200, ""});
  EXPECT_EQ(Peek("battles/" + A + "/" + B), json({{"rank", 1}, {"log", 1}, {"cnt", 1}}));
  // 33 points above 1500. A battle may move the points by 32, as the accepted change to 1468 below
  // shows.
  Check({"beyond one battle", "PUT", rp, a_.token, "1533", ifMatch(rp), 403, "rank/" + B});
  // Only 10 points away and so within the limit, but without If-Match the write could overwrite a
  // change made meanwhile by another battle.
  Check({"unconditional in battle", "PUT", rp, a_.token, "1490", {}, 403, "rank/" + B});
  // The tag is right and the battle is open, but it opens rankPoint alone and not the rest of the
  // record.
  Check({"another field", "PUT", "rank/" + B + "/playerName", a_.token, R"("x")",
         ifMatch("rank/" + B + "/playerName"), 403, "rank/" + B});
  // The tag belongs to 1499 while 1500 is stored. The answer is 412, and the battle's one change
  // stays available for the next request.
  Check({"stale tag", "PUT", rp, a_.token, "1490", httplib::Headers{{"If-Match", ValueTag(1499)}}, 412,
         "rank/" + B});
  Check({"one battle's change", "PUT", rp, a_.token, "1468", ifMatch(rp), 200, ""});
  EXPECT_EQ(Peek(rp), 1468);
  // Only 8 points below 1468 and with a fresh tag, so the used-up allowance is the only thing in
  // the way.
  Check({"second change, same battle", "PUT", rp, a_.token, "1460", ifMatch(rp), 403, "rank/" + B});

  const std::string logs = "defenseLog/" + B + "/logs", cnt = "defenseLog/" + B + "/cnt";
  // The three faulty entries come before the good one. If a refusal spent the single log
  // allowance, the good entry would be refused too.
  json bad = LogEntry(A, -32);
  bad["bWin"] = "yes";
  Check({"malformed log entry", "POST", logs, a_.token, bad.dump(), {}, 400, "defenseLog/" + B});
  // The battle was started by the first player, but the entry names the second as attacker.
  Check({"log entry in another's name",
         "POST",
         logs,
         a_.token,
         LogEntry(B, -32).dump(),
         {},
         400,
         "defenseLog/" + B});
  json deck = LogEntry(A, -32);
  deck["deckInfo"] = "0,3|";
  Check({"log entry with short deck", "POST", logs, a_.token, deck.dump(), {}, 400, "defenseLog/" + B});
  Check({"log entry", "POST", logs, a_.token, LogEntry(A, -32).dump(), {}, 200, ""});
  Check({"second log entry", "POST", logs, a_.token, LogEntry(A, -32).dump(), {}, 403, "defenseLog/" + B});
  // The counter does not exist yet and counts as zero, so 5 is a jump and 1 is the only step
  // allowed. Its tag is that of null.
  Check({"counter jumps", "PUT", cnt, a_.token, "5", ifMatch(cnt), 403, "defenseLog/" + B});
  Check({"counter up by one", "PUT", cnt, a_.token, "1", ifMatch(cnt), 200, ""});
  // From 1 to 2 is again a step of one, but this battle has already counted.
  Check({"counted twice", "PUT", cnt, a_.token, "2", ifMatch(cnt), 403, "defenseLog/" + B});
  // With points, log entry and counter all used, the server removes the battle, so nothing more
  // can be done in its name.
  EXPECT_TRUE(Peek("battles/" + A).is_null()) << "the settled battle is closed";
  Check({"read another's log", "GET", logs, a_.token, "", {}, 403, ""});
  // Unlike the log, the counter is open to others: a client has to know its value to build the tag
  // for a conditional step.
  Check({"read another's counter", "GET", cnt, a_.token, "", {}, 200, ""});
  Check({"owner reads the log", "GET", logs, b_.token, "", {}, 200, ""});
  EXPECT_EQ(Peek(cnt), 1);
}

TEST_P(Rules, ExpiredTokensAreRefused) {
  // The token works at first, so the later 401 can only come from the time that has passed.
  auto r = Call(h_->Url(), "GET", Db("users/" + a_.uid), a_.token);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // 100 ms more than the two seconds a token lasts.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  // The record is watched with the operator's token, which still works after the players' tokens
  // have run out.
  Check({"expired", "PUT", "users/" + a_.uid + "/gold", a_.token, "3", {}, 401, "users/" + a_.uid});
  // Signing in again gives the same player a fresh token.
  Player again = SignIn(h_->Url(), "device-aaaa");
  EXPECT_EQ(again.uid, a_.uid);
  EXPECT_NE(again.token, a_.token);
  EXPECT_EQ(a_.token.size(), 64u);
}

TEST_P(Rules, MalformedRequestsChangeNothing) {
  const std::string A = a_.uid, mine = "users/" + A;
  // A known value to compare with at the end, after all the refused requests.
  Op("PUT", mine, R"({"gold": 1})");
  std::string deep;
  // Forty objects, one inside the other, around a single 1. The JSON is well formed, so only its
  // depth can be the reason for a refusal.
  for (int i = 0; i < 40; ++i) deep += "{\"a\":";
  deep += "1" + std::string(40, '}');
  // A valid JSON text of 10485760 letters and two quotes, so only its size can be the reason for
  // the 413.
  std::string huge = "\"" + std::string(10 * 1024 * 1024, 'x') + "\"";
  const std::string q = Db("rank") + "?";
  // All of these aim at the player's own record, where writing is allowed, so each refusal is
  // about the form of the request and not about rights. In the overlapping update gold would be a
  // number and a parent of x at once.
  Case cases[] = {
      {"truncated JSON", "PUT", mine, a_.token, R"({"gold": )", {}, 400, mine},
      {"10 MB body", "PUT", mine + "/gold", a_.token, huge, {}, 413, mine},
      {"depth 40", "PUT", mine + "/deep", a_.token, deep, {}, 400, mine},
      {"bad key in body", "PUT", mine, a_.token, R"({"a.b": 1})", {}, 400, mine},
      {"bad key in path", "PUT", mine + "/a$b", a_.token, "1", {}, 400, mine},
      {"update not an object", "PATCH", mine, a_.token, "[1]", {}, 400, mine},
      {"update paths overlap", "PATCH", mine, a_.token, R"({"gold": 2, "gold/x": 3})", {}, 400, mine},
      {"update bad path", "PATCH", mine, a_.token, R"({"go#ld": 2})", {}, 400, mine},
      {"If-Match with a push", "POST", mine, a_.token, "1", {{"If-Match", "\"x\""}}, 400, mine},
  };
  for (const Case& c : cases) Check(c);
  // Requests whose target is written out by hand, because a query or a wrong address is what is
  // being tested. In the queries %22 is a quote, %24 a dollar sign and %7B%7D an empty object. A
  // known address with the wrong method gives 405 and an unknown one 404. A wrong secret for an
  // existing device gives 403, a secret that is too short 400.
  struct Raw {
    const char* what;
    std::string method, target, token, body;
    int status;
  } raws[] = {
      {"orderBy unquoted", "GET", q + "orderBy=rankPoint", a_.token, "", 400},
      {"limit negative", "GET", q + "orderBy=%22rankPoint%22&limitToFirst=-1", a_.token, "", 400},
      {"limit as text", "GET", q + "orderBy=%22rankPoint%22&limitToFirst=%223%22", a_.token, "", 400},
      {"both limits", "GET", q + "orderBy=%22rankPoint%22&limitToFirst=1&limitToLast=1", a_.token, "", 400},
      {"bound an object", "GET", q + "orderBy=%22rankPoint%22&startAt=%7B%7D", a_.token, "", 400},
      {"key bound not text", "GET", q + "orderBy=%22%24key%22&startAt=true", a_.token, "", 400},
      {"unknown parameter", "GET", q + "orderBy=%22rankPoint%22&print=pretty", a_.token, "", 400},
      {"bounds without order", "GET", q + "startAt=1", a_.token, "", 400},
      {"no .json", "GET", "/v1/db/rank", a_.token, "", 400},
      {"options", "OPTIONS", Db("rank"), a_.token, "", 405},
      {"health by POST", "POST", "/v1/health", "", "{}", 405},
      {"sign-in by GET", "GET", "/v1/auth/device", "", "", 405},
      {"unknown endpoint", "GET", "/v2/db/rank.json", a_.token, "", 404},
      {"sign-in empty", "POST", "/v1/auth/device", "", "{}", 400},
      {"sign-in short secret", "POST", "/v1/auth/device", "", R"({"deviceId": "device-cccc", "secret": "x"})",
       400},
      {"sign-in wrong secret", "POST", "/v1/auth/device", "",
       json{{"deviceId", "device-aaaa"}, {"secret", std::string(40, 'w')}}.dump(), 403},
      {"sign-in not JSON", "POST", "/v1/auth/device", "", "deviceId=x", 400},
  };
  for (const Raw& c : raws) {
    auto r = Call(h_->Url(), c.method, c.target, c.token, c.body);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
  }
  // The raw requests watch no path of their own, so this one look covers them together.
  EXPECT_EQ(Peek(mine), json({{"gold", 1}}));
  // A well-formed query with a bound and a limit must pass, or the refusals above would prove
  // nothing about their parameters.
  auto ok = Call(h_->Url(), "GET", q + "orderBy=%22rankPoint%22&startAt=1400&limitToLast=5", a_.token);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200) << ok->body;
  // Only the second player has a rank record here, and its 1500 points lie above the bound of
  // 1400.
  EXPECT_EQ(json::parse(ok->body).size(), 1u);
}

// Runs every test of the fixture once for each backend and uses the backend's name as the ending
// of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, Rules, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qv::servertest
