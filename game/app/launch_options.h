// The game's command line.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace Zendrix::app {

/// What the player (or a test) asked for on the command line.
struct LaunchOptions {
  bool headless = false;
  bool renderDemo = false;
  /// Play this level as the testing level (completing it leaves the saved level alone).
  int level = 0;
  /// Play this level file, from anywhere, as the testing level.
  std::string levelFile;
  /// Start in this scene ("Home" unless a level is asked for).
  std::string scene;
  /// Pointer input to feed, one event a line.
  std::string replayFile;
  /// In the window: write the real pointer input as a replay.
  std::string recordFile;
  /// In the window: also write the game's events to stdout, as headless runs do.
  bool logEvents = false;
  /// When to stop a headless run; by default when the attempt ends.
  std::optional<double> seconds;
  std::optional<long long> frames;
  /// Mode of the simulated ad network: on, off, ready or never; empty means on in the window
  /// and off headless.
  std::string ads;
  std::string dataDir;
  std::string resources;
  /// Where saved progress and settings live: "file" (the data folder, durable) or "memory"
  /// (nothing read or written; for batches of headless runs).
  std::string prefs = "file";
  /// Headless: after this frame, write a picture of it to screenshotFile.
  std::optional<long long> screenshotAt;
  std::string screenshotFile;
};

/// The longest --seconds: far beyond any run, and its frames still fit a 64-bit count.
inline constexpr double kMaxSeconds = 1e15;

/// Parsed options, or the exit status to leave with (after --help, --version or a usage error).
using ParsedLaunch = std::variant<LaunchOptions, int>;

/// Parses argv; prints help, version or the usage error itself.
ParsedLaunch ParseLaunchOptions(int argc, char** argv);

}  // namespace Zendrix::app
