/*
 * Runs the solver and the tolerance measurement for the command line, one level at a time. Both
 * commands resolve each argument to a name and a file, read the text, hand it to the solver and
 * print one line or JSON object. A failure is reported on `err` and sets the status to 1, but the
 * loop goes on with the next level. RunSolve can also write a replay and a heat map, both named
 * after the level; RunTolerance looks for its stored replays under the same names.
 */
#include "tools/solver/solve_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <mutex>
#include <new>
#include <numbers>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "game/level/level_json.h"
#include "game/scenes/object_templates.h"
#include "game/services/publisher_settings.h"
#include "platform/files/files.h"
#include "platform/image/frame_capture.h"
#include "platform/image/image.h"
#include "tools/level-editor/level_manager.h"

namespace Zendrix {

namespace fs = std::filesystem;

namespace {

constexpr platform::ReadLimit kLevelFile{"a level file", kMaxLevelTextBytes};

// A level named on the command line: its name in the report and the file it is read from.
struct NamedLevel {
  std::string name;
  fs::path file;
};

// Only an argument made up wholly of the digits 0 to 9 is a number; the rest, such as "-1" or an
// empty one, is taken as a path and named by its stem. The name keeps the digits as typed: "007"
// reads level 7's file but names its outputs 007.
platform::Result<NamedLevel> Resolve(const std::string& arg, const fs::path& project) {
  const bool number = !arg.empty() && std::all_of(arg.begin(), arg.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; });
  if (!number) return NamedLevel{fs::path(arg).stem().string(), fs::path(arg)};
  int n = 0;
  // from_chars reports a number too large for an int instead of wrapping, so 2147483648 ends in
  // the failure below, as 0 does.
  auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
  if (error != std::errc() || end != arg.data() + arg.size() || n < 1) {
    return platform::Failure{"level " + platform::Excerpt(arg) +
                             ": a level number from 1 up (the most is 2147483647)"};
  }
  return NamedLevel{arg, project / editor::LevelManager::JsonPath(n)};
}

// Takes a fraction, not a percentage: 0.1234 gives "12.3%".
std::string Percent(double share) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << share * 100.0 << "%";
  return s.str();
}

// Heat map colours: from a cool blue where no direction wins to yellow where every one does.
void Blend(std::uint8_t* px, float r, float g, float b, float alpha) {
  // The pixel runs from 0 to 255 and the colour from 0 to 1, hence the factor. A pixel of 100
  // under 0.9 at alpha 0.35 becomes 65 + 80.3, cut to 145.
  px[0] = static_cast<std::uint8_t>(px[0] * (1 - alpha) + r * 255 * alpha);
  px[1] = static_cast<std::uint8_t>(px[1] * (1 - alpha) + g * 255 * alpha);
  px[2] = static_cast<std::uint8_t>(px[2] * (1 - alpha) + b * 255 * alpha);
}

