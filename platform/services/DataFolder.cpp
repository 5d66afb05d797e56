/*
 * Finds and creates the player's data folder and replaces files in it without exposing
 * half-written content. WriteFileAtomic first has the file-size signal ignored, then goes through
 * write, flush, close and rename in that order; a failure before the rename completes removes the
 * temporary file and leaves the target untouched.
 */
#include "platform/services/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/services/Log.h"

namespace qv {

std::string PlayerDataFolder() {
  auto env = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v && *v ? v : "";
  };
  if (std::string d = env("QUORVANE_DATA_DIR"); !d.empty()) return d;
  if (std::string x = env("XDG_DATA_HOME"); !x.empty()) return x + "/quorvane";
  if (std::string h = env("HOME"); !h.empty()) return h + "/.local/share/quorvane";
  return "quorvane-data";
}

bool EnsureFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Success is judged by the error code, because create_directories also returns false for a
  // folder that already exists.
  if (ec) {
    Log::Error("cannot create folder ", path, ": ", ec.message());
    return false;
  }
  return true;
}

std::filesystem::path DataFolder() {
  std::string p = PlayerDataFolder();
  // The result is ignored: the path is returned even when creation failed, and a later write there
  // reports its own error.
  EnsureFolder(p);
  return p;
}

void IgnoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes) {
  IgnoreFileSizeSignal();
  // A name of its own per writer, so two processes sharing the folder never write one temporary file.
  static std::atomic<unsigned> counter{0};
  std::filesystem::path tmp = path;
  // Staying in the target's folder keeps both names on one filesystem, which rename needs.
  tmp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("cannot write ", tmp.string());
    return false;
  }
  size_t off = 0;
  // write may accept only part of the data, so `off` advances until all bytes are out.
  while (off < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 sets no errno, so it is reported as a full disk.
      const int e = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(tmp.c_str());
      Log::Error("cannot write ", tmp.string(), ": ", std::strerror(e));
      return false;
    }
    off += static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  // close stands first in the condition so that the descriptor is released even when fsync failed.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    Log::Error("cannot replace ", path.string());
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace qv
