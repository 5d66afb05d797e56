// Behaviour every store must share: run against the memory store and a SQLite file here
// (StoreCasesLocal.cpp), and through quorvane-server on each of its backends (tests/server).
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <set>

#include "platform/db/Database.h"
#include "platform/db/DbPath.h"
#include "platform/db/MemoryStore.h"
#include "platform/db/SqliteStore.h"
#include "platform/db/Store.h"
#include "platform/services/Log.h"
#include "tests/db/DbTestSupport.h"
#include "tests/db/StoreCases.h"

namespace qv {
namespace {

using dbtest::Await;
using dbtest::StoreCases;
using nlohmann::json;

// Keeps the order in which the snapshot lists its children, so comparing the result checks order
// as well as content.
std::vector<std::string> Keys(const DataSnapshot& s) {
  std::vector<std::string> out;
  for (const DataSnapshot& c : s.Children()) out.push_back(c.Key());
  return out;
}

TEST_P(StoreCases, OrderByChildRanksMixedTypesThenKeys) {
  // Expected order: the missing value (d), false, true, numbers by size, texts, then the object
  // (f). 1 and 1.0 are equal, so those four children fall back to key order, where integer keys
  // come first by value: 9, 10, b, g.
  Set("t", json::parse(R"({
    "a": {"v": "b"}, "b": {"v": 1}, "c": {"v": true}, "d": {"x": 1}, "e": {"v": false},
    "f": {"v": {"n": 1}}, "g": {"v": 1.0}, "h": {"v": "a"}, "i": {"v": -2.5},
    "10": {"v": 1}, "9": {"v": 1}, "j": {"v": 1e9}})"));
  EXPECT_EQ(Run(Ref("t").OrderByChild("v")),
            (std::vector<std::string>{"d", "e", "c", "i", "9", "10", "b", "g", "j", "h", "a", "f"}));
  // Deeper child paths order the same way.
  Set("n", json::parse(R"({"x": {"s": {"p": 3}}, "y": {"s": {"p": 1}}, "z": {"s": 2}})"));
  // z has a plain number at s, so it has nothing at s/p and sorts as missing, ahead of y with 1
  // and x with 3.
  EXPECT_EQ(Run(Ref("n").OrderByChild("s/p")), (std::vector<std::string>{"z", "y", "x"}));
}

TEST_P(StoreCases, ChildWindowsAndLimits) {
  json rank = json::object();
  int points[] = {995, 1000, 1005, 1008, 1010, 1012, 1020};
  for (int i = 0; i < 7; ++i) rank["p" + std::to_string(i)] = {{"rankPoint", points[i]}, {"playerName", "n"}};
  rank["nopoints"] = {{"playerName", "x"}};
  Set("rank", rank);
  using V = std::vector<std::string>;
  // Both bounds are inclusive and the limit is applied after them: 1000 to 1010 selects p1 to p4,
  // and the first two of those are p1 and p2. The child nopoints sorts as null, below every
  // number, so it shows up when there is no start bound or the start is null.
  struct Case {
    const char* name;
    Query query;
    V want;
  };
  // The cases all build on this one query, so adding a bound or a limit must return a new query
  // and leave base as it was.
  Query base = Ref("rank").OrderByChild("rankPoint");
  Case cases[] = {
      {"window both ends included", base.StartAt(990).EndAt(1010), {"p0", "p1", "p2", "p3", "p4"}},
      {"last three of window", base.StartAt(990).EndAt(1010).LimitToLast(3), {"p2", "p3", "p4"}},
      {"first two of window", base.StartAt(1000).EndAt(1010).LimitToFirst(2), {"p1", "p2"}},
      {"end only includes missing", base.EndAt(1000), {"nopoints", "p0", "p1"}},
      {"last with no bounds", base.LimitToLast(2), {"p5", "p6"}},
      {"first with no bounds starts at missing", base.LimitToFirst(2), {"nopoints", "p0"}},
      {"limit above count keeps missing",
       base.LimitToLast(20),
       {"nopoints", "p0", "p1", "p2", "p3", "p4", "p5", "p6"}},
      {"empty window", base.StartAt(1011).EndAt(1011), {}},
      {"start at null is everything", base.StartAt(nullptr).LimitToFirst(1), {"nopoints"}},
      {"end at null is only missing", base.EndAt(nullptr), {"nopoints"}},
      {"text bound sorts after numbers", base.StartAt("a"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.query), c.want) << c.name;
  // The snapshot of a query holds exactly the chosen children with their values.
  auto r = Await(base.StartAt(1005).EndAt(1008).GetValue());
  EXPECT_EQ(r.Result().ChildrenCount(), 2u);
  EXPECT_EQ(r.Result().Child("p3/rankPoint").Value(), 1008);
}

TEST_P(StoreCases, OrderByKeyPutsIntegerKeysFirst) {
  json t = json::object();
  for (const char* k : {"10", "9", "-3", "a", "007", "2147483648", "b", "1", "-0"}) t[k] = 1;
  Set("t", t);
  using V = std::vector<std::string>;
  // Only plain 32-bit integers sort as numbers. "-0" and "007" are not in their shortest form and
  // 2147483648 is one above the largest such integer, so these three sort as text after the
  // integers, byte by byte.
  EXPECT_EQ(Run(Ref("t").OrderByKey()), (V{"-3", "1", "9", "10", "-0", "007", "2147483648", "a", "b"}));
  // The bound "5" is compared as an integer, so 10 passes although it would come before "5" as
  // text. The text bound "a" lets every integer key through and includes itself.
  EXPECT_EQ(Run(Ref("t").OrderByKey().StartAt("5").EndAt("a")),
            (V{"9", "10", "-0", "007", "2147483648", "a"}));
  EXPECT_EQ(Run(Ref("t").OrderByKey().LimitToLast(2)), (V{"a", "b"}));
  EXPECT_EQ(Run(Ref("t").LimitToFirst(2)), (V{"-3", "1"}));  // no order given: by key
  // A plain read lists children in the same order.
  EXPECT_EQ(Keys(Await(Ref("t").GetValue()).Result()),
            (V{"-3", "1", "9", "10", "-0", "007", "2147483648", "a", "b"}));
}

TEST_P(StoreCases, PushKeysKeepCreationOrderWithinOneMillisecond) {
  int64_t now = 1700000000000;
  // The clock reads the local variable by reference, so it stands still until the loop moves it.
  // The first 300 keys thus share one millisecond, and their order cannot come from the time.
  db_->SetPushKeyClock([&now] { return now; }, 7);
  std::vector<std::string> made;
  std::map<std::string, json> writes;
  for (int i = 0; i < 600; ++i) {
    if (i == 300) now -= 5;  // a clock stepping back must not break the order either
    DatabaseReference r = Ref("logs").Push();
    made.push_back(r.Key());
    writes[r.Key()] = i;
  }
  for (const std::string& k : made) {
    ASSERT_EQ(k.size(), 20u);
    for (char c : k) ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << k;
  }
  // is_sorted would accept equal neighbours, so the set's size proves separately that no key was
  // made twice.
  EXPECT_TRUE(std::is_sorted(made.begin(), made.end()));
  EXPECT_EQ(std::set<std::string>(made.begin(), made.end()).size(), made.size());
  ASSERT_TRUE(Await(Ref("logs").UpdateChildren(writes)).IsCompletedSuccessfully());
  auto r = Await(Ref("logs").OrderByKey().LimitToFirst(600).GetValue());
  // Each value is the number of its push, so reading by key must count 0, 1, 2 and so on. The
  // final check on 600 catches a result that is short but in order.
  int expect = 0;
  for (const DataSnapshot& c : r.Result().Children()) EXPECT_EQ(c.Value(), expect++);
  EXPECT_EQ(expect, 600);
}

TEST_P(StoreCases, MultiPathUpdateIsAtomicAndRelative) {
  Set("users/u", json::parse(R"({"gold": 1, "name": "x", "deck": ["a", "b", "c", "d"]})"));
  // Paths are relative to users/u, with or without a leading slash. "deck/2" replaces only c and
  // leaves the rest of the deck, the null deletes name, and "/inbox/cnt" creates its missing
  // parent.
  auto ok = Await(Ref("users/u").UpdateChildren(
      {{"/gold", 50}, {"deck/2", "z"}, {"stage", 3}, {"name", nullptr}, {"/inbox/cnt", 0}}));
  ASSERT_TRUE(ok.IsCompletedSuccessfully()) << ok.Error();
  EXPECT_EQ(
      Get("users/u"),
      json::parse(
          R"({"gold": 50, "stage": 3, "inbox": {"cnt": 0}, "deck": {"0": "a", "1": "b", "2": "z", "3": "d"}})"));
  // Any bad entry, or one path inside another, refuses the whole update.
  for (auto bad : {std::map<std::string, json>{{"gold", 7}, {"a.b", 1}},
                   std::map<std::string, json>{{"gold", 7}, {"deck", 1}, {"deck/1", 2}},
                   std::map<std::string, json>{{"/gold", 7}, {"gold", 8}}}) {
    // The first update has an illegal key, the second writes deck as well as a path inside it, and
    // the third names gold twice, once with a slash. Each also carries a valid gold entry, which
    // must not be applied either.
    EXPECT_TRUE(Await(Ref("users/u").UpdateChildren(bad)).IsFaulted());
  }
  EXPECT_EQ(Get("users/u/gold"), 50);
}

TEST_P(StoreCases, ListenersFireOnSubscribeAndOncePerChange) {
  std::vector<json> seen;
  ValueListener l = Ref("users/u").AddValueListener([&](const ValueEvent& e) {
    EXPECT_TRUE(e.error.empty());
    seen.push_back(e.snapshot.Value());
  });
  Await(Ref("other").GetValue());  // the subscription read has been delivered
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].is_null());

