// Database figures that matter to play: the matchmaking window query over a large rank table, and
// rank-point transactions from many threads on one record.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/db/Database.h"
#include "platform/db/JsonOrder.h"
#include "platform/db/SqliteStore.h"
#include "platform/engine/Dispatcher.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

using nlohmann::json;
constexpr int kRankRecords = 100000;

// Polls with no time limit, running queued dispatcher work on the calling thread, and yields only
// when a drain returns 0. An operation that never completes keeps the caller here.
template <class T>
void AwaitOnMain(const Async<T>& a) {
  while (!a.IsCompleted()) {
    if (Dispatcher::Drain() == 0) std::this_thread::yield();
  }
}

struct RankFile {
  std::string dir, file;
  double populateSeconds = 0;

  RankFile() {
    Log::SetQuiet(true);
    // mkdtemp replaces the X characters in place, so the template has to be a writable string and
    // not a literal.
    std::string tmpl = (std::filesystem::temp_directory_path() / "qvbench-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data());
    file = dir + "/rank.db";
    auto db = OpenDatabase(file);
    // A fixed seed repeats the same points on each run with the same standard library, which keeps
    // runs comparable.
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> points(1000, 3000);
    std::map<std::string, json> records;
    for (int i = 0; i < kRankRecords; ++i) {
      std::string uid = "uid" + std::to_string(i);
      records[uid] = {{"playerID", uid},
                      {"playerName", "player" + std::to_string(i)},
                      {"rankPoint", points(rng)},
                      {"deckInfo", "0,3|1,3|2,3|3,3|4,3|5,3|"}};
    }
    // The clock starts once the map is built, so populateSeconds covers the update and the wait
    // for it, not the making of the records.
    auto start = std::chrono::steady_clock::now();
    // One multi-path update: one transaction, one sync, instead of one per record.
    AwaitOnMain(db->Reference("rank").UpdateChildren(records));
    populateSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  ~RankFile() {
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// Filled on the first call and then shared by the benchmarks in this process. Each of them calls
// it before its timed loop, so the populating is not measured as query time.
RankFile& Rank() {
  static RankFile f;
  return f;
}

// A centre of 1500 asks for rank points from 1490 to 1510, and limitToLast then caps how many
// records come back.
QuerySpec WindowSpec(int centre, size_t limitToLast) {
  QuerySpec spec;
  spec.order = QuerySpec::Order::Child;
  spec.childPath = "rankPoint";
  spec.startAt = centre - 10;
  spec.endAt = centre + 10;
  spec.limitToLast = limitToLast;
  return spec;
}

// The store alone: index seek plus reading the chosen records.
void BM_MatchWindowQuery_Store(benchmark::State& state) {
  RankFile& f = Rank();
  std::string error;
  auto store = SqliteStore::Open(f.file, error);
  if (!store) return state.SkipWithError(error.c_str());
  // The three window benchmarks use this same seed and range, so they walk through the same
  // sequence of centres and their times can be compared.
  std::mt19937 rng(7);
  // The populated points run from 1000 to 3000. Centres from 1010 to 2990 keep the window of 10
  // either side inside that range, so no query hangs over an edge.
  std::uniform_int_distribution<int> centre(1010, 2990);
  size_t found = 0;
  for (auto _ : state) {
    StoreChildren out;
    store->Query("rank", WindowSpec(centre(rng), state.range(0)), out);
    found += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["records"] = kRankRecords;
  state.counters["found_per_query"] = static_cast<double>(found) / state.iterations();
  state.counters["populate_s"] = f.populateSeconds;
}
BENCHMARK(BM_MatchWindowQuery_Store)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The floor for the same rows: one hand-written statement straight on the file (index seek for the
// window, then every row of the chosen records), stepping the rows without building any JSON.
void BM_MatchWindowQuery_RawSqlite(benchmark::State& state) {
  RankFile& f = Rank();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(f.file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return state.SkipWithError("cannot open the file");
  // The inner select cuts the 10 characters of "/rankPoint" off each path, so
  // "rank/uid5/rankPoint" becomes "rank/uid5". The join then takes that record's rows as a range:
  // '0' is the character right after '/', so the range holds all that starts with "rank/uid5/" and
  // leaves out "rank/uid50/...". Both window bounds are inclusive, which makes 21 point values;
  // with 100,000 records over 2,001 values that is roughly 1,050 candidates, so the limit decides
  // how many are read.
  const char* sql =
      "SELECT n.path, n.raw FROM (SELECT substr(path, 1, length(path) - 10) AS rec FROM node "
      "WHERE gparent = 'rank' AND name = 'rankPoint' AND vsort >= ?1 AND vsort <= ?2 "
      "ORDER BY vsort DESC, pksort DESC LIMIT ?3) AS w JOIN node AS n "
      "ON n.path >= w.rec || '/' AND n.path < w.rec || '0' WHERE n.raw IS NOT NULL";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return state.SkipWithError("cannot prepare");
  }
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> centre(1010, 2990);
  size_t bytes = 0, rows = 0;
  for (auto _ : state) {
    int c = centre(rng);
    // The bounds must go through the same ordering encoding as the vsort column, because SQLite
    // compares them as plain bytes.
    std::string lo = EncodeValueOrder(c - 10), hi = EncodeValueOrder(c + 10);
    sqlite3_bind_blob(st, 1, lo.data(), static_cast<int>(lo.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, hi.data(), static_cast<int>(hi.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 3, state.range(0));
    while (sqlite3_step(st) == SQLITE_ROW) {
      bytes += sqlite3_column_bytes(st, 0) + sqlite3_column_bytes(st, 1);
      ++rows;
    }
    // A statement has to be reset before new values can be bound, so the next pass depends on
    // this.
    sqlite3_reset(st);
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["rows_per_query"] = static_cast<double>(rows) / state.iterations();
  // The statement goes first: sqlite3_close refuses to close a connection that still has
  // unfinalized statements.
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_MatchWindowQuery_RawSqlite)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The whole road the game takes: query built on a reference, worker thread, result on the main thread.
void BM_MatchWindowQuery_Api(benchmark::State& state) {
  auto db = OpenDatabase(Rank().file);
  if (!db->IsOpen()) return state.SkipWithError(db->OpenError().c_str());
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> centre(1010, 2990);
  DatabaseReference rank = db->Reference("rank");
  for (auto _ : state) {
    int c = centre(rng);
    auto r =
        rank.OrderByChild("rankPoint").StartAt(c - 10).EndAt(c + 10).LimitToLast(state.range(0)).GetValue();
    // The wait is part of the measured time, so the figure includes the hand-over between threads
    // as well as the query.
    AwaitOnMain(r);
    if (r.IsFaulted()) return state.SkipWithError(r.Error().c_str());
    benchmark::DoNotOptimize(r.Result().ChildrenCount());
  }
}
BENCHMARK(BM_MatchWindowQuery_Api)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 8 threads x 1,000 increments of one rank record; the sum must come out exact.
void BM_RankPointTransactions_8Threads(benchmark::State& state) {
  constexpr int kThreads = 8, kEach = 1000;
  auto db = OpenDatabase(Rank().file);
  if (!db->IsOpen()) return state.SkipWithError(db->OpenError().c_str());
  // A successful run leaves this record at 8000 in the shared file, above the highest window bound
  // of 3000, so later window queries no longer match it.
  DatabaseReference target = db->Reference("rank/uid0/rankPoint");
  for (auto _ : state) {
    // Resetting the record to 0 is kept out of the timing, and so is reading the sum back below.
    state.PauseTiming();
    AwaitOnMain(target.SetValue(0));
    state.ResumeTiming();
    // Sized before the threads start and not resized after. Each thread appends only to its own
    // inner list, so no lock is needed.
    std::vector<std::vector<Async<TransactionResult>>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        for (int i = 0; i < kEach; ++i)
          results[t].push_back(target.RunTransaction([](json& v) {
            // A value that is not a number counts as 0, so the first increment gives 1 and a
            // stored 7 becomes 8.
            v = (v.is_number() ? v.get<int>() : 0) + 1;
            return TransactionAction::Commit;
          }));
      });
    // Joining first means no thread is still appending when the lists are read. The transactions
    // themselves may still be pending, which is why each result is awaited afterwards.
    for (auto& th : threads) th.join();
    for (auto& list : results)
      for (auto& r : list) AwaitOnMain(r);
    state.PauseTiming();
    auto sum = target.GetValue();
    AwaitOnMain(sum);
    if (sum.Result().Value() != kThreads * kEach) {
      state.SkipWithError(("sum is " + sum.Result().GetRawJsonValue() + ", not 8000").c_str());
      return;
    }
    state.ResumeTiming();
  }
  // 8,000 transactions per iteration, divided by elapsed time because of kIsRate.
  state.counters["tx_per_s"] = benchmark::Counter(static_cast<double>(kThreads * kEach) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}
// Real time is used because the work is spread over other threads, whose CPU time the benchmark
// thread's own clock would miss.
BENCHMARK(BM_RankPointTransactions_8Threads)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

}  // namespace
}  // namespace qv
