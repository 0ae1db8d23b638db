/*
 * Runs the solver over small fixture levels and checks its report: whether a shot wins, the best
 * share reached, trapped balls and the replay. A coarse search setting is shared by the tests,
 * which vary the number of jobs.
 */
#include "tools/solver/solver.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files/files.h"

namespace Zendrix {

namespace {

// The path is relative to the working directory. An unreadable fixture marks the test as failed
// and returns an empty text.
std::string Fixture(const std::string& name) {
  auto text = platform::ReadTextFile("tests/fixtures/solver/" + name, {"a level file", 1 << 20});
  EXPECT_TRUE(text) << name;
  return text ? text.Value() : std::string();
}

solver::SolveSettings Coarse(int jobs) {
  solver::SolveSettings s;
  s.gridStep = 1.0f;
  s.directions = 8;
  s.jobs = jobs;
  return s;
}

TEST(Solver, FindsAWinningShotWhoseReplayCompletesTheLevelOnEveryThreadCount) {
  const std::string level = Fixture("one_object.json");
  // One job and several must both meet the same expectations, so the result may not depend on how
  // the work is split.
  for (int jobs : {1, 3}) {
    solver::LevelReport report = solver::SolveLevel(level, Coarse(jobs), {});
    ASSERT_TRUE(report.error.empty()) << report.error;
    EXPECT_TRUE(report.found) << "jobs " << jobs;
    EXPECT_EQ(report.bestPercent, 0);
    EXPECT_GT(report.wins, 0);
    EXPECT_LT(report.wins, report.sampled) << "most directions miss a single object";
    EXPECT_EQ(report.trapped, 0);
    EXPECT_EQ(report.cycleFrames, 1);
    ASSERT_EQ(report.replay.size(), 3u);
    // Plays the reported shot again on the same level, independently of the search's own verdict.
    EXPECT_TRUE(solver::ReplayCompletes(level, report.replay, {}));
  }
}

TEST(Solver, ALevelNoShotWinsIsReportedNotFoundWithItsBestShare) {
  // The second object stands far off the screen: one of two is the best any shot can fade.
  solver::LevelReport report = solver::SolveLevel(Fixture("out_of_reach.json"), Coarse(2), {});
  ASSERT_TRUE(report.error.empty()) << report.error;
  EXPECT_FALSE(report.found);
  // The share counts what is left: a win is 0, and one object of two remaining is 50.
  EXPECT_EQ(report.bestPercent, 50);
  EXPECT_EQ(report.wins, 0);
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
  solver::LevelReport report = solver::SolveLevel("[1, 2", Coarse(1), {});
  EXPECT_FALSE(report.error.empty());
  EXPECT_FALSE(report.found);
}

}  // namespace

}  // namespace Zendrix
