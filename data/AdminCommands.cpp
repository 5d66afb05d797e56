/*
 * Carries out one operator command on a player store and turns the outcome into an exit code.
 * RunAdminCommand picks a handler by the first argument, and each handler checks its arguments
 * before it touches the database. Handlers go through Read and Write, which block by pumping the
 * database and the dispatcher on the calling thread and explain a failure on err. Stored text
 * shown by the show and top commands passes through TerminalSafe, directly or by way of ShowValue.
 * TakeStoreOption has to run beforehand, because the dispatch expects the command name at index 0.
 */
#include "data/AdminCommands.h"

#include <ostream>

#include "data/EmbeddedStore.h"
#include "data/Mail.h"
#include "data/RecordJson.h"
#include "data/StorePaths.h"
#include "heroes/GameEnums.h"
#include "platform/db/DbPath.h"
#include "platform/engine/Dispatcher.h"

namespace qv {

// The default and the maximum for N are written out here as text; Top holds the real values, so
// change both together.
std::string AdminUsage() {
  return "usage: quorvane-admin [--store FILE] COMMAND ...\n"
         "\n"
         "  status on|off                     open the service or close it for maintenance\n"
         "  version VERSION | version --current\n"
         "                                    the application version allowed to play\n"
         "  mail UID TYPE TITLE TEXT [MOONSTONES]\n"
         "                                    send a mail; TYPE is Notice, Letter, Gift, Reward or 0-3;\n"
         "                                    MOONSTONES (default 0) is attached\n"
         "  show UID                          print a player's record, rank record and counters\n"
         "  top [N]                           list the N (default 10, at most 100) best players\n"
         "\n"
         "FILE defaults to the player's data folder store (" +
         DefaultStorePath() + ").\nThe game must not be running on the same store.\n";
}

// Only the first argument is looked at; a store option placed after the command stays in args as
// an ordinary argument. On an error `store` keeps its old value, though args may already be
// shortened.
int TakeStoreOption(std::vector<std::string>& args, std::string& store, std::ostream& err) {
  if (args.empty() || (args[0] != "--store" && args[0].rfind("--store=", 0) != 0)) return 0;
  std::string value;
  if (args[0] == "--store") {
    if (args.size() < 2) {
      err << "quorvane-admin: --store needs a file\n\n" << AdminUsage();
      return 2;
    }
    value = args[1];
    args.erase(args.begin(), args.begin() + 2);
  } else {
    // Skips the 8 characters of "--store=", so "--store=a.db" yields "a.db".
    value = args[0].substr(8);
    args.erase(args.begin());
  }
  if (value.empty() || value == "memory") {
    err << "quorvane-admin: --store needs a store file; \"" << value
        << "\" would be a throw-away store and nothing would be kept\n";
    return 2;
  }
  store = value;
  return 0;
}

// Walks the text one character at a time, copying what can be shown and escaping the rest byte by
// byte: an ESC byte becomes the four characters \x1b. A backslash already in the text is copied
// unchanged, so the result cannot be reliably turned back into the original.
std::string TerminalSafe(std::string_view text, size_t maxBytes) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  auto escape = [&](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  size_t i = 0;
  while (i < text.size()) {
    // The limit counts output bytes and is tested before each character, so the last one may
    // overshoot it: at 63 of 64 bytes a four-byte escape still fits in, giving 67 before the dots.
    // Text that ends just at the limit gets no dots.
    if (out.size() >= maxBytes) return out + "...";
    const unsigned char c = text[i];
    if (c < 0x20 || c == 0x7f) {
      escape(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The lead byte tells how long the sequence claims to be. A stray continuation byte (0x80 to
    // 0xbf) gets 1 and is escaped below.
    const size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
    // substr stops at the end of the text, so a sequence cut short shows up as seq being smaller
    // than n.
    std::string_view seq = text.substr(i, n);
    // C1 controls (U+0080..U+009F) act as escape sequences on some terminals.
    const bool c1 = n == 2 && c == 0xc2 && seq.size() == 2 && static_cast<unsigned char>(seq[1]) < 0xa0;
    // Only one byte is escaped and skipped, then decoding starts afresh at the next. U+0085,
    // stored as c2 85, therefore comes out as \xc2\x85, and a valid character after a broken byte
    // is kept.
    if (n == 1 || seq.size() < n || !IsValidUtf8(seq) || c1) {
      escape(c);
      ++i;
      continue;
    }
    out.append(seq);
    i += n;
  }
  return out;
}

namespace {
// Appends to one shared string while recursing. skipKey is not handed down to the nested call, so
// a member of the same name deeper in the value is still printed.
void Show(const nlohmann::json& v, size_t depth, size_t maxDepth, std::string& out,
          std::string_view skipKey = {}) {
  const std::string pad(2 * depth, ' ');
  if (v.is_object() || v.is_array()) {
    if (v.empty()) {
      out += v.is_object() ? "{}" : "[]";
      return;
    }
    // Tested before going into the children, which bounds the recursion however deep the value is.
    // With maxDepth 0 a plain number prints as usual and a non-empty object prints as {...}.
    if (depth >= maxDepth) {
      out += v.is_object() ? "{...}" : "[...]";
      return;
    }
    out += v.is_object() ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
      if (v.is_object() && !skipKey.empty() && it.key() == skipKey) continue;
      out += pad + "  ";
      if (v.is_object()) out += "\"" + TerminalSafe(it.key()) + "\": ";
      Show(it.value(), depth + 1, maxDepth, out);
      out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += pad + (v.is_object() ? "}" : "]");
    return;
  }
  if (v.is_string()) {
    // get_ref avoids copying the string; the default cap of TerminalSafe shortens values over 200
    // bytes.
    out += "\"" + TerminalSafe(v.get_ref<const std::string&>()) + "\"";
    return;
  }
  out += v.dump();  // numbers, booleans, null: no nesting, nothing to escape
}
}  // namespace

std::string ShowValue(const nlohmann::json& v, size_t maxDepth, std::string_view skipKey) {
  std::string out;
  Show(v, 0, maxDepth, out, skipKey);
  return out;
}

// Waiting comes first so that results queued by the finished work are delivered by the drain that
// follows. Work started by those callbacks needs another call, which is why AwaitOnThisThread
// loops.
void PumpDatabase(Database& db) {
  db.WaitIdle();
  Dispatcher::Drain();
}

namespace {

// Returns the usage exit code so that a handler can explain and leave in one statement.
int Usage(std::ostream& err, const std::string& why) {
  err << "quorvane-admin: " << why << "\n\n" << AdminUsage();
  return 2;
}

bool Write(Database& db, const Async<Unit>& op, std::ostream& err, const std::string& what) {
  if (AwaitOnThisThread(db, op).IsFaulted()) {
    err << "quorvane-admin: " << what << " failed: " << op.Error() << "\n";
    return false;
  }
  return true;
}

// An empty optional means the read failed and was reported. A node that does not exist is still a
// successful read, so callers check Exists() separately.
std::optional<DataSnapshot> Read(Database& db, const Query& q, std::ostream& err) {
  auto op = q.GetValue();
  if (AwaitOnThisThread(db, op).IsFaulted()) {
    err << "quorvane-admin: reading " << q.Path() << " failed: " << op.Error() << "\n";
    return std::nullopt;
  }
  return op.Result();
}

// Accepts digits only, so a sign, a space or an empty text fails, and `out` is written only on
// success.
bool ParseCount(const std::string& s, std::int32_t& out) {
  std::int32_t v = 0;
  if (s.empty() || s.find(' ') != std::string::npos) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  // 2147483648 fits a long long and is refused by the range test; a number too long even for that
  // makes stoll throw, which is refused as well.
  try {
    long long n = std::stoll(s);
    if (n > INT32_MAX) return false;
    v = static_cast<std::int32_t>(n);
  } catch (...) {
    return false;
  }
  out = v;
  return true;
}

// Names are tried before numbers. An empty result means neither reading worked, and SendMail
// reports it as a usage error.
std::optional<MailType> ParseMailType(const std::string& s) {
  if (auto t = ParseEnum<MailType>(s)) return t;
  std::int32_t n = 0;
  if (ParseCount(s, n)) return EnumFromValue<MailType>(n);
  return std::nullopt;
}

int Status(Database& db, const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return Usage(err, "status takes on or off");
  if (!Write(db, db.Root().Child("admin/serverStatus").SetValue(a[1]), err, "writing admin/serverStatus"))
    return 1;
  out << "admin/serverStatus = " << a[1] << "\n";
  return 0;
}

// Any text other than --current is stored as typed, with no check of its format.
int Version(Database& db, const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (a.size() != 2 || a[1].empty()) return Usage(err, "version takes one version text or --current");
  const std::string v = a[1] == "--current" ? RunningAppVersion() : a[1];
  if (!Write(db, db.Root().Child("admin/appVersion").SetValue(v), err, "writing admin/appVersion")) return 1;
  out << "admin/appVersion = " << v << "\n";
  return 0;
}

// The return value tells whether the read worked, `exists` whether the player is there. Both
// failures are already explained on err, so the caller adds no message. Reading just userID avoids
// loading the whole record.
bool PlayerExists(Database& db, const std::string& uid, std::ostream& err, bool& exists) {
  auto s = Read(db, UserNode(db.Root(), uid).Child("userID"), err);
  if (!s) return false;
  exists = s->Exists();
  if (!exists) err << "quorvane-admin: no player " << uid << "\n";
  return true;
}

int SendMail(Database& db, const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (a.size() != 5 && a.size() != 6) return Usage(err, "mail takes UID TYPE TITLE TEXT [MOONSTONES]");
  const std::string& uid = a[1];
  if (!IsValidUserID(uid)) return Usage(err, "\"" + uid + "\" is not a player identifier");
  auto type = ParseMailType(a[2]);
  if (!type) return Usage(err, "\"" + a[2] + "\" is not a mail type (Notice, Letter, Gift, Reward or 0-3)");
  for (size_t i : {size_t{3}, size_t{4}})
    if (!IsValidUtf8(a[i]))
      return Usage(err, std::string(i == 3 ? "TITLE" : "TEXT") + " is not valid UTF-8 text");
  std::int32_t moonstones = 0;
  if (a.size() == 6 && !ParseCount(a[5], moonstones))
    return Usage(err, "MOONSTONES must be a whole number from 0 to 2147483647");
  bool exists = false;
  // Checked before writing, so that a mistyped but well-formed identifier does not get a mail
  // stored under it.
  if (!PlayerExists(db, uid, err, exists) || !exists) return 1;
  if (!Write(db, WriteMail(db.Root(), uid, Mail(*type, a[3], a[4], moonstones)), err, "writing the mail"))
    return 1;
  PumpDatabase(db);  // lets the counter transaction finish before the program ends
  out << "mail (" << EnumName(*type) << ", " << moonstones << " moonstones) sent to " << uid << "\n";
  return 0;
}

// Prints each part as soon as it is read, so a later read that fails returns 1 with the earlier
// parts already on `out`.
int Show(Database& db, const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (a.size() != 2) return Usage(err, "show takes one UID");
  const std::string& uid = a[1];
  if (!IsValidUserID(uid)) return Usage(err, "\"" + uid + "\" is not a player identifier");
  auto user = Read(db, UserNode(db.Root(), uid), err);
  if (!user) return 1;
  if (!user->Exists()) {
    err << "quorvane-admin: no player " << uid << "\n";
    return 1;
  }
  // Read in place: a copy of a deeply nested value would recurse as deep as it goes.
  const nlohmann::json& record = user->Value();
  // A lasting null value for the reference below to bind to. It is not an object, so the inbox
  // lines then report 0 mails and a missing counter.
  static const nlohmann::json kNone;
  // The contains test is required: operator[] on a const JSON object must not be given an absent
  // key.
  const nlohmann::json& inbox = record.is_object() && record.contains("inbox") ? record["inbox"] : kNone;
  // The inbox is left out of the dump and summed up below as a mail count and its counter.
  out << "users/" << uid << ":\n" << ShowValue(record, 12, "inbox") << "\n";
  if (!record.is_object()) out << "(the record is not an object)\n";
  const size_t mails =
      inbox.is_object() && inbox.contains("mails") && inbox["mails"].is_object() ? inbox["mails"].size() : 0;
  out << "inbox: " << mails << " mails stored, counter "
      << (inbox.is_object() && inbox.contains("cnt") ? ShowValue(inbox["cnt"], 0) : "missing") << "\n";
  auto rank = Read(db, RankNode(db.Root(), uid), err);
  if (!rank) return 1;
  // A missing rank record is shown as such and does not fail the command.
  out << "rank/" << uid << ": " << (rank->Exists() ? ShowValue(rank->Value()) : "missing") << "\n";
  auto logs = Read(db, DefenseLogNode(db.Root(), uid), err);
  if (!logs) return 1;
  out << "defence logs: " << logs->Child("logs").ChildrenCount() << " stored, counter "
      << (logs->Child("cnt").Exists() ? ShowValue(logs->Child("cnt").Value(), 0) : "missing") << "\n";
  return 0;
}

int Top(Database& db, const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  std::int32_t n = 10;
  if (a.size() > 2) return Usage(err, "top takes at most one count");
  if (a.size() == 2 && (!ParseCount(a[1], n) || n < 1 || n > 100))
    return Usage(err, "N must be from 1 to 100");
  auto s =
      Read(db, db.Root().Child("rank").OrderByChild("rankPoint").LimitToLast(static_cast<size_t>(n)), err);
  if (!s) return 1;
  auto children = s->Children();
  int place = 1;
  // The query yields ascending rank points, so walking backwards puts the best first: of 10, 20
  // and 30 with N = 2, it returns 20 and 30, and 30 takes place 1.
  for (auto it = children.rbegin(); it != children.rend(); ++it, ++place) {
    std::string problem;
    // A record that cannot be read still uses up its place number, and the listing goes on.
    auto e = ReadMatchEntry(it->Value(), problem);
    if (!e) {
      out << place << ". " << TerminalSafe(it->Key()) << "  (unreadable record: " << TerminalSafe(problem)
          << ")\n";
      continue;
    }
    out << place << ". " << e->rankPoint << "  " << TerminalSafe(e->playerName, 64) << "  ("
        << TerminalSafe(it->Key()) << ")\n";
  }
  if (children.empty()) out << "no rank records\n";
  return 0;
}

}  // namespace

int RunAdminCommand(Database& db, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
  if (args.empty()) return Usage(err, "no command given");
  // Tested ahead of the dispatch, so the handlers can rely on an open database.
  if (!db.IsOpen()) {
    err << "quorvane-admin: the store cannot be opened: " << db.OpenError() << "\n";
    return 1;
  }
  const std::string& cmd = args[0];
  if (cmd == "status") return Status(db, args, out, err);
  if (cmd == "version") return Version(db, args, out, err);
  if (cmd == "mail") return SendMail(db, args, out, err);
  if (cmd == "show") return Show(db, args, out, err);
  if (cmd == "top") return Top(db, args, out, err);
  if (cmd == "help" || cmd == "--help" || cmd == "-h") {
    out << AdminUsage();
    return 0;
  }
  return Usage(err, "unknown command \"" + cmd + "\"");
}

}  // namespace qv
