/*
 * Locates and opens the local database file, then fills in the admin values the store lacks.
 * Seeding runs as a transaction that adds only missing keys.
 */
#include "data/EmbeddedStore.h"

#include "platform/services/DataFolder.h"

#ifndef QUORVANE_VERSION
#define QUORVANE_VERSION "0.0.0"
#endif

namespace qv {

std::string RunningAppVersion() {
  return QUORVANE_VERSION;
}

std::string DefaultStorePath() {
  return PlayerDataFolder() + "/" + kEmbeddedStoreFile;
}

Async<TransactionResult> SeedAdminNode(const Database& db, const std::string& version) {
  return db.Root().Child("admin").RunTransaction([version](nlohmann::json& v) {
    if (v.is_null()) v = nlohmann::json::object();
    if (!v.is_object()) return TransactionAction::Abort;  // an operator's odd value is theirs to mend
    bool changed = false;
    if (!v.contains("serverStatus")) v["serverStatus"] = "on", changed = true;
    if (!v.contains("appVersion")) v["appVersion"] = version, changed = true;
    // Aborting when both keys exist leaves the node unwritten.
    return changed ? TransactionAction::Commit : TransactionAction::Abort;
  });
}

std::shared_ptr<Database> OpenEmbeddedDatabase(const std::string& path) {
  auto db = OpenDatabase(path);
  // A database that failed to open is still returned, unseeded, so callers need to check IsOpen
  // themselves.
  if (db->IsOpen()) SeedAdminNode(*db);
  return db;
}

}  // namespace qv
