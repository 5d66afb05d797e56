#pragma once
// The operators' commands behind quorvane-admin, kept in the library so they can be tested on an
// in-memory store.
//
//   RunAdminCommand(db, args, out, err)   runs one command (args without the program name and without
//                                         the store option) and returns the exit code: 0 done, 1 the
//                                         store refused or the player is unknown, 2 a usage error.
//   AdminUsage()                          the usage text.
//
// Commands write exactly the shapes the game reads: the mail of `mail` goes under a push key of the
// player's inbox and raises the inbox counter by transaction, as the game's own welcome mail does.
// Drives the database by draining the Dispatcher itself: call it on the program's main thread and
// nowhere inside a running game frame.
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Database.h"

namespace qv {

std::string AdminUsage();

// Takes the store option off the front of `args` ("--store FILE" or "--store=FILE") into `store`.
// Returns 0 when the option was absent or usable, else the exit code after explaining on `err`: an empty
// name or "memory" would write into a store that vanishes with the program and report success.
int TakeStoreOption(std::vector<std::string>& args, std::string& store, std::ostream& err);

// `text` safe for a terminal: control characters (C0, DEL, C1) and bytes that are not UTF-8 escaped as
// \xNN, at most `maxBytes` of it shown.
std::string TerminalSafe(std::string_view text, size_t maxBytes = 200);
// A stored value as indented JSON text, nested levels beyond `maxDepth` shown as "...", text made
// terminal-safe; never recursion deeper than `maxDepth`. `skipKey` leaves out one top-level member.
std::string ShowValue(const nlohmann::json& v, size_t maxDepth = 12, std::string_view skipKey = {});
int RunAdminCommand(Database& db, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Waits (blocking) for an operation of `db` and delivers its result on this thread.
template <class T>
const Async<T>& AwaitOnThisThread(Database& db, const Async<T>& op);
void PumpDatabase(Database& db);

template <class T>
const Async<T>& AwaitOnThisThread(Database& db, const Async<T>& op) {
  while (!op.IsCompleted()) PumpDatabase(db);
  return op;
}

}  // namespace qv
