// quorvane-load: signed-in clients against a quorvane-server. See Usage().
//
// Each client publishes a rank record, then runs ranked battles against the others' records: it records
// the battle, changes the defender's rank points by a conditional write (retried on 412, up to 25
// attempts, as the game's transactions are), appends a defence-log entry, and every few battles runs
// the matchmaking query. At the end every record's rank points must equal its start plus exactly the
// changes that were acknowledged, and every acknowledged log entry must be there.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/MatchEntry.h"
#include "data/RecordJson.h"
#include "platform/db/EventStream.h"
#include "platform/db/RemoteStore.h"
#include "platform/db/ValueTag.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Six "index,level|" items: heroes 0 to 5, each at level 3. Every rank record and log entry
// written here carries this same text.
const char* kDeck = "0,3|1,3|2,3|3,3|4,3|5,3|";
// Rank points a client's record begins with. The final check adds the acknowledged changes to it,
// and the queries made between battles centre on it.
constexpr int kStart = 2000;

const char* Usage() {
  return "usage: quorvane-load --server URL [--clients N] [--transactions M] [--queries-every K]\n"
         "       quorvane-load --server URL --admin-token T --publish R [--queries Q]\n"
         "       quorvane-load --server URL --listeners N\n"
         "  --clients N        concurrent signed-in clients (default 8)\n"
         "  --transactions M   rank-point transactions per client (default 100)\n"
         "  --publish R        seed R published rank records (as operator), then time Q matchmaking\n"
         "                     queries (default 2000)\n"
         "  --listeners N      hold N listener streams open and report the server's memory\n";
}

// Samples in microseconds, added by all client threads at once, so both methods take the lock. The
// main thread reads us directly, which is allowed only once the threads are joined.
struct Latencies {
  std::mutex m;
  std::vector<double> us;
  void Add(Clock::time_point from) {
    // The time is taken before the lock, so waiting for another thread's Add does not lengthen the
    // sample.
    double v = std::chrono::duration<double, std::micro>(Clock::now() - from).count();
    std::lock_guard lock(m);
    us.push_back(v);
  }
  std::string Summary() {
    std::lock_guard lock(m);
    if (us.empty()) return "none";
    std::sort(us.begin(), us.end());
    // The rank is q times the sample count, rounded down: of 8 samples p50 reads us[4] and p99
    // (7.92) reads us[7]. The clamp keeps a q of 1 inside the vector, and the empty case has
    // already returned.
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
    char buf[160];
    std::snprintf(buf, sizeof buf, "%zu, p50 %.2f ms, p99 %.2f ms, max %.2f ms", us.size(), at(0.5) / 1000,
                  at(0.99) / 1000, us.back() / 1000);
    return buf;
  }
};

int Fail(const std::string& why) {
  std::cerr << "quorvane-load: " << why << "\n";
  return 1;
}

// Gives a null value when there is no reply or a status other than 200, and a discarded value when
// the body is not JSON, since parsing is told not to throw. Neither is an object, which is what
// is_object() tells apart.
json Health(const std::string& url) {
  httplib::Client c(url);
  auto r = c.Get("/v1/health");
  return r && r->status == 200 ? json::parse(r->body, nullptr, false) : json();
}

// The matchmaking query: records by rankPoint within 10 points of centre, at most 10 of them. A
// centre of 2000 asks for 1990 to 2010.
qv::QuerySpec Window(int centre) {
  qv::QuerySpec q;
  q.order = qv::QuerySpec::Order::Child;
  q.childPath = "rankPoint";
  q.startAt = centre - 10;
  q.endAt = centre + 10;
  q.limitToLast = 10;
  return q;
}

