// quorvane-sim's command line: values that are not usable are refused with a message naming the option,
// a missing balance file is an error, and --help after a command prints that command's help.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace qv::test {
namespace {

// Result of one program run. exitCode stays -1 when the pipe cannot be opened. That value is
// neither 0 nor 128 and above, so in a case that expects a refusal it is the search in the empty
// output that fails.
struct SimRun {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

// The command goes through the shell. The program's path is put in single quotes so that spaces
// survive, while args is passed on as written and must bring its own quotes, as the --start and
// --balance cases do.
SimRun RunSim(const std::string& args) {
  const std::filesystem::path exe = std::filesystem::path(QUORVANE_BINARY_DIR) / "quorvane-sim";
  SimRun r;
  FILE* p = popen(("'" + exe.string() + "' " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  // fgets takes at most 4095 characters at a time; a longer line comes in pieces, which the
  // appending joins again.
  std::array<char, 4096> buf;
  while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  // Comes after the output has been read to its end: it waits for the command to finish and
  // returns a wait status, which still has to be decoded.
  const int status = pclose(p);
  // Death by a signal becomes 128 plus the signal's number, as shells report it: signal 11 gives
  // 139. A crash therefore shows as 128 or more whether the shell reports it or was itself
  // replaced by the program.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

struct CommandCase {
  const char* args;
  bool ok;
  const char* says;  // expected in the output
};

TEST(SimCommand, ValuesAreCheckedAndHelpBelongsToTheCommand) {
  if (!std::filesystem::exists(std::filesystem::path(QUORVANE_BINARY_DIR) / "quorvane-sim"))
    GTEST_SKIP() << "quorvane-sim is not built";
  // In the --start texts a slash ends a row and a dot is an empty cell. 3 is not a power of two; 1
  // is one and must still be refused; 2147483648 is one more than a signed 32-bit int can hold.
  // The accepted board moves two 1024 blocks left, which merge into 2048.
  const CommandCase cases[] = {
      {"battle --count nan", false, "--count needs a finite number"},
      {"battle --count inf", false, "--count needs a finite number"},
      {"battle --count -5", false, "--count must be from 1 to 100000"},
      {"battle --count 2.5", false, "--count needs a whole number"},
      {"battle --max-seconds -5", false, "--max-seconds must be above 0"},
      {"battle --max-seconds 0", false, "--max-seconds must be above 0"},
      {"battle --max-seconds -inf", false, "--max-seconds needs a finite number"},
      {"battle --seed nan", false, "--seed needs a finite number"},
      {"battle --seed -1", false, "--seed must be from 0"},
      {"battle --difficulty nan", false, "--difficulty needs a finite number"},
      {"battle --difficulty -1", false, "--difficulty must be above 0"},
      {"battle --rank -3", false, "--rank must be from 0"},
      {"battle --trace -1", false, "--trace must be from 0"},
      {"battle --level 12", false, "--level must be from 1 to 11"},
      {"battle --progress -1", false, "--progress must be from 0"},
      {"battle --stage 0", false, "--stage must be from 1"},
      {"battle --stage 999", false, "no such stage"},
      {"battle --stage 3 --difficulty 2", false, "leave out --op-deck and --difficulty"},
      {"battle --count", false, "missing value for --count"},
      {"battle --colour red", false, "unknown option --colour"},
      {"battle --balance /nonexistent/balance.json", false,
       "--balance /nonexistent/balance.json: no such file"},
      {"battle --help", true, "usage: quorvane-sim battle"},
      {"battle --count 3 --help", true, "--progress N"},
      {"gauntlet --help", true, "usage: quorvane-sim gauntlet"},
      {"gauntlet --appearances nan", false, "--appearances needs a finite number"},
      {"gauntlet --progress 2.5", false, "--progress needs a whole number"},
      {"board --help", true, "usage: quorvane-sim board"},
      {"board --start \"3 3 . ./. . . ./. . . ./. . . .\" --moves L", false, "3 is not a block number"},
      {"board --start \"2 2 . ./. . . ./. . . ./. . . 2147483648\" --moves L", false, "not a"},
      {"board --start \"1 . . ./. . . ./. . . ./. . . .\" --moves L", false, "1 is not a block number"},
      {"board --start \"1024 1024 . ./. . . ./. . . ./. . . .\" --moves L", true, "2048"},
      {"--help", true, "usage: quorvane-sim board|battle|gauntlet"},
      {"battle --count 1 --seed 3 --max-seconds 5 --quiet", true, "\"battles\":1"},
  };
  for (const CommandCase& c : cases) {
    const SimRun r = RunSim(c.args);
    EXPECT_EQ(r.exitCode == 0, c.ok) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    // Needed beside the first check: a crash also ends with a non-zero code and would otherwise
    // count as a refusal.
    EXPECT_LT(r.exitCode, 128) << c.args << " crashed\n" << r.output;
  }
}

TEST(SimCommand, ABrokenBalanceFileIsAnErrorNotACrash) {
  if (!std::filesystem::exists(std::filesystem::path(QUORVANE_BINARY_DIR) / "quorvane-sim"))
    GTEST_SKIP() << "quorvane-sim is not built";
  const auto dir = std::filesystem::temp_directory_path() / "qv_sim_balance";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* text;
    const char* says;
  };
  // 1e999 is beyond the range of a double (about 1.8e308), 0 is a well-formed number that is not
  // usable, the third text misspells the field and the last one breaks off. The message must quote
  // the value or field at fault, or name the file when the text cannot be parsed.
  for (const Case& c :
       {Case{R"({"balance": {"EnemySpeed": 1e999}})", "1e999"},
        Case{R"({"balance": {"EnemySpeed": 0}})", "EnemySpeed"},
        Case{R"({"balance": {"EnemySpeeed": 3}})", "EnemySpeeed"}, Case{"{", "balance.json"}}) {
    const auto file = dir / "balance.json";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(c.text, f);
    // Closing writes out the buffered text, so it must come before the program is started on the
    // file.
    std::fclose(f);
    const SimRun r = RunSim("battle --count 1 --max-seconds 5 --balance '" + file.string() + "'");
    EXPECT_NE(r.exitCode, 0) << c.text << "\n" << r.output;
    EXPECT_LT(r.exitCode, 128) << c.text << " crashed\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.text << "\n" << r.output;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv::test