  Set("users/u", {{"gold", 1}, {"deck", {{"0", "a"}}}});
  Set("users/v/gold", 9);      // a sibling: no call
  Set("users/u/deck/0", "b");  // below: one call
  Set("users/u/deck/0", "b");  // same value again: no call
  ASSERT_TRUE(Await(Ref("users/u").UpdateChildren({{"gold", 2}, {"stage", 1}})).IsCompletedSuccessfully());
  Set("users", {{"u", {{"gold", 3}}}});  // above: one call
  // The five calls are the null at subscription, the first write of users/u, the changed deck
  // entry, the update of two paths counted once, and the write of the parent node.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[2]["deck"]["0"], "b");
  EXPECT_EQ(seen[3]["stage"], 1);
  // Writing users replaces everything below it, so the deck and the stage set earlier are gone
  // from the listener's value.
  EXPECT_EQ(seen[4], json({{"gold", 3}}));

  l.Remove();
  EXPECT_FALSE(l.IsActive());
  Set("users/u/gold", 4);
  EXPECT_EQ(seen.size(), 5u);
}

TEST_P(StoreCases, QueryListenerFollowsTheWindow) {
  Set("rank", {{"a", {{"rankPoint", 1000}}}, {"b", {{"rankPoint", 1100}}}});
  std::vector<std::vector<std::string>> seen;
  // The returned handle is dropped at once, yet a second call is expected below: letting go of the
  // handle does not end the subscription, only Remove does.
  Ref("rank").OrderByChild("rankPoint").LimitToLast(1).AddValueListener([&](const ValueEvent& e) {
    seen.push_back(Keys(e.snapshot));
  });
  Set("rank/a/rankPoint", 1200);  // a overtakes b
  Set("rank/b/playerName", "n");  // changes b, which is outside the window: no call
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::vector<std::string>{"b"});
  EXPECT_EQ(seen[1], std::vector<std::string>{"a"});
}

