// Linked into every test program: a test binary run by hand, outside ctest, keeps away from the
// player's own data folder and uses the build's test folder, as ctest does.
#include <stdlib.h>

namespace {

struct DefaultTestDataFolder {
  DefaultTestDataFolder() { ::setenv("QUORVANE_DATA_DIR", QUORVANE_BINARY_DIR "/test-data", 0); }
} gDefaultTestDataFolder;

}  // namespace
