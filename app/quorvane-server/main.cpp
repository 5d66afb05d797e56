// quorvane-server: the shared player database over HTTP. See Usage().
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "platform/db/ValueTag.h"
#include "platform/services/Log.h"
#include "server/Backend.h"
#include "server/DbServer.h"
#include "server/PgBackend.h"

namespace {

const char* Usage() {
  return "usage: quorvane-server [--data DIR | --postgres URL] [--host H] [--port P]\n"
         "                       [--admin-token T] [--token-seconds S] [--keep-alive S] [--quiet]\n"
         "  --data DIR        keep the tree in DIR/server.db (default ./quorvane-data)\n"
         "  --postgres URL    keep the tree in PostgreSQL (postgresql://...); several servers may share it\n"
         "  --port P          listen on P (default 8080; 0 picks a free port)\n"
         "  --admin-token T   the operators' token (or QUORVANE_ADMIN_TOKEN); without either one is made\n"
         "                    and printed once\n"
         "  --quiet           no access log\n";
}

}  // namespace

// The order matters: the backend opens before admin/ is seeded, and the signal mask is set before
// the server is built. Exit code 2 means bad options, and 1 a failure to open, seed, listen or
// run.
int main(int argc, char** argv) {
  std::string data = "quorvane-data", postgres;
  qv::server::ServerOptions opt;
  opt.port = 8080;
  // Read before the options, so that --admin-token replaces it.
  if (const char* t = std::getenv("QUORVANE_ADMIN_TOKEN")) opt.operatorToken = t;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so the loop does not
    // read it as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::cerr << "quorvane-server: " << a << " needs a value\n\n" << Usage();
        std::exit(2);
      }
      out = argv[++i];
    };
    // strtoll must use up the whole text, so "80a" is refused, as is empty text. Overflow is
    // clamped and then caught by the range check.
    auto number = [&](int64_t lo, int64_t hi) {
      std::string v;
      value(v);
      char* end = nullptr;
      long long n = std::strtoll(v.c_str(), &end, 10);
      if (v.empty() || *end || n < lo || n > hi) {
        std::cerr << "quorvane-server: " << a << " takes a number from " << lo << " to " << hi << "\n";
        std::exit(2);
      }
      return static_cast<int64_t>(n);
    };
    if (a == "--data")
      value(data);
    else if (a == "--postgres")
      value(postgres);
    else if (a == "--host")
      value(opt.host);
    else if (a == "--port")
      opt.port = static_cast<int>(number(0, 65535));
    else if (a == "--admin-token")
      value(opt.operatorToken);
    else if (a == "--token-seconds")
      opt.tokenSeconds = number(1, 30 * 86400);
    else if (a == "--keep-alive")
      opt.keepAliveSeconds = static_cast<int>(number(1, 3600));
    else if (a == "--quiet")
      opt.accessLog = false;
    else if (a == "--help" || a == "-h") {
      std::cout << Usage();
      return 0;
    } else {
      std::cerr << "quorvane-server: unknown option " << a << "\n\n" << Usage();
      return 2;
    }
  }
  qv::Log::SetQuiet(true);
  std::string error;
  // A non-empty --postgres decides, even when --data is given too. On failure the pointer is null
  // and error holds the reason.
  std::unique_ptr<qv::server::Backend> backend = postgres.empty()
                                                     ? qv::server::OpenSqliteBackend(data, error)
                                                     : qv::server::OpenPgBackend(postgres, error);
  if (!backend) {
    std::cerr << "quorvane-server: " << error << "\n";
    return 1;
  }
  // A new database starts open for the running version, as the embedded store does; an operator's
  // values already there (a maintenance switch) are left alone.
  if (qv::StoreStatus seeded = qv::server::SeedAdminNode(*backend, QUORVANE_VERSION); !seeded.ok()) {
    std::cerr << "quorvane-server: cannot prepare admin/: " << seeded.error << "\n";
    return 1;
  }
  // The generated token is kept only in opt, so the next start without one makes another.
  // std::endl flushes the line even when output goes to a pipe.
  if (opt.operatorToken.empty()) {
    opt.operatorToken = qv::RandomHex(32);
    std::cout << "operator token (shown once): " << opt.operatorToken << std::endl;
  }
  // Signals are taken by one thread, which stops the server; the others never see them.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // A new thread inherits its creator's mask, so this must come before the threads below are
  // started. A signal that arrives before the waiting thread is ready stays pending until sigwait
  // takes it.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // Writing to a connection the client has closed would otherwise end the whole process; now the
  // write just fails.
  signal(SIGPIPE, SIG_IGN);
  qv::server::DbServer server(*backend, opt);
  // Returns the port in use, which with --port 0 differs from opt.port, or a negative number on
  // failure.
  int port = server.Bind();
  if (port < 0) {
    std::cerr << "quorvane-server: cannot listen on " << opt.host << ":" << opt.port << "\n";
    return 1;
  }
  std::cout << "quorvane-server listening on http://" << opt.host << ":" << port << " ("
            << backend->Describe() << ")" << std::endl;
  // Detached, so that main can return when Run() ends by itself while this thread still waits in
  // sigwait.
  std::thread([&server, set] {
    int sig = 0;
    sigwait(&set, &sig);
    server.Stop();
  }).detach();
  bool ok = server.Run();
  return ok ? 0 : 1;
}
