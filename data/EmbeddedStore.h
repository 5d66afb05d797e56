#pragma once
// The embedded store: the SQLite file in the player's data folder that stands in for the hosted database
// on a single machine.
//
//   DefaultStorePath()              <player data folder>/quorvane.db
//   OpenEmbeddedDatabase(path)      opens (creating when missing) and seeds the operators' node: a new store
//                                   starts open (admin/serverStatus "on") for the running version
//                                   (admin/appVersion). Values already there are left alone, so an
//                                   operator's maintenance switch survives restarts.
//   SeedAdminNode(db, version)      the seeding step alone (also used on an in-memory store).
#include <memory>
#include <string>

#include "platform/db/Database.h"

namespace qv {

inline constexpr const char* kEmbeddedStoreFile = "quorvane.db";

std::string RunningAppVersion();
std::string DefaultStorePath();
std::shared_ptr<Database> OpenEmbeddedDatabase(const std::string& path = DefaultStorePath());
Async<TransactionResult> SeedAdminNode(const Database& db, const std::string& version = RunningAppVersion());

}  // namespace qv
