// `quorvane` as a program: the command line and play scripts that fail, run as a CI job runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace qv {
namespace {

// The code stays -1 when the program could not be started or did not exit normally, for example
// when a signal ended it. No test expects -1, so such a run cannot pass for a normal exit.
struct Outcome {
  int code = -1;
  std::string out;  // stdout and stderr
};

// Runs the program through the shell and waits for it to end. The arguments are pasted in
// unquoted, so a path with spaces or shell characters would be split or interpreted.
Outcome Quorvane(const std::string& args) {
  // The two SDL variables pick drivers that need no display or sound device. popen reads only
  // stdout, so stderr is redirected into it.
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                          std::string(QUORVANE_BINARY_DIR) + "/quorvane " + args + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  // Reads until the end of the output before pclose; a program with much to print would otherwise
  // block on a full pipe or be cut off.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class PlayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("quorvane-playrun-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Failing runs keep their data folder for a look; these play on one inside dir_ instead.
  std::string Script(const std::string& name, const std::string& text) {
    auto p = dir_ / name;
    std::ofstream(p) << (text.rfind("data-dir", 0) == 0 ? "" : "data-dir " + (dir_ / "d").string() + "\n")
                     << text;
    return p.string();
  }
  std::filesystem::path dir_;
};

// Exit code 2 stands for a command line that cannot be used, 0 for a request for help. An option
// name is not taken as another option's value, which is why "--battle --frames 3" lacks one, and
// help wins even when a value is missing.
TEST_F(PlayRun, CommandLineProblemsAreNamed) {
  struct Case {
    const char* args;
    int code;
    const char* says;
  } cases[] = {
      {"--battle", 2, "missing value for --battle"},
      {"--battle --frames 3", 2, "missing value for --battle"},
      {"--play", 2, "missing value for --play"},
      {"--scene", 2, "missing value for --scene"},
      {"--frames x", 2, "--frames: not a usable number: x"},
      {"--bogus", 2, "unknown option: --bogus"},
      {"--battle sideways", 2, "--battle takes ranked"},
      {"--screenshot-dir /tmp/x", 2, "--screenshot-dir goes with --play"},
      {"--battle --help", 0, "usage: quorvane"},
      {"--scene Menu --frames 2 -h", 0, "usage: quorvane"},
  };
  for (const auto& c : cases) {
    Outcome r = Quorvane(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

TEST_F(PlayRun, AFailedExpectationExitsOneWithItsLine) {
  const std::string s = Script("fail.play",
                               "scene Showcase\n"
                               "timeout 0.2\n"
                               "expect-text Page 1 / 3\n"
                               "expect-text No such words\n"
                               "expect-text never reached\n");
  Outcome r = Quorvane("--play " + s);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("fail.play:5: expected a shown text \"No such words\" within 0.2 s; shown:"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"Page 1 / 3\""), std::string::npos) << "the message lists what was shown\n" << r.out;
  EXPECT_EQ(r.out.find("never reached"), std::string::npos);
}

// Each message has to say why the step failed, not just that it did. The line numbers again count
// the added data-dir line: in most cases the third line of the script is reported as ":4:".
TEST_F(PlayRun, TapTextAndSceneFailuresSayWhy) {
  struct Case {
    const char* script;
    const char* says;
  } cases[] = {
      {"scene Showcase\ntimeout 0.2\ntap-text Nothing like it\n",
       ":4: expected a control showing \"Nothing like it\" to tap within 0.2 s"},
      // A label that is no control.
      {"scene Showcase\ntimeout 0.2\ntap-text 13 languages\n",
       "\"13 languages\" is shown but it labels no control"},
      // The locked button takes no input.
      {"scene Showcase\ntimeout 0.2\ntap-text Locked\n",
       "\"Locked\" is shown but its control takes no input"},
      {"scene Showcase\ntimeout 0.2\nexpect-scene Menu\n",
       ":4: expected the scene \"Menu\" within 0.2 s; the scene is \"Showcase\""},
      {"scene Showcase\ntimeout 0.2\nexpect-no-text No such words\nexpect-no-text Page 1 / 3\n",
       ":5: expected no shown text \"Page 1 / 3\" within 0.2 s; \"Page 1 / 3\" is still shown"},
      {"scene Nowhere\n", ":2: there is no scene named \"Nowhere\""},
      // Nobody signed in: the menu sends the player to the name entry, and the switch says so.
      {"scene Menu\nexpect-text never reached\n",
       ":2: switched to the scene \"Menu\", but the game went on to \"Login\" at once"},
  };
  for (const auto& c : cases) {
    // Each case overwrites case.play, but all of them play on the same data folder. The last case
    // needs that folder to hold no signed-in player, so a case that signs one in would change its
    // result.
    Outcome r = Quorvane("--play " + Script("case.play", c.script));
    EXPECT_EQ(r.code, 1) << c.script << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.script << r.out;
  }
}

// Exit code 2 marks a script that cannot be parsed, against 1 for a step that failed. The valid
// "frames 1" comes first on purpose: no scene may show even though the bad line follows a good
// one, so the whole script is parsed before anything is played.
TEST_F(PlayRun, ABadScriptExitsTwoBeforeTheWindowOpens) {
  Outcome r = Quorvane("--play " + Script("bad.play", "frames 1\nswipe 1 2\n"));
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("bad.play:3: usage: swipe X1 Y1 X2 Y2"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("scene '"), std::string::npos) << "no scene was shown\n" << r.out;
}

TEST_F(PlayRun, ShotsAndTheJourneysOwnDataFolder) {
  const std::string data = (dir_ / "data").string();
  const std::string shots = (dir_ / "shots").string();
  Outcome r =
      Quorvane("--play " +
               Script("ok.play", "data-dir " + data + "\nscene Showcase\nshot first\nkey f12\nframes 2\n") +
               " --screenshot-dir " + shots);
  // Stops here on failure, because the folders looked into below exist only after a run that
  // worked; directory_iterator throws on a missing folder.
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "shots" / "first.png"));
  // F12 wrote into the data folder's screenshots/, and the details went to the log file there.
  int pngs = 0;
  for (auto& e : std::filesystem::directory_iterator(dir_ / "data" / "screenshots"))
    pngs += e.path().extension() == ".png";
  // Exactly one: the picture from F12. The one taken by "shot first" belongs in the folder given
  // by --screenshot-dir and must not turn up here as well.
  EXPECT_EQ(pngs, 1);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "quorvane.log"));
}

}  // namespace
}  // namespace qv