// Seeds the records, then times the queries one after another on this thread; the first error ends
// the run. The generator has a fixed seed, so runs of one build with the same counts write the
// same points and ask for the same centres.
int Publish(const std::string& url, const std::string& adminToken, int records, int queries) {
  qv::RemoteStore op(url, adminToken);
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> points(1000, 3000);
  auto t0 = Clock::now();
  // Records go out in batches of up to 2000: 5000 records make batches of 2000, 2000 and 1000.
  for (int at = 0; at < records; at += 2000) {
    std::vector<qv::StoreWrite> batch;
    for (int i = at; i < std::min(records, at + 2000); ++i) {
      // The id comes from the index alone, so a second run writes to the same paths instead of
      // adding more records.
      std::string uid = "pub" + std::to_string(i);
      batch.push_back({"rank/" + uid, json{{"playerID", uid},
                                           {"playerName", "player" + std::to_string(i)},
                                           {"rankPoint", points(rng)},
                                           {"deckInfo", kDeck}}});
    }
    if (auto st = op.Update(batch); !st.ok()) return Fail(st.error);
  }
  std::cout << "published " << records << " rank records in "
            << std::chrono::duration<double>(Clock::now() - t0).count() << " s\n";
  qv::RemoteStore reader(url, adminToken);
  Latencies lat;
  // These bounds keep the whole window, centre plus or minus 10, inside the 1000 to 3000 that the
  // points are drawn from.
  std::uniform_int_distribution<int> centre(1010, 2990);
  size_t found = 0;
  for (int i = 0; i < queries; ++i) {
    qv::StoreChildren out;
    auto t = Clock::now();
    if (auto st = reader.Query("rank", Window(centre(rng)), out); !st.ok()) return Fail(st.error);
    lat.Add(t);
    found += out.size();
  }
  // found / queries is the mean size of an answer. The option parser refuses a query count below
  // 1, so the division is defined.
  std::cout << "matchmaking queries over HTTP: " << lat.Summary() << " ("
            << static_cast<double>(found) / queries << " records each)\n";
  return 0;
}

// Signs in one device and opens all n streams with its token, then compares the server's resident
// memory with the figure read before the sign-in.
int Listeners(const std::string& url, int n) {
  json before = Health(url);
  if (!before.is_object()) return Fail("cannot reach " + url);
  auto me = qv::SignInDevice(url, "load-listener-" + qv::RandomHex(6), qv::RandomHex(32));
  if (!me.ok) return Fail(me.error);
  std::vector<std::unique_ptr<qv::EventStream>> streams;
  std::atomic<int> first = 0;
  // Stream i listens on path s(i % 50), so many streams share a path: with 120 streams, s0 to s19
  // have three listeners each and the other thirty have two.
  for (int i = 0; i < n; ++i)
    streams.push_back(std::make_unique<qv::EventStream>(url, me.token,
                                                        "users/" + me.uid + "/s" + std::to_string(i % 50),
                                                        [&](const qv::StreamEvent&) { ++first; }));
  // Waits up to 60 seconds, and leaves early once the server reports at least n streams and at
  // least n events have come in. first counts events over all streams together.
  auto deadline = Clock::now() + std::chrono::seconds(60);
  json h;
  while (Clock::now() < deadline) {
    h = Health(url);
    if (h.is_object() && h.value("streams", 0) >= n && first >= n) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The cost per stream is the growth in resident memory divided by n: 8000 KB more with 1000
  // streams prints 8 KB. The factor 1.0 keeps the fraction.
  std::cout << "server memory: " << before.value("residentKB", 0) << " KB with " << before.value("streams", 0)
            << " streams, " << h.value("residentKB", 0) << " KB with " << h.value("streams", 0)
            << " streams ("
            << (h.value("residentKB", 0) - before.value("residentKB", 0)) * 1.0 / std::max(1, n)
            << " KB per stream)\n";
  return h.value("streams", 0) >= n ? 0 : Fail("not every stream opened");
}

}  // namespace

