// bantovelle-editor: the level designer's tool. Each command is a subcommand with its own entry
// in the table below; this file only parses the command line and hands over, so that a new
// command is one more entry beside the others.
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "game/app/option_checks.h"

#include "game/app/game_app.h"
#include "tools/level-editor/check_command.h"
#include "tools/level-editor/editor_app.h"
#include "tools/level-editor/project_commands.h"
#include "tools/solver/solve_command.h"

namespace Zendrix::editor {

namespace {

// Exit status of a command line that cannot be run as given.
constexpr int kUsageError = 2;

// A subcommand and what runs when it was given.
struct Command {
  // Owned by the CLI::App it was added to, so the pointer stays valid for as long as main's `app`
  // does.
  CLI::App* app;
  // Called after parsing, at most once; its return value becomes the exit status of the process.
  std::function<int()> run;
};

}  // namespace

}  // namespace Zendrix::editor

// Builds the whole option tree, parses once, then runs one command or the window. The option
// targets are locals that CLI11 writes to through references during app.parse, so none holds the
// user's value before that, and they must outlive the command that reads them.
int main(int argc, char** argv) {
  using namespace Zendrix;
  using namespace Zendrix::editor;
  platform::SetAppIdentity(app::GameIdentity("bantovelle-editor"));
  CLI::App app{
      "Bantovelle level editor: lays out, checks and edits the game's levels. Without a\n"
      "subcommand it opens the editor window.",
      "bantovelle-editor"};
  // CLI11 handles this flag by throwing a CLI::Success out of app.parse, so it ends in the first
  // catch below and no command runs.
  app.set_version_flag("--version", BANTOVELLE_VERSION, "Print the version and exit");
  // Without a subcommand the editor window opens.
  app.require_subcommand(0, 1);
  // Options of the whole tool may stand before or after the subcommand.
  app.fallthrough();
  app.footer(
      "Every path is relative to the project folder: levels are\n"
      "Assets/_Bantovelle/Resources/Levels/N.json, screenshots "
      "Assets/_Bantovelle/Screenshots/N.png.\n"
      "Exit status: 0 done, 1 a command failed (the message names the file and the cause),\n"
      "2 a usage error.");

  // An option that is not given leaves its target untouched, so "." stays in place and does not
  // pass through the folder check.
  std::string project = ".";
  app.add_option("--project", project, "The project folder (default: the current folder)")
      ->type_name("DIR")
      ->check(app::ExistingFolder("a project folder"));

  // The --open option writes straight into this struct; its project and game are copied in after
  // parsing, just before the window opens.
  EditorOptions window;
  std::string game;
  app.add_option("--game", game,
                 "The window's Play button starts this game binary (default: bantovelle beside "
                 "the editor)")
      ->type_name("FILE");
  app.add_option("--open", window.open, "The window opens level N at start")
      ->type_name("N")
      ->check(app::LevelNumber());

  std::vector<Command> commands;
  // Captures `project` by reference and builds the path on each call. It must be called from a
  // command's run or after app.parse; called while the options are being set up it would give "."
  // whatever the user typed.
  const auto projectPath = [&project] { return std::filesystem::path(project); };

  std::vector<std::string> files;
  // A subcommand copies the fall-through setting of its parent when it is created, so
  // app.fallthrough() has to stay above this first add_subcommand. That is what lets `count
  // --project DIR` work as well as `--project DIR count`.
  CLI::App* check = app.add_subcommand(
      "check", "Read level files as the game does; print each as the editor writes it");
  check->footer(
      "Each good level is printed on one line of standard output, each bad file as\n"
      "'FILE: reason' on standard error. With --warnings, each level's layout warnings are\n"
      "printed instead, as 'FILE: warning'. Exit status: 0 when every file is a level (and,\n"
      "with --warnings, none has a warning), 1 when any is not, 2 for a usage error.");
  check->add_option("FILE", files, "Level files, e.g. Assets/_Bantovelle/Resources/Levels/1.json")
      ->required();
  bool warnings = false;
  check->add_flag("--warnings", warnings, "Print the editor's layout warnings of each level");
  // The lambda holds references, so `warnings` and `files` are read when the command runs, not
  // here where they are still false and empty. The project folder is not passed on.
  commands.push_back({check, [&] {
                        return warnings ? RunCheckWarnings(files, std::cout, std::cerr)
                                        : RunCheck(files, std::cout, std::cerr);
                      }});

  // Commands without options of their own are created inside the table entry, since nothing needs
  // their pointer afterwards.
  commands.push_back({app.add_subcommand("count", "Print how many levels the project has"),
                      [&] { return RunCount(projectPath(), std::cout, std::cerr); }});
  commands.push_back(
      {app.add_subcommand("create", "Create the next new level's empty file; print its number"),
       [&] { return RunCreate(projectPath(), std::cout, std::cerr); }});

  // Shared by the commands that take a single N. They cannot overwrite each other's value, because
  // at most one subcommand is accepted on a command line.
  int level = 0;
  // Adds the required N to a command. The reference to `level` is kept by the option, which is why
  // `level` is declared outside the lambda.
  const auto levelArgument = [&level](CLI::App* command) {
    command->add_option("N", level, "Level number")->required()->check(app::LevelNumber());
  };
  CLI::App* isEmpty = app.add_subcommand(
      "is-empty", "Print true when level N's file holds nothing but white space, else false");
  levelArgument(isEmpty);
  commands.push_back(
      {isEmpty, [&] { return RunIsEmpty(projectPath(), level, std::cout, std::cerr); }});

  CLI::App* screenshot = app.add_subcommand(
      "screenshot", "Render level N off screen and write its 340x500 screenshot");
  levelArgument(screenshot);
  commands.push_back(
      {screenshot, [&] { return RunScreenshot(projectPath(), level, std::cout, std::cerr); }});

  commands.push_back({app.add_subcommand("screenshot-all", "Write the screenshot of every level"),
                      [&] { return RunScreenshotAll(projectPath(), std::cout, std::cerr); }});

  // Filled by the options below. The defaults quoted in their help texts are plain text: an option
  // left out keeps the initial value of its struct field, so a changed default has to be changed
  // in both places.
  SolveOptions solve;
  CLI::App* solveCmd = app.add_subcommand(
      "solve", "Search for a winning shot of each level, playing the game headless");
  solveCmd->footer(
      "LEVEL is a level number of the project or a level file. For each level: whether a\n"
      "winning shot was found, the best share reached, the share of sampled shots that win\n"
      "(the difficulty figure), the shots trapped on screen for a minute, and the time taken.\n"
      "Exit status: 0 when every level has a winning shot, 1 when any has none (\"No winning\n"
      "shot found\") or cannot be read, 2 for a usage error.");
  solveCmd->add_option("LEVEL", solve.levels, "Level numbers or level files")
      ->required()
      ->check(app::LevelNumberOrFile());
  solveCmd
      ->add_option("--jobs,-j", solve.search.jobs, "Threads, one engine each (default: every core)")
      ->check(app::WholeNumberIn("a thread count from 1 up", 1, solver::kMostJobs));
  solveCmd->add_flag("--json", solve.json, "One JSON object a level on standard output");
  solveCmd->add_option("--replays", solve.replays, "Write each winning shot as DIR/N.replay")
      ->type_name("DIR");
  solveCmd
      ->add_option("--heatmap", solve.heatmap,
                   "Draw where the wins are: FILE.png for one level, else DIR/N.png")
      ->type_name("FILE.png|DIR");
  solveCmd
      ->add_option("--grid", solve.search.gridStep, "Placement spacing, world units (default 0.5)")
      ->check(app::NumberIn("a placement spacing from 0.05 to 5 world units", 0.05, 5.0));
  solveCmd
      ->add_option("--directions", solve.search.directions,
                   "Directions round the circle (default 24)")
      ->check(app::WholeNumberIn("a number of directions from 1 to 3600", 1, 3600));
  // Zero is accepted here and switches the tolerance measurement off, unlike the option of the
  // same name under `tolerance`, which starts at 1.
  solveCmd
      ->add_option("--repeats", solve.search.repeats,
                   "Noisy repeats that measure a winning shot's tolerance; 0 for none (default 40)")
      ->check(app::WholeNumberIn("a number of repeats from 0 to 10000", 0, 10000));
  solveCmd
      ->add_option("--moments", solve.search.moments,
                   "Passes at other launch moments for levels that move (default 2)")
      ->check(app::WholeNumberIn("a number of passes from 1 to 100", 1, 100));
  commands.push_back({solveCmd, [&] {
                        // Set here rather than beside the declaration, because --project has its
                        // final value only once parsing is over.
                        solve.project = projectPath();
                        // Descriptor 2 is standard error. Redirecting the results, as in `solve 3
                        // --json > out.json`, therefore leaves progress on, while `2> log` turns
                        // it off and keeps it out of the log.
                        solve.progress = isatty(2) != 0;
                        return RunSolve(solve, std::cout, std::cerr);
                      }});

  ToleranceOptions tolerance;
  CLI::App* toleranceCmd = app.add_subcommand(
      "tolerance", "Measure how many noisy repeats of each level's stored shot still win");
  toleranceCmd->footer(
      "Plays each level's stored shot (DIR/N.replay) again as a finger would: the placement\n"
      "moved by a Gaussian of 0.07 world units, the aim turned by one of 1.5 degrees, the\n"
      "release early or late by one of 3 frames (a fixed seed), each repeat on a fresh run.\n"
      "Exit status: 0 when every shot completes its level and reaches --floor, 1 otherwise,\n"
      "2 for a usage error.");
  toleranceCmd->add_option("LEVEL", tolerance.levels, "Level numbers or level files")
      ->required()
      ->check(app::LevelNumberOrFile());
  toleranceCmd
      ->add_option("--replays", tolerance.replays,
                   "The stored shots, DIR/N.replay (default Assets/_Bantovelle/Solutions)")
      ->type_name("DIR");
  // Given in percent, not as a fraction: with 40 repeats, a floor of 90 asks for 36 that win.
  toleranceCmd
      ->add_option("--floor", tolerance.floor,
                   "The share of repeats each shot must complete, percent (default 0)")
      ->check(app::NumberIn("a share from 0 to 100 percent", 0.0, 100.0));
  // At least one repeat is needed, since the command reports a share of the repeats and there is
  // no share of none.
  toleranceCmd->add_option("--repeats", tolerance.repeats, "Noisy repeats a shot (default 40)")
      ->check(app::WholeNumberIn("a number of repeats from 1 to 10000", 1, 10000));
  toleranceCmd->add_option("--jobs,-j", tolerance.jobs, "Threads (default: every core)")
      ->check(app::WholeNumberIn("a thread count from 1 up", 1, solver::kMostJobs));
  toleranceCmd->add_flag("--json", tolerance.json, "One JSON object a level on standard output");
  commands.push_back({toleranceCmd, [&] {
                        tolerance.project = projectPath();
                        return RunTolerance(tolerance, std::cout, std::cerr);
                      }});

  // Used by app.exit for the text of a parse error, so it has to be set before the catch blocks
  // below can run.
  app.failure_message(app::FailureMessage);
  try {
    // CLI::Success derives from CLI::ParseError, so its handler must come first; the other way
    // round, --help would end with the usage error status.
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help, --version
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Called for the message it prints. The status it returns is CLI11's own code for the kind of
    // error, which is dropped so that every usage error gives 2.
    app.exit(e);
    return kUsageError;
  }

  for (const Command& c : commands) {
    // At most one entry can have been parsed, so the order of the table does not matter. When none
    // was, control falls through to the window.
    if (c.app->parsed()) return c.run();
  }
  window.project = projectPath();
  // Still empty when --game was not given, and handed on like that.
  window.game = game;
  return RunEditorWindow(window);
}
