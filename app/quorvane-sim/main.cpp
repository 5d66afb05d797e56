// quorvane-sim: headless tools around the game rules (boards, battles, gauntlets, stage progression).
#include <cstdio>
#include <cstring>
#include <string>

int RunBoardCommand(int argc, char** argv);        // BoardCommand.cpp
int RunBattleCommand(int argc, char** argv);       // BattleCommand.cpp
int RunGauntletCommand(int argc, char** argv);     // GauntletCommand.cpp
int RunProgressionCommand(int argc, char** argv);  // ProgressionCommand.cpp
int main(int argc, char** argv) {
  // The command name is cut off, so argv[0] inside a command is already its first option and its
  // loop starts at 0.
  if (argc >= 2 && std::strcmp(argv[1], "board") == 0) return RunBoardCommand(argc - 2, argv + 2);
  if (argc >= 2 && std::strcmp(argv[1], "battle") == 0) return RunBattleCommand(argc - 2, argv + 2);
  if (argc >= 2 && std::strcmp(argv[1], "gauntlet") == 0) return RunGauntletCommand(argc - 2, argv + 2);
  if (argc >= 2 && std::strcmp(argv[1], "progression") == 0) return RunProgressionCommand(argc - 2, argv + 2);
  if (argc >= 2 && (std::strcmp(argv[1], "--version") == 0)) {
    std::printf("quorvane-sim %s\n", QUORVANE_VERSION);
    return 0;
  }
  const char* usage =
      "usage: quorvane-sim board|battle|gauntlet|progression [options]   (each prints its own help with "
      "--help)\n"
      "       quorvane-sim --version\n";
  // Help that was asked for goes to standard output with code 0; the same text after a missing or
  // unknown command goes to standard error with code 2, so a calling script can tell them apart.
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(usage, stdout);
    return 0;
  }
  // With no command at all there is no name to quote, so only the usage is printed.
  if (argc >= 2) std::fprintf(stderr, "quorvane-sim: unknown command '%s'\n", argv[1]);
  std::fputs(usage, stderr);
  return 2;
}
