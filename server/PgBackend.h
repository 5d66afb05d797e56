#pragma once
// The tree in PostgreSQL, shared by any number of servers: one table of nodes laid out like the SQLite
// store (path key, (parent, key order) and (grandparent, name, value order, key order) indexes, so
// every window query is an index scan), units as SERIALIZABLE transactions retried on conflict, and
// changes announced with NOTIFY so that every server's listeners hear of every write.
#include <memory>
#include <string>

#include "server/Backend.h"

namespace qv::server {

// `url` is a libpq connection string or postgresql:// URL; nullptr with `error` set when unreachable.
std::unique_ptr<Backend> OpenPgBackend(const std::string& url, std::string& error, int connections = 16);

}  // namespace qv::server
