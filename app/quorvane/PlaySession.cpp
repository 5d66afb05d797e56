/*
 * Prepares a scripted run in a fixed order: progress hook, script parsing, data folder, screenshot
 * folder, and the driver last, so driver() stays null unless every step succeeded. Finish then
 * uses the run's exit code to decide whether a temporary folder is deleted.
 */
#include "app/quorvane/PlaySession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "data/DBManager.h"
#include "platform/sdl/PlayDriver.h"
#include "platform/sdl/PlayScript.h"

namespace qv {

PlaySession::PlaySession() = default;
// Defined here because unique_ptr needs the complete PlayDriver to delete it, and the header only
// declares that class.
PlaySession::~PlaySession() = default;

bool PlaySession::Prepare(const std::string& path, const std::string& screenshotDir, std::string& error) {
  // `progress N`: the signed-in player's exploration progress, kept in the record as a stage clear keeps it.
  PlayDriver::SetProgressHook([](int stage, std::string& why) {
    DBManager* db = DBManager::Instance();
    // The loaded record must belong to the signed-in user; otherwise the stage would be written
    // over another or a not yet loaded record.
    if (!db || db->SignedInUser().empty() || db->PlayerInfo.userID != db->SignedInUser()) {
      why = "nobody is signed in yet";
      return false;
    }
    db->PlayerInfo.stage = stage;
    db->SaveUserStage(stage);
    return true;
  });
  PlayScript script;
  if (!ParsePlayScript(path, script, error)) return false;
  std::error_code ec;
  if (script.dataDir.empty()) {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "quorvane-play-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
      error = "cannot make a temporary data folder";
      return false;
    }
    // Set only for a folder made here; a folder named by the script leaves it empty, and Finish
    // then deletes nothing.
    tempFolder_ = pattern;
    ::setenv("QUORVANE_DATA_DIR", tempFolder_.c_str(), 1);
  } else if (script.dataDir != "default") {
    // An existing folder is no error, so a script can reuse its data from an earlier run.
    std::filesystem::create_directories(script.dataDir, ec);
    if (ec) {
      error = "data-dir " + script.dataDir + ": " + ec.message();
      return false;
    }
    ::setenv("QUORVANE_DATA_DIR", script.dataDir.c_str(), 1);
  }
  if (!screenshotDir.empty()) {
    std::filesystem::create_directories(screenshotDir, ec);
    if (ec) {
      error = "--screenshot-dir " + screenshotDir + ": " + ec.message();
      return false;
    }
  }
  driver_ = std::make_unique<PlayDriver>(std::move(script), screenshotDir);
  return true;
}

void PlaySession::Finish(int exitCode) {
  if (tempFolder_.empty()) return;
  if (exitCode != 0) {
    std::fprintf(stderr, "quorvane: the journey's data folder is kept: %s\n", tempFolder_.c_str());
    return;
  }
  std::error_code ec;
  std::filesystem::remove_all(tempFolder_, ec);
}

}  // namespace qv
