#pragma once
// Helpers shared by the database tests: waiting for results the way the main loop would, and
// throw-away folders for SQLite files.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/db/Database.h"
#include "platform/engine/Dispatcher.h"

namespace qv::dbtest {

// Drains the dispatcher, as frames would, until `a` completes (or a generous time passes).
template <class T>
const Async<T>& Await(const Async<T>& a) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!a.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
    Dispatcher::Drain();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  Dispatcher::Drain();
  return a;
}

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qvdb-XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    path_ = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace qv::dbtest