// The level as the game shows it once its objects have grown in, with each placement of the
// grid drawn as a square coloured by the share of its shots that won.
platform::Result<void> WriteHeatmap(const fs::path& file, const std::string& levelText,
                                    const solver::LevelReport& report,
                                    const scenes::SceneSettings& base) {
  constexpr int kWidth = 360;
  constexpr int kHeight = 640;
  // The view is 10 units high, so a unit is 64 pixels and the 360 pixels of width show 5.625
  // units.
  constexpr float kPixelsPerUnit = kHeight / 10.0f;
  // A fresh run of the level's own text, on which no shot is fired, so every object is still in
  // the picture.
  solver::ShotEngine engine(levelText, base);
  if (!engine.WaitUntilReady()) return platform::Failure{"the level never got ready to play"};
  for (int f = 0; f < 40; ++f) engine.Idle();
  auto picture =
      platform::RenderDetached(engine.GetEngine(), kWidth, kHeight, scenes::kBackgroundColor, 3);
  if (!picture) return platform::Failure{picture.Error()};
  platform::Image& image = picture.Value();
  // Half a square's side, at 80% of the grid spacing so that neighbours stay apart: a step of 0.5
  // gives 12.8 pixels.
  const float half = report.gridStep * 0.5f * kPixelsPerUnit * 0.8f;
  for (const solver::PlacementCell& cell : report.cells) {
    // No press placed a ball here, so there is no share to show, and the division below would be
    // by zero.
    if (cell.shots == 0) continue;
    const float share = static_cast<float>(cell.wins) / cell.shots;
    const float cx = kWidth * 0.5f + cell.at.x * kPixelsPerUnit;
    // World y points up and picture rows run down, so y is subtracted: the point (1, 2) lands on
    // pixel (244, 192).
    const float cy = kHeight * 0.5f - cell.at.y * kPixelsPerUnit;
    float r = 0.15f, g = 0.3f, b = 0.9f;
    float alpha = 0.35f;
    if (cell.wins > 0) {
      // The square root spreads out the small shares, which would otherwise look alike: a share of
      // 0.04 gives s = 0.2, so green 0.31 and alpha 0.62.
      const float s = std::sqrt(share);
      r = 0.9f + 0.1f * s;
      g = 0.15f + 0.8f * s;
      b = 0.1f;
      alpha = 0.55f + 0.35f * s;
    }
    for (int y = static_cast<int>(cy - half); y < static_cast<int>(cy + half); ++y) {
      for (int x = static_cast<int>(cx - half); x < static_cast<int>(cx + half); ++x) {
        // Squares near the edge may reach past the picture; those pixels are skipped.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
        Blend(&image.pixels[(static_cast<size_t>(y) * image.width + x) * image.channels], r, g, b,
              alpha);
      }
    }
  }
  auto png = platform::EncodeImagePng(image);
  if (!png) return platform::Failure{png.Error()};
  std::error_code ec;
  // The error code is not looked at, because without the folder the write below fails and its
  // error is returned.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  return platform::WriteFileAtomically(file, png.Value());
}

// The angle is brought into a single turn, since the search turns shots a little either way and
// can go below zero: -90 degrees prints as 270.
std::string ShotText(const solver::Shot& shot) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(2) << "press (" << shot.at.x << ", " << shot.at.y
    << ") at frame " << shot.frame << ", aim " << std::setprecision(1)
    << std::fmod(shot.angle * 180.0 / std::numbers::pi + 360.0, 360.0) << " deg";
  return s.str();
}

}  // namespace

std::string ReplayText(const std::string& levelName, const solver::LevelReport& report) {
  std::string text =
      "# Level " + levelName + ": a winning shot found by bantovelle-editor solve.\n";
  for (const app::ReplayEvent& e : report.replay) text += app::FormatReplayLine(e) + "\n";
  return text;
}

