/*
 * Runs the level solver on small fixture levels and checks its report: whether a winning shot
 * exists, how many sampled shots win, and which replay is stored. Fixture loads the level text and
 * Coarse supplies cheap search settings, which a test adjusts before calling SolveLevel. Stored
 * replays are then run again through ReplayCompletes or Tolerance, so a report is checked against
 * fresh runs and not just against itself. One test works without a level and checks how noise is
 * drawn and applied to a shot's replay events.
 */
#include "tools/solver/solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/files/files.h"

namespace Zendrix {

namespace {

// A failed read is recorded with EXPECT, which does not stop the test, and gives an empty string.
// The caller's own checks on the solver's report then fail as well, with the file name already in
// the log.
std::string Fixture(const std::string& name) {
  auto text = platform::ReadTextFile("tests/fixtures/solver/" + name, {"a level file", 1 << 20});
  EXPECT_TRUE(text) << name;
  return text ? text.Value() : std::string();
}

// A wide grid step and few directions keep the number of simulated shots small. Settings not set
// here keep the solver's defaults, and a test that needs repeats sets them on the returned copy.
solver::SolveSettings Coarse(int jobs) {
  solver::SolveSettings s;
  s.gridStep = 1.0f;
  s.directions = 8;
  s.jobs = jobs;
  return s;
}

TEST(Solver, FindsAWinningShotWhoseReplayCompletesTheLevelOnEveryThreadCount) {
  const std::string level = Fixture("one_object.json");
  // One job and several must give the same verdict, so the same checks run for both.
  for (int jobs : {1, 3}) {
    solver::LevelReport report = solver::SolveLevel(level, Coarse(jobs), {});
    ASSERT_TRUE(report.error.empty()) << report.error;
    EXPECT_TRUE(report.found) << "jobs " << jobs;
    EXPECT_EQ(report.bestPercent, 0);
    EXPECT_GT(report.wins, 0);
    EXPECT_LT(report.wins, report.sampled) << "most directions miss a single object";
    EXPECT_EQ(report.trapped, 0);
    EXPECT_EQ(report.cycleFrames, 1);
    // Fatal on purpose: a replay of another length is not worth running in the next check.
    ASSERT_EQ(report.replay.size(), 3u);
    EXPECT_TRUE(solver::ReplayCompletes(level, report.replay, {}));
  }
}

// Everything the solver reports but the time it took.
void ExpectSameReport(const solver::LevelReport& a, const solver::LevelReport& b,
                      const std::string& what) {
  EXPECT_EQ(a.found, b.found) << what;
  EXPECT_EQ(a.bestPercent, b.bestPercent) << what;
  EXPECT_EQ(a.sampled, b.sampled) << what;
  EXPECT_EQ(a.wins, b.wins) << what;
  EXPECT_EQ(a.trapped, b.trapped) << what;
  EXPECT_EQ(a.refined, b.refined) << what;
  EXPECT_EQ(a.cycleFrames, b.cycleFrames) << what;
  // Tolerances are compared exactly, without a margin: splitting the work among threads may not
  // change even the last bit.
  EXPECT_EQ(a.tolerance, b.tolerance) << what;
  EXPECT_EQ(a.toleranceShots, b.toleranceShots) << what;
  // ASSERT leaves this helper when the sizes differ, so the loop below never indexes past the end
  // of b.replay. It does not end the calling test.
  ASSERT_EQ(a.replay.size(), b.replay.size()) << what;
  for (size_t i = 0; i < a.replay.size(); ++i) {
    EXPECT_EQ(a.replay[i].frame, b.replay[i].frame) << what;
    EXPECT_EQ(a.replay[i].world.x, b.replay[i].world.x) << what;
    EXPECT_EQ(a.replay[i].world.y, b.replay[i].world.y) << what;
  }
  for (size_t i = 0; i < a.cells.size() && i < b.cells.size(); ++i) {
    EXPECT_EQ(a.cells[i].wins, b.cells[i].wins) << what << ", cell " << i;
  }
}

TEST(Solver, AMovingLevelGivesTheSameFiguresOnEveryThreadCountAndEveryRun) {
  const std::string level = Fixture("moving.json");
  solver::SolveSettings settings = Coarse(1);
  settings.repeats = 8;
  const solver::LevelReport one = solver::SolveLevel(level, settings, {});
  ASSERT_TRUE(one.error.empty()) << one.error;
  ASSERT_TRUE(one.found);
  EXPECT_GT(one.cycleFrames, 1) << "the fixture's objects move";
  EXPECT_GT(one.wins, 0);
  for (int jobs : {4, 2}) {
    // Only the job count changes between runs, so a difference from the single-job report comes
    // from threading or from state left by an earlier run.
    settings.jobs = jobs;
    ExpectSameReport(one, solver::SolveLevel(level, settings, {}), "jobs " + std::to_string(jobs));
  }
}

TEST(Solver, TheStoredShotIsReleasedTwoSecondsAfterTheBuildAndItsToleranceHoldsOnFreshRuns) {
  for (const char* name : {"one_object.json", "moving.json"}) {
    const std::string level = Fixture(name);
    solver::SolveSettings settings = Coarse(2);
    settings.repeats = 16;
    const solver::LevelReport report = solver::SolveLevel(level, settings, {});
    ASSERT_TRUE(report.found) << name;
    ASSERT_EQ(report.replay.size(), 3u) << name;
    EXPECT_GT(report.builtFrame, 0) << name;
    // At 60 frames a second, 120 frames are the two seconds of the test's name. The last replay
    // event is the release; a build that ends at frame 30 allows it from frame 150 on.
    EXPECT_GE(static_cast<long long>(report.replay.back().frame), report.builtFrame + 120) << name;
    EXPECT_EQ(report.repeats, 16) << name;
    EXPECT_GT(report.tolerance, 0.5) << name;
    // Exact equality holds because FingerNoise(16) gives the same draws as the 16 repeats set
    // above. Changing one count without the other compares different samples.
    EXPECT_EQ(report.tolerance,
              solver::Tolerance(level, report.replay, solver::FingerNoise(16), {}, 3))
        << name << ": the reported figure is what fresh runs of the level give";
  }
}

TEST(Solver, AFingersNoiseIsFixedAndMovesTurnsAndShiftsTheWholeGesture) {
  const std::vector<solver::ShotNoise> noise = solver::FingerNoise(400);
  ASSERT_EQ(noise.size(), 400u);
  // A shorter list must be a prefix of a longer one, so raising the number of repeats adds draws
  // without changing the earlier ones.
  const std::vector<solver::ShotNoise> again = solver::FingerNoise(40);
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].offset.x, noise[i].offset.x) << "the first draws are always the same";
    EXPECT_EQ(again[i].frames, noise[i].frames);
  }
  double offsets = 0, turns = 0, frames = 0;
  for (const solver::ShotNoise& n : noise) {
    // Both axes go into one sum, so the check below divides by twice the number of draws to get
    // the deviation along a single axis.
    offsets += n.offset.x * n.offset.x + n.offset.y * n.offset.y;
    turns += n.turn * n.turn;
    frames += n.frames * n.frames;
  }
  // Standard deviations within a fifth of what a finger's noise asks for.
  EXPECT_NEAR(std::sqrt(offsets / (2 * noise.size())), solver::kPlacementNoise, 0.014);
  // Turns are in radians and the expected deviation is in degrees, hence the factor 180 / pi.
  EXPECT_NEAR(std::sqrt(turns / noise.size()) * 180 / 3.14159265, solver::kAimNoiseDegrees, 0.3);
  EXPECT_NEAR(std::sqrt(frames / noise.size()), solver::kReleaseNoiseFrames, 0.6);

  const solver::Shot shot{{1.0f, -2.0f}, 0.0f, 200};
  // A shift of (0.1, -0.05), a quarter turn and five frames earlier. The press moves from (1, -2)
  // to (1.1, -2.05) and from frame 200 to 195; the release keeps its distance of two frames and
  // lands on 197.
  const solver::ShotNoise n{{0.1f, -0.05f}, 3.14159265f / 2, -5};
  const std::vector<app::ReplayEvent> noisy = solver::WithNoise(solver::ReplayOf(shot), n);
  ASSERT_EQ(noisy.size(), 3u);
  EXPECT_EQ(noisy[0].frame, 195u);
  EXPECT_EQ(noisy[2].frame, 197u);
  EXPECT_NEAR(noisy[0].world.x, 1.1f, 1e-5);
  EXPECT_NEAR(noisy[0].world.y, -2.05f, 1e-5);
  // The aim, one unit along +x, now points along +y from the moved press.
  EXPECT_NEAR(noisy[2].world.x, 1.1f, 1e-5);
  EXPECT_NEAR(noisy[2].world.y, -2.05f + solver::kAimLength, 1e-5);
  // 200 - 500 would be frame -300; the result has to stop at 0 because event frames are unsigned.
  const solver::ShotNoise early{{}, 0.0f, -500};
  EXPECT_EQ(solver::WithNoise(solver::ReplayOf(shot), early)[0].frame, 0u)
      << "never before the first frame";
}