TEST_P(StoreCases, TransactionRetriesAfterCompetingWrite) {
  Set("rank/u/rankPoint", 5);
  // The hook runs between the transaction's read and its compare-and-set, and writes straight to
  // the store. With 5 stored, the first attempt finds 105 and the second finds 205, so both are
  // refused; the third is left alone and commits 205 + 1 = 206.
  db_->SetTransactionHook([](Store& store, const std::string& path, int attempt) {
    if (attempt > 2) return;
    json v;
    store.Get(path, v);
    store.Update({{path, v.get<int>() + 100}});
  });
  // Atomic because the transaction function runs on the database worker while the test thread
  // reads the count.
  std::atomic<int> calls = 0;
  auto r = Await(Ref("rank/u/rankPoint").RunTransaction([&](json& v) {
    ++calls;
    v = v.get<int>() + 1;
    return TransactionAction::Commit;
  }));
  ASSERT_TRUE(r.IsCompletedSuccessfully()) << r.Error();
  EXPECT_TRUE(r.Result().committed);
  EXPECT_EQ(r.Result().snapshot.Value(), 206);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Get("rank/u/rankPoint"), 206);
}

TEST_P(StoreCases, TransactionSeesMissingAsNullAndCanAbort) {
  auto made = Await(Ref("defenseLog/u/cnt").RunTransaction([](json& v) {
    EXPECT_TRUE(v.is_null());
    v = (v.is_number() ? v.get<int>() : 0) + 1;
    return TransactionAction::Commit;
  }));
  ASSERT_TRUE(made.IsCompletedSuccessfully());
  EXPECT_EQ(Get("defenseLog/u/cnt"), 1);
  // Aborting is a normal outcome, not an error: the call completes with committed false, and the
  // 99 put into v is thrown away.
  auto aborted = Await(Ref("defenseLog/u/cnt").RunTransaction([](json& v) {
    v = 99;
    return TransactionAction::Abort;
  }));
  ASSERT_TRUE(aborted.IsCompletedSuccessfully());
  EXPECT_FALSE(aborted.Result().committed);
  EXPECT_EQ(Get("defenseLog/u/cnt"), 1);
  // A function that throws faults the transaction instead of escaping the worker.
  auto thrown = Await(Ref("defenseLog/u/cnt").RunTransaction([](json& v) {
    // The stored value is the number 1, so asking for a string throws a JSON type error.
    v = v.get<std::string>();
    return TransactionAction::Commit;
  }));
  EXPECT_TRUE(thrown.IsFaulted());
  EXPECT_EQ(Get("defenseLog/u/cnt"), 1);
}