int RunSolve(const SolveOptions& o, std::ostream& out, std::ostream& err) {
  scenes::SceneSettings base;
  base.publisher = Zendrix::LoadPublisherSettings();
  int status = 0;
  // The heat map path is a folder when several levels need a picture each, when it already is one,
  // or when it does not end in ".png". For level 12, "maps" gives maps/12.png while "map.png" is
  // the file itself. The comparison is exact, so "map.PNG" counts as a folder.
  const bool heatmapFolder =
      !o.heatmap.empty() && (o.levels.size() > 1 || fs::is_directory(o.heatmap) ||
                             fs::path(o.heatmap).extension() != ".png");
  std::mutex progressLock;
  for (size_t i = 0; i < o.levels.size(); ++i) {
    const platform::Result<NamedLevel> resolved = Resolve(o.levels[i], o.project);
    if (!resolved) {
      err << "bantovelle-editor: solve: " << resolved.Error() << "\n";
      status = 1;
      continue;
    }
    const NamedLevel& level = resolved.Value();
    platform::Result<std::string> text = platform::ReadTextFile(level.file, kLevelFile);
    if (!text) {
      err << "bantovelle-editor: solve: " << text.Error() << "\n";
      status = 1;
      continue;
    }
    // A copy for each level, because the callback set below refers to this level's name and index.
    solver::SolveSettings search = o.search;
    if (o.progress) {
      search.progress = [&, i](long long done, long long planned) {
        // The solver calls this from its worker threads, so the lock keeps one bar from being
        // written into another.
        std::lock_guard lock(progressLock);
        const int width = 30;
        // The count also takes in the noisy repeats, which are not part of `planned`, so it can
        // pass the plan; the cap keeps the bar at 30 characters. 5 of 20 fills 7.
        const int filled =
            planned ? static_cast<int>(std::min(1.0, double(done) / planned) * width) : 0;
        std::fprintf(stderr, "\rlevel %s (%zu/%zu) [%s%s] %lld shots", level.name.c_str(), i + 1,
                     o.levels.size(), std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), done);
        std::fflush(stderr);
      };
    }
    solver::LevelReport report;
    // A worker thread's failure is rethrown on this thread by the solver, so it can be caught here
    // and costs only this level. The assignment has not happened then, and the report holds
    // nothing but the error.
    try {
      report = solver::SolveLevel(text.Value(), search, base);
    } catch (const std::bad_alloc&) {
      report.error = "out of memory during the search (fewer --jobs need less)";
    } catch (const std::system_error& e) {
      report.error = std::string("the search could not go on: ") + e.what();
    }
    // Wipes the bar before anything else is printed, so that messages do not run into it.
    if (o.progress) std::fprintf(stderr, "\r\033[K");
    if (!report.error.empty()) {
      err << "bantovelle-editor: solve: " << level.file.string() << ": " << report.error << "\n";
      status = 1;
      continue;
    }
    // Not an error that ends the level: its heat map and figures are still written.
    if (!report.found) status = 1;

    std::string replayFile;
    if (report.found && !o.replays.empty()) {
      std::error_code ec;
      fs::create_directories(o.replays, ec);
      const fs::path path = fs::path(o.replays) / (level.name + ".replay");
      if (auto w = platform::WriteFileAtomically(path, ReplayText(level.name, report)); !w) {
        err << "bantovelle-editor: solve: cannot write " << path.string() << ": " << w.Error()
            << "\n";
        status = 1;
      } else {
        // Set only once the file is written, so the JSON shows null for a replay that failed or
        // was not asked for.
        replayFile = path.string();
      }
    }
    std::string heatmapFile;
    if (!o.heatmap.empty()) {
      const fs::path path =
          heatmapFolder ? fs::path(o.heatmap) / (level.name + ".png") : fs::path(o.heatmap);
      if (auto w = WriteHeatmap(path, text.Value(), report, base); !w) {
        err << "bantovelle-editor: solve: cannot write the heat map " << path.string() << ": "
            << w.Error() << "\n";
        status = 1;
      } else {
        heatmapFile = path.string();
      }
    }

    if (o.json) {
      // The ordered kind keeps the keys in the order they are set here.
      nlohmann::ordered_json j;
      j["level"] = level.name;
      j["file"] = level.file.string();
      j["found"] = report.found;
      j["bestPercent"] = report.bestPercent;
      j["threshold"] = report.threshold;
      j["moves"] = report.moves;
      j["reflectObjects"] = report.reflectObjects;
      j["obstacles"] = report.obstacles;
      j["sampled"] = report.sampled;
      j["wins"] = report.wins;
      j["winShare"] = report.WinShare();
      j["trapped"] = report.trapped;
      j["refined"] = report.refined;
      j["cycleFrames"] = report.cycleFrames;
      // Null means that no repeats were measured, which differs from a measured tolerance of 0.
      j["tolerance"] =
          report.repeats ? nlohmann::ordered_json(report.tolerance) : nlohmann::ordered_json();
      j["repeats"] = report.repeats;
      j["seconds"] = std::round(report.seconds * 1000.0) / 1000.0;
      if (report.winningShot) {
        // The angle stays in radians here, as the solver holds it; the text form prints degrees.
        j["shot"] = {{"x", report.winningShot->at.x},
                     {"y", report.winningShot->at.y},
                     {"angle", report.winningShot->angle},
                     {"frame", report.winningShot->frame}};
      } else {
        j["shot"] = nullptr;
      }
      j["replay"] =
          replayFile.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(replayFile);
      j["heatmap"] =
          heatmapFile.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(heatmapFile);
      // A file's name need not be UTF-8: what is not stands as U+FFFD.
      out << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    } else {
      // The shot is dereferenced only when `found` is set, and the solver sets the two together.
      out << "level " << level.name << ": "
          << (report.found ? "winning shot found (" + ShotText(*report.winningShot) + ")"
                           : std::string("No winning shot found"))
          << "; best share " << report.bestPercent << "% (threshold " << report.threshold << "%); "
          << Percent(report.WinShare()) << " of " << report.sampled << " sampled shots win; "
          << report.trapped << " trapped; "
          << (report.repeats ? "tolerance " + Percent(report.tolerance) + " of " +
                                   std::to_string(report.repeats) + " noisy repeats; "
                             : std::string())
          << std::fixed << std::setprecision(2) << report.seconds << " s\n";
    }
    // Flushed after each level, so a reader at the other end of a pipe sees each result as it
    // comes.
    out.flush();
  }
  return status;
}

