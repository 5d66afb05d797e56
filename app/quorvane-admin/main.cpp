// quorvane-admin: the operators' tool on a store file. See AdminUsage() for the commands.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "data/AdminCommands.h"
#include "data/EmbeddedStore.h"
#include "platform/db/Database.h"
#include "platform/services/Log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string store = qv::DefaultStorePath();
  if (int rc = qv::TakeStoreOption(args, store, std::cerr); rc != 0) return rc;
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
