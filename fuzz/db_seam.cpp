// The database seam's checks: path and key checks, value normalisation (keys, text, depth), and the
// readers of records other players write. The first byte picks the check; the rest is its input.
//
// Invariants: nothing throws or crashes; a key the checks accept is UTF-8 without separators; a value
// that normalises can be written as JSON text (no UTF-8 throw later, on the store's worker) and stays
// within the depth limit; a record the peer checks accept has bounded fields.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/PeerRecords.h"
#include "data/RecordJson.h"
#include "platform/db/DbPath.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

// A JSON value built from raw bytes, so that text and keys need not be UTF-8 (the JSON parser would
// refuse those before the seam sees them).
nlohmann::json Build(std::string_view& in, int depth) {
  if (in.empty()) return nullptr;
  const unsigned char op = in.front();
  in.remove_prefix(1);
  auto take = [&](size_t n) {
    n = std::min(n, in.size());
    std::string s(in.substr(0, n));
    in.remove_prefix(n);
    return s;
  };
  switch (op % 8) {
    case 0:
      return nullptr;
    case 1:
      return op > 128;
    case 2:
      return static_cast<std::int64_t>(static_cast<std::int8_t>(op)) * 123456789;
    case 3:
      return static_cast<double>(op) / 7.0;
    case 4:
      return take(op % 24);
    case 5:
    case 6: {
      if (depth > 40) return take(3);
      nlohmann::json obj = op % 8 == 5 ? nlohmann::json::object() : nlohmann::json::array();
      const int n = op % 5;
      for (int i = 0; i < n && !in.empty(); ++i) {
        if (obj.is_object())
          obj[take(op % 6 + 1)] = Build(in, depth + 1);
        else
          obj.push_back(Build(in, depth + 1));
      }
      return obj;
    }
    default:
      return std::numeric_limits<double>::infinity();
  }
}

size_t Depth(const nlohmann::json& v) {
  size_t d = 0;
  if (v.is_object() || v.is_array())
    for (const auto& c : v) d = std::max(d, 1 + Depth(c));
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned mode = data[0] % 4;
  std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
  using namespace qv;
  switch (mode) {
    case 0: {  // a path
      std::vector<std::string> segs;
      std::string error;
      if (SplitPath(in, segs, error)) {
        Require(segs.size() <= kMaxDepth);
        for (const auto& s : segs) {
          Require(CheckKey(s).empty() && IsValidUtf8(s) && s.find('/') == std::string::npos);
          Require(s.size() <= kMaxKeyBytes);
        }
        std::string e2;
        const std::string canon = CanonicalPath(in, e2);
        Require(e2.empty() && PathDepth(canon) == segs.size());
      }
      (void)Printable(in);
      break;
    }
    case 1: {  // a value written below a path of some depth
      // Paths are at most kMaxDepth deep, so a value is written at depth 0..kMaxDepth.
      const size_t base = in.empty() ? 0 : static_cast<unsigned char>(in.front()) % (kMaxDepth + 1);
      nlohmann::json v = Build(in, 0);
      nlohmann::json out;
      std::string error;
      if (NormaliseValue(v, base, out, error)) {
        Require(base + Depth(out) <= kMaxDepth);
        (void)out.dump();  // throws (and so aborts) on text that is not UTF-8
      } else {
        Require(!error.empty());
      }
      break;
    }
    case 2: {  // a published rank record or a defence log from another player, as JSON text
      nlohmann::json node = nlohmann::json::parse(in, nullptr, false);
      if (node.is_discarded()) break;
      MatchEntry e;
      if (CheckPublishedRecord("peer", node, 48, e).empty()) {
        Require(e.playerID == "peer" && e.playerName.size() <= kMaxPlayerNameBytes);
        Require(e.rankPoint >= 1000 && e.deckInfo.size() <= kMaxDeckTextBytes);
      }
      ReMatchEntry log;
      if (CheckDefenseLog(node, "me", 48, log).empty())
        Require(log.playerID != "me" && log.rankPointChanged >= -32 && log.rankPointChanged <= 32);
      std::vector<std::string> problems;
      (void)ReadPlayerInfo(node, problems);
      std::string problem;
      (void)ReadMail(node, problem);
      break;
    }
    default: {  // text checks
      const bool valid = IsValidUtf8(in);
      nlohmann::json s = std::string(in);
      bool dumps = true;
      try {
        (void)s.dump();
      } catch (const nlohmann::json::exception&) {
        dumps = false;
      }
      // Whatever the seam accepts the JSON writer must accept.
      if (valid) Require(dumps);
      (void)CheckPlayerName(in);
      break;
    }
  }
  return 0;
}
