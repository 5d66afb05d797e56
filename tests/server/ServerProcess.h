/*
 * Starts the server with fork and exec, its standard output on a pipe, and reads that pipe until a
 * line announces the address. The constructor therefore blocks until the server listens or its
 * output ends, and an empty address is the sign that no start was seen. Destruction ends the child
 * and waits for it.
 */
#pragma once
// quorvane-server as a separate process, for what needs processes: several servers on one
// PostgreSQL, and a server killed mid-run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace qv::servertest {

class ServerProcess {
 public:
  // `store` is {"--data", DIR} or {"--postgres", URL}.
  explicit ServerProcess(std::vector<std::string> store, const std::string& operatorToken) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    std::vector<std::string> args{std::string(QUORVANE_BINARY_DIR) + "/quorvane-server",
                                  "--port",
                                  "0",
                                  "--admin-token",
                                  operatorToken,
                                  "--quiet",
                                  "--keep-alive",
                                  "1"};
    args.insert(args.end(), store.begin(), store.end());
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      ::close(fds[0]);
      ::close(fds[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    // The parent's write end is closed by now, so a child that exits early gives end of file here
    // instead of an endless wait.
    FILE* out = ::fdopen(fds[0], "r");
    char line[512];
    while (std::fgets(line, sizeof line, out)) {
      std::string s(line);
      auto at = s.find("listening on http://");
      if (at == std::string::npos) continue;
      url_ = s.substr(at + 13);
      url_ = url_.substr(0, url_.find(' '));
      break;
    }
    std::fclose(out);
  }
  ~ServerProcess() { Kill(SIGTERM); }
  bool ok() const { return !url_.empty(); }
  const std::string& Url() const { return url_; }
  void Kill(int sig) {
    if (pid_ <= 0) return;
    ::kill(pid_, sig);
    int status;
    ::waitpid(pid_, &status, 0);
    // Once waited for, the id may be reused by another process; dropping it makes a second Kill,
    // such as the destructor's, do nothing.
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string url_;
};

}  // namespace qv::servertest
