#include "data/AdminCommands.h"

#include <ostream>

#include "data/EmbeddedStore.h"
#include "data/Mail.h"
#include "data/RecordJson.h"
#include "data/StorePaths.h"
#include "heroes/GameEnums.h"
#include "platform/engine/Dispatcher.h"

namespace qv {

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

void PumpDatabase(Database& db) {
  db.WaitIdle();
  Dispatcher::Drain();
}

namespace {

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

std::optional<DataSnapshot> Read(Database& db, const Query& q, std::ostream& err) {
  auto op = q.GetValue();
  if (AwaitOnThisThread(db, op).IsFaulted()) {
    err << "quorvane-admin: reading " << q.Path() << " failed: " << op.Error() << "\n";
    return std::nullopt;
  }
  return op.Result();
}

bool ParseCount(const std::string& s, std::int32_t& out) {
  std::int32_t v = 0;
  if (s.empty() || s.find(' ') != std::string::npos) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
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

int Version(Database& db, const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (a.size() != 2 || a[1].empty()) return Usage(err, "version takes one version text or --current");
  const std::string v = a[1] == "--current" ? RunningAppVersion() : a[1];
  if (!Write(db, db.Root().Child("admin/appVersion").SetValue(v), err, "writing admin/appVersion")) return 1;
  out << "admin/appVersion = " << v << "\n";
  return 0;
}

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
  std::int32_t moonstones = 0;
  if (a.size() == 6 && !ParseCount(a[5], moonstones))
    return Usage(err, "MOONSTONES must be a whole number from 0 to 2147483647");
  bool exists = false;
  if (!PlayerExists(db, uid, err, exists) || !exists) return 1;
  if (!Write(db, WriteMail(db.Root(), uid, Mail(*type, a[3], a[4], moonstones)), err, "writing the mail"))
    return 1;
  PumpDatabase(db);  // lets the counter transaction finish before the program ends
  out << "mail (" << EnumName(*type) << ", " << moonstones << " moonstones) sent to " << uid << "\n";
  return 0;
}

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
  nlohmann::json record = user->Value();
  nlohmann::json inbox = record.contains("inbox") ? record["inbox"] : nlohmann::json();
  record.erase("inbox");
  out << "users/" << uid << ":\n" << record.dump(2) << "\n";
  const size_t mails = inbox.is_object() && inbox.contains("mails") ? inbox["mails"].size() : 0;
  out << "inbox: " << mails << " mails stored, counter "
      << (inbox.is_object() && inbox.contains("cnt") ? inbox["cnt"].dump() : "missing") << "\n";
  auto rank = Read(db, RankNode(db.Root(), uid), err);
  if (!rank) return 1;
  out << "rank/" << uid << ": " << (rank->Exists() ? rank->Value().dump() : "missing") << "\n";
  auto logs = Read(db, DefenseLogNode(db.Root(), uid), err);
  if (!logs) return 1;
  out << "defence logs: " << logs->Child("logs").ChildrenCount() << " stored, counter "
      << (logs->Child("cnt").Exists() ? logs->Child("cnt").Value().dump() : "missing") << "\n";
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
  for (auto it = children.rbegin(); it != children.rend(); ++it, ++place) {
    std::string problem;
    auto e = ReadMatchEntry(it->Value(), problem);
    if (!e) {
      out << place << ". " << it->Key() << "  (unreadable record: " << problem << ")\n";
      continue;
    }
    out << place << ". " << e->rankPoint << "  " << e->playerName << "  (" << it->Key() << ")\n";
  }
  if (children.empty()) out << "no rank records\n";
  return 0;
}

}  // namespace

int RunAdminCommand(Database& db, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
  if (args.empty()) return Usage(err, "no command given");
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