TEST(Solver, ALevelNoShotWinsIsReportedNotFoundWithItsBestShare) {
  // The second object stands far off the screen: one of two is the best any shot can fade.
  solver::LevelReport report = solver::SolveLevel(Fixture("out_of_reach.json"), Coarse(2), {});
  ASSERT_TRUE(report.error.empty()) << report.error;
  EXPECT_FALSE(report.found);
  EXPECT_EQ(report.bestPercent, 50);
  EXPECT_EQ(report.wins, 0);
  // Refinement is counted even though it finds no win here.
  EXPECT_GT(report.refined, 0) << "no sampled shot won, so the search refines";
  EXPECT_TRUE(report.replay.empty());
}

TEST(Solver, BallsPlacedInsideAClosedBoxAreCountedTrapped) {
  solver::LevelReport report = solver::SolveLevel(Fixture("trap.json"), Coarse(2), {});
  ASSERT_TRUE(report.error.empty()) << report.error;
  EXPECT_GT(report.trapped, 0);
  EXPECT_TRUE(report.found) << "shots from outside the box still reach the object";
}

TEST(Solver, ATextThatIsNotALevelIsAnError) {
  // The array is never closed, so the text already fails as JSON. The failure has to arrive in the
  // report's error field.
  solver::LevelReport report = solver::SolveLevel("[1, 2", Coarse(1), {});
  EXPECT_FALSE(report.error.empty());
  EXPECT_FALSE(report.found);
}

}  // namespace

}  // namespace Zendrix