int RunTolerance(const ToleranceOptions& o, std::ostream& out, std::ostream& err) {
  scenes::SceneSettings base;
  base.publisher = Zendrix::LoadPublisherSettings();
  // Drawn once from a fixed seed, so every level is held to the same noise and a later run repeats
  // it.
  const std::vector<solver::ShotNoise> noise = solver::FingerNoise(o.repeats);
  constexpr platform::ReadLimit kReplayFile{"a replay", 64 << 20};
  int status = 0;
  for (const std::string& arg : o.levels) {
    const platform::Result<NamedLevel> resolved = Resolve(arg, o.project);
    if (!resolved) {
      err << "bantovelle-editor: tolerance: " << resolved.Error() << "\n";
      status = 1;
      continue;
    }
    const NamedLevel& level = resolved.Value();
    platform::Result<std::string> text = platform::ReadTextFile(level.file, kLevelFile);
    if (!text) {
      err << "bantovelle-editor: tolerance: " << text.Error() << "\n";
      status = 1;
      continue;
    }
    const fs::path replayFile = fs::path(o.replays) / (level.name + ".replay");
    platform::Result<std::string> replayText = platform::ReadTextFile(replayFile, kReplayFile);
    if (!replayText) {
      err << "bantovelle-editor: tolerance: level " << level.name << ": " << replayText.Error()
          << "\n";
      status = 1;
      continue;
    }
    platform::Result<std::vector<app::ReplayEvent>> replay = app::ParseReplay(replayText.Value());
    if (!replay) {
      err << "bantovelle-editor: tolerance: " << replayFile.string() << ": " << replay.Error()
          << "\n";
      status = 1;
      continue;
    }
    // The stored shot is first played as it stands. The noisy repeats cost a fresh run of the
    // level each, so they are left out when it already fails, and the tolerance is then 0.
    const bool completes = solver::ReplayCompletes(text.Value(), replay.Value(), base);
    const double tolerance =
        completes ? solver::Tolerance(text.Value(), replay.Value(), noise, base, o.jobs) : 0.0;
    // Whole repeats against the floor, so that 32 of 40 meets 80%.
    const bool meets =
        completes && tolerance * noise.size() + 1e-9 >= o.floor / 100.0 * noise.size();
    // With a floor of 80 and 40 repeats, 32 completions pass and 31 do not; the tiny addend above
    // absorbs rounding. With the default floor of 0, a shot fails only by not completing its
    // level.
    if (!meets) status = 1;
    if (o.json) {
      nlohmann::ordered_json j;
      j["level"] = level.name;
      j["replay"] = replayFile.string();
      j["completes"] = completes;
      j["tolerance"] = tolerance;
      j["repeats"] = noise.size();
      // Given as a fraction, so that it compares directly with `tolerance`; the option itself is
      // in percent.
      j["floor"] = o.floor / 100.0;
      j["meetsFloor"] = meets;
      out << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    } else {
      out << "level " << level.name << ": "
          << (completes ? "tolerance " + Percent(tolerance) + " of " +
                              std::to_string(noise.size()) + " noisy repeats"
                        : std::string("its stored shot does not complete it"));
      if (o.floor > 0) {
        out << (meets ? " (floor " : " BELOW THE FLOOR (") << o.floor << "%)";
      }
      out << "\n";
    }
    out.flush();
  }
  return status;
}

}  // namespace Zendrix