int main(int argc, char** argv) {
  std::string url, adminToken;
  int clients = 8, transactions = 100, queriesEvery = 5, publish = 0, queries = 2000, listeners = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the value, so the loop does not take the value for an option next time round.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "quorvane-load: " << a << " needs a value\n" << Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    // The whole text must be a number: "12x" leaves end at the x and is refused. Empty text needs
    // its own test, because there end already points at the terminator. A value too big for long
    // is clamped by strtol and then fails the range check.
    auto number = [&](int lo, int hi) {
      std::string v = next();
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || n < lo || n > hi) {
        std::cerr << "quorvane-load: " << a << " takes a number from " << lo << " to " << hi << "\n";
        std::exit(2);
      }
      return static_cast<int>(n);
    };
    if (a == "--server")
      url = next();
    else if (a == "--admin-token")
      adminToken = next();
    else if (a == "--clients")
      clients = number(2, 2000);
    else if (a == "--transactions")
      transactions = number(1, 1000000);
    else if (a == "--queries-every")
      queriesEvery = number(1, 1000000);
    else if (a == "--publish")
      publish = number(1, 10000000);
    else if (a == "--queries")
      queries = number(1, 10000000);
    else if (a == "--listeners")
      listeners = number(1, 100000);
    else if (a == "--help" || a == "-h") {
      std::cout << Usage();
      return 0;
    } else {
      std::cerr << "quorvane-load: unknown option " << a << "\n" << Usage();
      return 2;
    }
  }
  if (url.empty()) {
    std::cerr << "quorvane-load: --server URL is required\n" << Usage();
    return 2;
  }
  // Zero means the option was not given, as the parser accepts no 0 for --publish or --listeners.
  // If both are given, --publish wins.
  if (publish) {
    if (adminToken.empty()) return Fail("--publish writes as operator: give --admin-token");
    return Publish(url, adminToken, publish, queries);
  }
  if (listeners) return Listeners(url, listeners);

  // Sign in and publish one rank record per client.
  const std::string run = qv::RandomHex(4);
  struct Client {
    std::string uid, token;
  };
  std::vector<Client> cs(clients);
  for (int i = 0; i < clients; ++i) {
    // The random run part keeps these device ids apart from those of other runs, so each run
    // starts with records of its own.
    auto r = qv::SignInDevice(url, "load-" + run + "-" + std::to_string(i), qv::RandomHex(32));
    if (!r.ok) return Fail(r.error);
    cs[i] = {r.uid, r.token};
    qv::RemoteStore s(url, r.token);
    json rec{{"playerID", r.uid},
             {"playerName", "load" + std::to_string(i)},
             {"rankPoint", kStart},
             {"deckInfo", kDeck}};
    if (auto st = s.Update({{"rank/" + r.uid, rec}}); !st.ok()) return Fail(st.error);
  }
  // Both are indexed by the defender, not by the client that fights. Several threads may hit the
  // same defender at once, hence the atomics.
  std::vector<std::atomic<long>> applied(clients);
  std::vector<std::atomic<int>> logs(clients);
  for (auto& a : applied) a = 0;
  for (auto& l : logs) l = 0;
  std::atomic<int> failed = 0, conflicts = 0;
  Latencies txLat, queryLat, pushLat;
  std::vector<std::thread> threads;
  auto t0 = Clock::now();
  for (int i = 0; i < clients; ++i)
    threads.emplace_back([&, i] {
      qv::RemoteStore s(url, cs[i].token);
      // Each client has its own fixed seed, so its draws do not depend on how the threads
      // interleave.
      std::mt19937 rng(1000 + i);
      std::uniform_int_distribution<int> other(0, clients - 2), delta(-32, 32);
      for (int n = 0; n < transactions; ++n) {
        // Picks any client but itself: with 4 clients, client 1 draws 0, 1 or 2, and the step past
        // its own index turns these into 0, 2 or 3. This needs at least 2 clients, which the
        // option's lower bound ensures.
        int j = other(rng);
        if (j >= i) ++j;
        const std::string& op = cs[j].uid;
        auto t = Clock::now();
        if (!s.Update({{"battles/" + cs[i].uid + "/" + op, json{{"start", true}}}}).ok()) {
          ++failed;
          continue;
        }
        const std::string path = "rank/" + op + "/rankPoint";
        int d = delta(rng);
        bool done = false;
        // Each attempt reads the value afresh and writes only if it is still the one read. A lost
        // race goes round again; an error leaves the loop at once. Either way, without a swap the
        // transaction counts as failed.
        for (int attempt = 0; attempt < 25 && !done; ++attempt) {
          json cur;
          if (!s.Get(path, cur).ok() || !cur.is_number_integer()) break;
          int now = cur.get<int>();
          // A loss that would take the record below 1000 becomes a gain of the same size: at 1010
          // with d = -20 the change is +20, giving 1030. It depends on now, so it is worked out
          // again on each attempt.
          int change = now + d < 1000 ? std::abs(d) : d;
          bool swapped = false;
          if (!s.CompareAndSet(path, cur, now + change, swapped).ok()) break;
          if (swapped) {
            // Added only after the server confirmed the swap, and as change rather than d, so that
            // the final sum can be compared exactly.
            applied[j] += change;
            done = true;
          } else {
            ++conflicts;
          }
        }
        if (!done) {
          ++failed;
          continue;
        }
        txLat.Add(t);
        auto p = Clock::now();
        json entry = qv::ToJson(qv::ReMatchEntry(d < 0, cs[i].uid, "load", d, kStart, kDeck));
        // A random key gives each push its own entry; a repeated key would replace an entry and
        // leave the count short.
        std::string key = "L" + qv::RandomHex(9);
        if (s.Update({{"defenseLog/" + op + "/logs/" + key, entry}}).ok()) {
          ++logs[j];
          pushLat.Add(p);
        }
        // Runs at n = 0 and then at each multiple: 100 transactions with the default 5 give up to
        // 20 queries. A failed transaction has already gone on to the next n and skips its query.
        if (n % queriesEvery == 0) {
          qv::StoreChildren out;
          auto q = Clock::now();
          if (s.Query("rank", Window(kStart), out).ok()) queryLat.Add(q);
        }
      }
    });
  // The totals and sample vectors are complete, and may be read without the lock, only after this.
  for (auto& t : threads) t.join();
  double seconds = std::chrono::duration<double>(Clock::now() - t0).count();

  // Every sum exact.
  int wrong = 0;
  for (int j = 0; j < clients; ++j) {
    qv::RemoteStore s(url, cs[j].token);
    json rp, log;
    s.Get("rank/" + cs[j].uid + "/rankPoint", rp);
    s.Get("defenseLog/" + cs[j].uid + "/logs", log);
    long want = kStart + applied[j].load();
    // A defender that received no entries may have no log node at all; that counts as 0 entries.
    size_t entries = log.is_object() ? log.size() : 0;
    if (!rp.is_number_integer() || rp.get<long>() != want || entries != static_cast<size_t>(logs[j].load())) {
      ++wrong;
      std::cerr << "record " << cs[j].uid << ": rank points " << rp.dump() << ", expected " << want << "; "
                << entries << " log entries, expected " << logs[j].load() << "\n";
    }
  }
  // txLat holds one sample per committed transaction, so its size is the commit count. The write
  // rate counts two writes per commit, the battle start and the swap, plus the log pushes: 1000
  // commits with 1000 pushes make 3000 writes. Lost swaps are not in it.
  long committed = static_cast<long>(txLat.us.size());
  std::cout << "clients " << clients << ", transactions " << committed << " committed, " << failed.load()
            << " failed, " << conflicts.load() << " conflicts retried, in " << seconds << " s\n"
            << "throughput: " << committed / seconds << " rank-point transactions/s ("
            << (committed * 2 + static_cast<long>(pushLat.us.size())) / seconds << " writes/s)\n"
            << "transaction (battle start + conditional write): " << txLat.Summary() << "\n"
            << "defence-log push: " << pushLat.Summary() << "\n"
            << "matchmaking query: " << queryLat.Summary() << "\n"
            << (wrong ? "SUMS WRONG on " + std::to_string(wrong) + " records"
                      : std::string("every sum exact"))
            << "\n";
  // A failed transaction gives exit code 1 even if the sums are exact; retried conflicts alone do
  // not.
  return wrong || failed ? 1 : 0;
}
