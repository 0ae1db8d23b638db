/*
 * Turns the command line into a LaunchOptions, or into the status to exit with. Each option is
 * bound to its field along with a check, CLI11 fills the fields in during the parse, and the rules
 * that span several options or values are tested by hand afterwards. A refusal is printed before 2
 * is returned, so the caller has only to leave with the status.
 */
#include "game/app/launch_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "game/app/option_checks.h"

namespace Zendrix::app {

ParsedLaunch ParseLaunchOptions(int argc, char** argv) {
  // Fields whose options are not given keep the defaults set in the struct.
  LaunchOptions o;
  CLI::App cli{"Bantovelle: place the ball, drag to aim, let go; fade enough reflect objects.",
               "bantovelle"};
  cli.set_version_flag("--version", std::string("bantovelle ") + BANTOVELLE_VERSION);
  cli.add_flag("--headless", o.headless,
               "Run without a window or sound at fixed 1/60 s steps; print the game's events "
               "as JSON lines on stdout");
  // The check starts at 1, which leaves 0 free to mean that no level was asked for; the test
  // against --level-file below relies on that.
  cli.add_option("--level", o.level, "Play level N as the testing level (saved level untouched)")
      ->check(LevelNumber());
  cli.add_option("--level-file", o.levelFile, "Play a level file from anywhere, as --level does")
      ->check(ExistingFile("a level file"));
  cli.add_option("--scene", o.scene, "Start in this scene: Home, Loading or Ingame")
      ->check(OneOf("Home, Loading or Ingame", {"Home", "Loading", "Ingame"}));
  cli.add_option("--replay", o.replayFile,
                 "Feed pointer input from a file: lines 'FRAME down|move|up X Y' in world "
                 "units, 'FRAME click NAME' (a button by name) or 'FRAME back' (the back key); "
                 "'#' starts a comment")
      ->check(ExistingFile("a replay file"));
  cli.add_option("--record", o.recordFile, "In the window, write the pointer input as a replay")
      ->check(NotEmpty("a file to write the replay to"));
  cli.add_flag("--log-events", o.logEvents,
               "In the window, also print the game's events as JSON lines on stdout (as "
               "--headless does; sounds are not among them)");
  // The pointer is kept so that --frames can exclude this option. At the upper bound the run has
  // 1e15 * 60 = 6e16 frames, well below the 64-bit limit of about 9.2e18.
  auto* seconds = cli.add_option("--seconds", o.seconds, "Stop a headless run after S seconds")
                      ->check(NumberIn("a number of seconds from 0 up", 0.0, kMaxSeconds));
  cli.add_option("--frames", o.frames,
                 "Stop after N frames (in the window: N frames drawn, then it closes)")
      ->check(WholeNumberIn("a number of frames from 0 up", 0, LLONG_MAX))
      ->excludes(seconds);
  // The field stays empty when the option is absent, because the default depends on whether the
  // run is headless.
  cli.add_option("--ads", o.ads,
                 "Simulated ad network: on (short loads), off (no ads), ready (every ad ready at "
                 "once) or never (nothing loads); on in the window, off headless")
      ->check(OneOf("on, off, ready or never", {"on", "off", "ready", "never"}));
  cli.add_option("--data-dir", o.dataDir, "Keep saved progress in DIR (also BANTOVELLE_DATA_DIR)")
      ->check(NotEmpty("a folder for saved progress"));
  cli.add_option("--prefs", o.prefs,
                 "Keep saved progress and settings in the data folder (file, the default) or "
                 "in memory only, writing nothing (memory; for batches of headless runs)")
      ->check(OneOf("file or memory", {"file", "memory"}));
  cli.add_option("--resources", o.resources, "Read levels and other resources from DIR")
      ->check(ExistingFolder("a folder of resources"));
  cli.add_flag("--render-demo", o.renderDemo, "Show the drawing demo scene (not the game)");
  // The two values differ in kind, so both are taken as text and the frame is checked after the
  // parse. The list then holds either nothing or both words.
  std::vector<std::string> screenshotAt;
  cli.add_option("--screenshot-at", screenshotAt,
                 "Headless: after frame FRAME, write a picture of the screen as the window "
                 "would show it (720 x 1280) to the PNG file FILE")
      ->expected(2)
      ->type_name("FRAME FILE");
  cli.failure_message(FailureMessage);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version arrive here as well, with status 0 once exit has printed them. CLI11 has a
    // separate code for each kind of error, such as 105 for a refused value, and all of them
    // become 2.
    int status = cli.exit(e);
    return status == 0 ? 0 : 2;
  }
  if (o.level > 0 && !o.levelFile.empty()) {
    std::cerr << "bantovelle: --level and --level-file cannot be used together\n";
    return 2;
  }
  if (!screenshotAt.empty()) {
    std::string frameText = screenshotAt[0];
    // The validator is called directly here; an empty answer means the text was accepted.
    const std::string refused =
        WholeNumberIn("a frame number from 0 up, then a PNG file", 0, LLONG_MAX)(frameText);
    if (!refused.empty()) {
      std::cerr << "bantovelle: --screenshot-at: " << refused << "\n";
      return 2;
    }
    // This cannot throw, since the check above has refused text such as "12x" and numbers beyond
    // LLONG_MAX.
    const long long frame = std::stoll(frameText);
    // Frames count from 0 and the picture follows the step, so frame 0 shows the screen after the
    // first step and frame 59 after one second.
    if (!o.headless) {
      std::cerr << "bantovelle: --screenshot-at takes a picture in a headless run; add "
                   "--headless\n";
      return 2;
    }
    o.screenshotAt = frame;
    o.screenshotFile = screenshotAt[1];
  }
  // A headless run has no window whose input could be recorded, so the pair is refused rather than
  // one option being ignored.
  if (!o.recordFile.empty() && o.headless) {
    std::cerr << "bantovelle: --record records the window's input; use --replay with --headless\n";
    return 2;
  }
  return o;
}

}  // namespace Zendrix::app
