#pragma once
// Where the player's data lives: $QUORVANE_DATA_DIR if set, else $XDG_DATA_HOME/quorvane, else
// ~/.local/share/quorvane (relative "quorvane-data" when even HOME is unset).
#include <filesystem>
#include <string>

namespace qv {

// The folder's path, not created.
std::string PlayerDataFolder();
// Creates `path` and missing parents; false (and a logged error) when that fails.
bool EnsureFolder(const std::string& path);
// The folder, created on first use.
std::filesystem::path DataFolder();
// A file-size limit (ulimit -f) must make a write fail, not end the program: SIGXFSZ is ignored from
// the first call on, so the write returns EFBIG and is handled as any failed write. Idempotent.
void IgnoreFileSizeSignal();
// Writes `bytes` to `path` so that a crash leaves either the old or the new file, never a torn one:
// a temporary file beside it, flushed to disk, then renamed over. Returns false (and logs) on failure.
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes);

}  // namespace qv
