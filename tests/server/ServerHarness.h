#pragma once
// A quorvane-server inside the test process on a free port, on a fresh SQLite folder or on the test
// PostgreSQL cluster (started by the ctest fixture; see scripts/pg-test-cluster.sh), and small HTTP
// helpers for talking to it.
#include <httplib.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/db/RemoteStore.h"
#include "server/Backend.h"
#include "server/DbServer.h"
#include "server/PgBackend.h"
#include "tests/db/DbTestSupport.h"

namespace qv::servertest {

inline const char* kOperatorToken = "test-operator-token-0123456789abcdef";

// The test cluster's URL; empty when none runs.
inline std::string PgClusterUrl() {
  if (const char* e = std::getenv("QUORVANE_PG_URL")) return e;
  std::ifstream in(std::string(QUORVANE_BINARY_DIR) + "/pg-test/url");
  std::string url;
  std::getline(in, url);
  return url;
}

// Test programs run side by side: each process keeps its tree in a schema of its own.
inline std::string PgSchema() {
  return "t" + std::to_string(::getpid());
}
inline std::string PgUrl() {
  std::string base = PgClusterUrl();
  if (base.empty()) return base;
  return base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + PgSchema();
}

inline bool PgProgramsInstalled() {
  std::error_code ec;
  if (std::filesystem::exists("/usr/lib/postgresql", ec))
    for (auto& d : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
      if (std::filesystem::exists(d.path() / "bin/initdb", ec)) return true;
  return false;
}

// False with the reason when `kind` cannot run: only a machine without PostgreSQL skips.
inline bool Available(const std::string& kind, std::string& why) {
  if (kind.find("postgres") == std::string::npos) return true;
  if (!PgClusterUrl().empty()) return true;
  if (!PgProgramsInstalled()) {
    why = "PostgreSQL is not installed (scripts/setup.sh installs it); PostgreSQL case skipped";
    return false;
  }
  why = "PostgreSQL is installed but the test cluster is not running (ctest starts it as fixture pg_cluster)";
  ADD_FAILURE() << why;
  return false;
}

// Empties the test cluster's tree.
inline void ClearPg(const std::string& url) {
  PGconn* base = PQconnectdb(PgClusterUrl().c_str());
  PQclear(
      PQexec(base, ("SET client_min_messages = warning; CREATE SCHEMA IF NOT EXISTS " + PgSchema()).c_str()));
  PQfinish(base);
  PGconn* c = PQconnectdb(url.c_str());
  PQclear(
      PQexec(c, "DO $$ BEGIN IF to_regclass('qv_node') IS NOT NULL THEN TRUNCATE qv_node; END IF; END $$"));
  PQfinish(c);
}

class Harness {
 public:
  explicit Harness(const std::string& kind, server::ServerOptions opt = {}) {
    std::string error;
    if (kind.find("postgres") != std::string::npos) {
      ClearPg(PgUrl());
      backend_ = server::OpenPgBackend(PgUrl(), error, 8);
    } else {
      backend_ = server::OpenSqliteBackend(dir_.Path(), error);
    }
    if (!backend_) {
      error_ = error;
      return;
    }
    opt.operatorToken = kOperatorToken;
    opt.accessLog = false;
    if (opt.keepAliveSeconds == 15) opt.keepAliveSeconds = 1;
    server_ = std::make_unique<server::DbServer>(*backend_, opt);
    port_ = server_->Bind();
    thread_ = std::thread([this] { server_->Run(); });
  }
  ~Harness() {
    if (server_) server_->Stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    backend_.reset();
  }
  bool ok() const { return backend_ && port_ > 0; }
  const std::string& error() const { return error_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  server::Backend& Backend() { return *backend_; }
  server::DbServer& Server() { return *server_; }

 private:
  dbtest::TempDir dir_;
  std::string error_;
  std::unique_ptr<server::Backend> backend_;
  std::unique_ptr<server::DbServer> server_;
  int port_ = -1;
  std::thread thread_;
};

struct Player {
  std::string uid, token;
};

inline Player SignIn(const std::string& url, const std::string& device) {
  auto r = SignInDevice(url, device, std::string(40, 's') + device);
  EXPECT_TRUE(r.ok) << r.error;
  return {r.uid, r.token};
}

// A raw request with a bearer token; the answer or status 0.
inline httplib::Result Call(const std::string& url, const std::string& method, const std::string& target,
                            const std::string& token, const std::string& body = {},
                            httplib::Headers extra = {}) {
  httplib::Client c(url);
  c.set_read_timeout(10);
  c.set_tcp_nodelay(true);
  if (!token.empty()) extra.emplace("Authorization", "Bearer " + token);
  if (method == "GET") return c.Get(target.c_str(), extra);
  if (method == "PUT") return c.Put(target.c_str(), extra, body, "application/json");
  if (method == "PATCH") return c.Patch(target.c_str(), extra, body, "application/json");
  if (method == "POST") return c.Post(target.c_str(), extra, body, "application/json");
  if (method == "DELETE") return c.Delete(target.c_str(), extra);
  if (method == "OPTIONS") return c.Options(target.c_str(), extra);
  return c.Get(target.c_str(), extra);
}

}  // namespace qv::servertest
