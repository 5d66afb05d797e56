/*
 * Sets three environment variables for each row of a table and compares the folder that
 * PlayerDataFolder picks. A scope object puts the old values back after each row, so the rows do
 * not affect one another.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "platform/services/DataFolder.h"

namespace qv {
namespace {

// Sets or clears environment variables for one scope and restores them afterwards.
class EnvScope {
 public:
  void Set(const char* name, const char* value) {
    const char* old = ::getenv(name);
    // The value is copied before the change, and nullopt keeps an unset variable apart from an
    // empty one.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvScope() {
    // Restores backwards: if one name was set twice, its oldest value is written last and stays.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DataFolder, FollowsOverrideThenXdgThenHome) {
  struct Case {
    const char *dataDir, *xdg, *home, *want;
  };
  // The third row shows that empty counts as unset: both "" values are passed over and HOME
  // decides.
  Case cases[] = {{"/d", "/x", "/h", "/d"},
                  {nullptr, "/x", "/h", "/x/quorvane"},
                  {"", "", "/h", "/h/.local/share/quorvane"},
                  {nullptr, nullptr, nullptr, "quorvane-data"}};
  for (const Case& c : cases) {
    EnvScope env;
    env.Set("QUORVANE_DATA_DIR", c.dataDir);
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(PlayerDataFolder(), c.want);
  }
}

}  // namespace
}  // namespace qv