TEST_P(StoreCases, TransactionGivesUpAfter25Conflicts) {
  Set("c", 0);
  // Each attempt writes a different value, 1001 up to 1025. A constant would equal what the next
  // attempt had just read, and the compare-and-set would then succeed.
  db_->SetTransactionHook([](Store& store, const std::string& path, int attempt) {
    store.Update({{path, 1000 + attempt}});
  });
  std::atomic<int> calls = 0;
  auto r = Await(Ref("c").RunTransaction([&](json& v) {
    ++calls;
    v = -1;
    return TransactionAction::Commit;
  }));
  ASSERT_TRUE(r.IsFaulted());
  EXPECT_NE(r.Error().find("25"), std::string::npos) << r.Error();
  EXPECT_EQ(calls, 25);
  EXPECT_EQ(Get("c"), 1025);  // the competitor's last write stands; ours never landed
}

// A transaction function that holds the last handle on the database closes it from the worker.
TEST_P(StoreCases, LastHandleDroppedByAWorkerTaskClosesCleanly) {
  std::promise<void> dropped;
  std::shared_future<void> go = dropped.get_future().share();
  // Holds the worker inside the transaction until the promise is set. Without this the transaction
  // could finish while the test still owned a handle, and the worker would never be the last
  // owner.
  db_->SetTransactionHook([go](Store&, const std::string&, int) { go.wait(); });
  DatabaseReference ref = Ref("x");
  // The function keeps its own copy of ref, which is the handle that outlives the two dropped
  // below.
  auto r = ref.RunTransaction([ref](json& v) {
    v = 1;
    return TransactionAction::Commit;
  });
  db_.reset();
  ref = DatabaseReference();
  // Must come after both handles are dropped, as it lets the worker continue. Await then needs
  // only the result r, not the database.
  dropped.set_value();
  EXPECT_TRUE(Await(r).IsCompletedSuccessfully()) << r.Error();
}

TEST_P(StoreCases, RemovalAndEmptyValuesDeleteNodes) {
  Set("users/u", {{"gold", 1}, {"stage", 2}});
  Set("users/w", {{"gold", 1}});
  ASSERT_TRUE(Await(Ref("users/u/gold").RemoveValue()).IsCompletedSuccessfully());
  EXPECT_EQ(Get("users/u"), json({{"stage", 2}}));
  // A node exists only through its children, so deleting stage, the last one, removes users/u as
  // well.
  Set("users/u/stage", nullptr);  // the last child gone: the node is gone
  EXPECT_FALSE(Await(Ref("users/u").GetValue()).Result().Exists());
  Set("users/w", json::object());
  // Writing an empty object deletes users/w. As users/u is already gone, users has no children
  // left and the root itself reads as null.
  EXPECT_TRUE(Get("").is_null());
  // Writing below a leaf turns it into a node; removing below a leaf leaves the leaf.
  Set("x", 5);
  ASSERT_TRUE(Await(Ref("x/y").RemoveValue()).IsCompletedSuccessfully());
  EXPECT_EQ(Get("x"), 5);
  Set("x/y", 6);
  EXPECT_EQ(Get("x"), json({{"y", 6}}));
}

