#pragma once
// `quorvane --play SCRIPT`: reads the script and sets up its data folder before the game starts, and
// cleans up after it.
//
// The data folder: the script's `data-dir PATH` (created when missing), `data-dir default` (the player's
// own folder), else a fresh temporary folder that is removed after a passed run and kept (its path
// printed) after a failed one, so the log and the database can be looked at.
#include <memory>
#include <string>

namespace qv {

class PlayDriver;

class PlaySession {
 public:
  PlaySession();
  ~PlaySession();
  // Parses the script and points QUORVANE_DATA_DIR at its folder; false with `error` set otherwise.
  bool Prepare(const std::string& script, const std::string& screenshotDir, std::string& error);
  PlayDriver* driver() const { return driver_.get(); }
  void Finish(int exitCode);

 private:
  std::unique_ptr<PlayDriver> driver_;
  std::string tempFolder_;
};

}  // namespace qv
