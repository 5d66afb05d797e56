#pragma once
// The HTTP face of the shared database:
//   GET|PUT|PATCH|POST|DELETE /v1/db/<path>.json   read, replace, multi-path update, push, remove
//     query parameters orderBy ("\"child\"" or "\"$key\""), startAt, endAt, limitToFirst, limitToLast,
//     each JSON-encoded; every read answers an ETag, PUT with If-Match answers 412 with the current
//     value and ETag when the node changed; GET with Accept: text/event-stream streams put/patch events
//   POST /v1/auth/device {deviceId, secret} -> {uid, token, expiresIn}
//   GET /v1/health
// Every db call carries Authorization: Bearer <token> and passes the rules of Rules.cpp.
#include <atomic>
#include <memory>
#include <string>

#include "server/Backend.h"

namespace qv::server {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;               // 0: any free port
  std::string operatorToken;  // empty: no operator access
  int64_t tokenSeconds = 3600;
  int keepAliveSeconds = 15;  // between keep-alive events on idle listener streams
  size_t maxBodyBytes = 1 << 20;
  size_t maxConnections = 4096;
  bool accessLog = true;  // one JSON line per request on standard error
};

class DbServer {
 public:
  DbServer(Backend& backend, ServerOptions options);
  ~DbServer();
  // Binds the listening socket; the port (the chosen one when options.port is 0), or -1.
  int Bind();
  // Serves until Stop (from another thread or a signal handler's thread).
  bool Run();
  void Stop();
  size_t OpenStreams() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv::server