TEST_P(StoreCases, InvalidKeysAndDepthAreRefusedWithNothingWritten) {
  std::string deep;
  // Paths may be 32 levels deep. This one has 33, and so does the last bad case, where 31 levels
  // of path meet two levels inside the value; depth is counted over both together.
  for (int i = 0; i < 33; ++i) deep += "/d";
  std::string deep31;
  for (int i = 0; i < 31; ++i) deep31 += "/d";
  struct Case {
    std::string path;
    json value;
  };
  Case bad[] = {{"a.b", 1},
                {"a$", 1},
                {"a#", 1},
                {"a[0]", 1},
                {"a]", 1},
                {std::string("a\x01"), 1},
                {std::string("a\x7f"), 1},
                {std::string(769, 'k'), 1},
                {deep, 1},
                {"ok", {{"in.side", 1}}},
                {"ok", {{"x", {{"", 1}}}}},
                {deep31, {{"one", {{"two", 1}}}}}};
  for (const Case& c : bad) {
    int errors = Log::ErrorCount();
    auto r = Await(Ref(c.path).SetValue(c.value));
    EXPECT_TRUE(r.IsFaulted()) << c.path.substr(0, 40);
    EXPECT_FALSE(r.Error().empty());
    EXPECT_GT(Log::ErrorCount(), errors);
  }
  // Covers the cases under "ok" too: their path is valid and only a key inside the value is bad,
  // yet not even the parent may appear.
  EXPECT_TRUE(Get("").is_null());
  // The limits themselves are allowed.
  Set(std::string(768, 'k'), 1);
  // 31 levels plus one make exactly 32, just as the 768-byte key above is one byte shorter than
  // the refused one.
  Set(deep31 + "/e", 1);
  EXPECT_TRUE(Await(Ref("x").SetRawJson("{not json")).IsFaulted());
  // A query takes a limit from one end only, and a key bound must be a key, so the boolean below
  // is refused as well.
  EXPECT_TRUE(Await(Ref("x").OrderByChild("v").LimitToFirst(1).LimitToLast(1).GetValue()).IsFaulted());
  EXPECT_TRUE(Await(Ref("x").OrderByKey().StartAt(true).GetValue()).IsFaulted());
}

TEST_P(StoreCases, ArraysBecomeIndexedChildren) {
  ASSERT_TRUE(Await(Ref("users/u").SetRawJson(R"({"deck": ["d0", "d1", null, "d3"], "n": 1})"))
                  .IsCompletedSuccessfully());
  // The null at index 2 leaves a gap: no child "2" exists, and d3 keeps its index instead of
  // moving up.
  EXPECT_EQ(Get("users/u/deck"), json({{"0", "d0"}, {"1", "d1"}, {"3", "d3"}}));
  EXPECT_EQ(Get("users/u/deck/3"), "d3");
  // Twelve entries reach two-digit indexes, which plain text order would put wrongly, with "10"
  // ahead of "2".
  json twelve = json::array();
  for (int i = 0; i < 12; ++i) twelve.push_back(i);
  Set("a", twelve);
  auto snap = Await(Ref("a").GetValue()).Result();
  ASSERT_EQ(snap.ChildrenCount(), 12u);
  int i = 0;
  for (const DataSnapshot& c : snap.Children()) EXPECT_EQ(c.Key(), std::to_string(i++));
  EXPECT_EQ(snap.Child("11").GetRawJsonValue(), "11");
  // A child that does not exist gives an empty string, not the text "null".
  EXPECT_EQ(snap.Child("12").GetRawJsonValue(), "");
}

TEST_P(StoreCases, EveryOperationLogsItsOutcome) {
  std::mutex m;
  std::vector<std::string> lines;
  // The sink may be called from the database worker, hence the lock. It is taken out again before
  // the lines are searched without one.
  Log::SetSink([&](LogLevel, const std::string& line) {
    std::lock_guard lock(m);
    lines.push_back(line);
  });
  Set("users/xyz", {{"gold", 1}});
  // Uses Await directly because the fixture's Set asserts success, and this write is meant to be
  // refused.
  Await(Ref("users/a.b").SetValue(1));
  Await(Ref("users/xyz").GetValue());
  Log::SetSink(nullptr);
  auto has = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) != lines.end(); };
  EXPECT_TRUE(has("[Database] SetValue users/xyz IsCompleted"));
  EXPECT_TRUE(has("[Database] GetValue users/xyz IsCompleted"));
  bool faulted = false;
  for (auto& l : lines)
    faulted |= l.rfind("[Database] SetValue ", 0) == 0 && l.find("IsFaulted: ") != std::string::npos;
  EXPECT_TRUE(faulted);
}

