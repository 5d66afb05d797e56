// quorvane-admin: the operators' tool on a store file. See AdminUsage() for the commands.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "data/AdminCommands.h"
#include "data/EmbeddedStore.h"
#include "platform/db/Database.h"
#include "platform/db/RemoteStore.h"
#include "platform/services/Log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string store = qv::DefaultStorePath();
  if (int rc = qv::TakeStoreOption(args, store, std::cerr); rc != 0) return rc;
  // --server URL [--admin-token T]: the same commands on a shared server, as operator (the token may
  // come from QUORVANE_ADMIN_TOKEN instead, which keeps it out of the process list).
  std::string server, adminToken;
  if (const char* t = std::getenv("QUORVANE_ADMIN_TOKEN")) adminToken = t;
  for (size_t i = 0; i + 1 < args.size();) {
    if (args[i] == "--server" || args[i] == "--admin-token") {
      (args[i] == "--server" ? server : adminToken) = args[i + 1];
      args.erase(args.begin() + i, args.begin() + i + 2);
    } else {
      ++i;
    }
  }
  if (!server.empty()) {
    if (adminToken.empty()) {
      std::cerr
          << "quorvane-admin: --server needs the operator token (--admin-token T or QUORVANE_ADMIN_TOKEN)\n";
      return 2;
    }
    if (args.empty()) {
      std::cerr << qv::AdminUsage();
      return 2;
    }
    qv::Log::SetQuiet(true);
    auto db =
        std::make_shared<qv::Database>(std::make_unique<qv::RemoteStore>(server, adminToken), "", server);
    int rc = qv::RunAdminCommand(*db, args, std::cout, std::cerr);
    db->WaitIdle();
    return rc;
  }
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    (args.empty() ? std::cerr : std::cout) << qv::AdminUsage();
    return args.empty() ? 2 : 0;
  }
  // Only the operators' switches may start a new store; reading or mailing needs the game's data.
  const bool mayCreate = args[0] == "status" || args[0] == "version";
  std::error_code ec;
  if (!mayCreate && !std::filesystem::is_regular_file(store, ec)) {
    std::cerr << "quorvane-admin: no store at " << store << " (start the game once, or pass --store FILE)\n";
    return 1;
  }
  qv::Log::SetQuiet(true);  // the database's per-operation lines would bury the answer
  auto db = qv::OpenDatabase(store);
  int rc = qv::RunAdminCommand(*db, args, std::cout, std::cerr);
  db->WaitIdle();
  return rc;
}
