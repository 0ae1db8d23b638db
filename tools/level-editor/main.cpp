// bantovelle-editor: the level designer's tool. Each command is a subcommand; this file only
// parses the command line and hands over, so that further commands (the editing window among
// them) sit beside `check` without touching it.
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/level-editor/check_command.h"

namespace {

// Exit status of a command line that cannot be run as given.
constexpr int kUsageError = 2;

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Bantovelle level tool: checks and edits the game's level files.",
               "bantovelle-editor"};
  app.set_version_flag("--version", BANTOVELLE_VERSION, "Print the version and exit");
  app.require_subcommand(1, 1);

  std::vector<std::string> files;
  CLI::App* check = app.add_subcommand(
      "check", "Read level files as the game does; print each as the editor writes it");
  check->footer(
      "Each good level is printed on one line of standard output, each bad file as\n"
      "'FILE: reason' on standard error. Exit status: 0 when every file is a level, 1 when\n"
      "any is not, 2 for a usage error.");
  check->add_option("FILE", files, "Level files, e.g. Assets/_Bantovelle/Resources/Levels/1.json")
      ->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kUsageError;
  }

  if (check->parsed()) return RunCheck(files, std::cout, std::cerr);
  return kUsageError;
}