// Text that is not UTF-8 would throw once serialised (on the worker, ending the process); every write
// path refuses it at the seam instead, with nothing written, and the database stays usable.
TEST_P(StoreCases, TextThatIsNotUtf8IsRefusedEverywhere) {
  const std::string bad = "caf\xc3";  // a lead byte without its continuation
  // The character '/' spelled with two bytes where one is enough, a form that UTF-8 forbids.
  const std::string overlong = "\xc0\xaf";
  struct Case {
    const char* what;
    std::function<Async<Unit>()> write;
  } cases[] = {
      {"SetValue text", [&] { return Ref("u/name").SetValue(bad); }},
      {"SetValue overlong", [&] { return Ref("u/name").SetValue(overlong); }},
      {"nested text",
       [&] {
         return Ref("u").SetValue(json{{"deck", {{"0", bad}}}});
       }},
      {"key in a value",
       [&] {
         return Ref("u").SetValue(json{{bad, 1}});
       }},
      {"key in a path", [&] { return Ref("u").Child(bad).SetValue(1); }},
      {"update",
       [&] {
         // The gold entry is valid on its own, so this also shows that one bad text stops the
         // whole update.
         return Ref("u").UpdateChildren({{"/gold", 5}, {"/name", bad}});
       }},
      {"transaction",
       [&] {
         auto t = Ref("u/name").RunTransaction([bad](json& v) {
           v = bad;
           return TransactionAction::Commit;
         });
         // Turns the transaction's result into an Async<Unit>, so that the table can treat every
         // kind of write alike. The callback holds a copy of the source, and completing that copy
         // completes the Async returned here.
         AsyncSource<Unit> done;
         t.Then([done](const Async<TransactionResult>& r) mutable {
           if (r.IsFaulted())
             done.SetError(r.Error());
           else
             done.SetResult({});
         });
         return done.GetAsync();
       }},
  };
  for (auto& c : cases) {
    auto r = Await(c.write());
    EXPECT_TRUE(r.IsFaulted()) << c.what;
    EXPECT_TRUE(Get("u").is_null()) << c.what << ": nothing written";
  }
  // Sequences of two, three and four bytes are accepted and come back unchanged, on the same
  // database that has just refused all the cases.
  Set("u/name", "caf\xc3\xa9 \xe6\x97\xa5\xf0\x9f\x99\x82");  // é, 日, an emoji
  EXPECT_EQ(Get("u/name"), "caf\xc3\xa9 \xe6\x97\xa5\xf0\x9f\x99\x82");
}

TEST(DbPath, Utf8Check) {
  // The valid rows include the edges: U+D7FF, just below the surrogates, and U+10FFFF, the last
  // code point. The invalid ones step over them with U+D800 and U+110000, and add overlong forms,
  // a lone continuation byte, a byte UTF-8 never uses and sequences cut short.
  struct Case {
    std::string text;
    bool valid;
  } cases[] = {{"", true},
               {"plain", true},
               {"\xc3\xa9", true},
               {"\xed\x9f\xbf", true},
               {"\xf4\x8f\xbf\xbf", true},
               {"\xc3", false},
               {"\x80", false},
               {"\xc0\x80", false},
               {"\xe0\x80\x80", false},
               {"\xed\xa0\x80", false},
               {"\xf4\x90\x80\x80", false},
               {"\xff", false},
               {"a\xe6\x97", false}};
  for (auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << Printable(c.text);
}

// Through the Store interface itself (the server's backends call it directly), a scalar at the root is
// refused the same way by both stores.
TEST_P(StoreCases, AScalarAtTheRootIsRefusedByEveryStore) {
  std::unique_ptr<Store> store;
  if (GetParam() == "memory") {
    store = std::make_unique<MemoryStore>();
  } else {
    std::string error;
    // A separate file, because the fixture's database holds store.db open and a second open of the
    // same file is refused.
    store = SqliteStore::Open(dir_.File("direct.db"), error);
    ASSERT_TRUE(store) << error;
  }
  ASSERT_TRUE(store->Update({{"a", 1}}).ok());
  EXPECT_FALSE(store->Update({{"", 5}}).ok());
  // Starts as true, so the check below proves that the store itself sets it to false when it
  // refuses.
  bool swapped = true;
  json root;
  // The current root is passed as the expected value, so the comparison would match and only the
  // scalar can be the reason for the refusal.
  ASSERT_TRUE(store->Get("", root).ok());
  EXPECT_FALSE(store->CompareAndSet("", root, "x", swapped).ok());
  EXPECT_FALSE(swapped);
  ASSERT_TRUE(store->Get("", root).ok());
  EXPECT_EQ(root, (json{{"a", 1}}));
}

}  // namespace
}  // namespace qv
