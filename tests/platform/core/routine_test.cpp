/*
 * Checks when coroutines that belong to scene objects start, resume and stop. Starting one runs it
 * at once up to its first wait, and later engine steps resume it; the routines log tagged lines
 * with the frame number, which the tests compare. The first step is frame 0, and the number reads
 * 0 before that step as well as after it, until the second step begins. A routine lives no longer
 * than its owner is active: deactivating or destroying the object, or deactivating a parent,
 * destroys the suspended routine and its locals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// Records what the routines under test do, frame by frame.
struct Log {
  std::vector<std::string> lines;
  void Add(const std::string& s) { lines.push_back(s); }
};

// Sets a flag when destroyed, so tests see that a stopped routine's locals ran their destructors.
struct Sentinel {
  // Must not be null, and the flag must outlive the routine that holds this.
  bool* destroyed;
  ~Sentinel() { *destroyed = true; }
};

class Probe : public Component {
 public:
  // Set this before starting a routine that logs; the routines use it without a null check, unlike
  // OnFrame.
  Log* log = nullptr;
  // The tag is taken by value so that it is stored in the coroutine's own frame; a reference to a
  // temporary would dangle after the first wait.
  Routine WaitThenLog(float seconds, std::string tag) {
    log->Add(tag + ":start@" + std::to_string(GetEngine().FrameNumber()));
    co_await WaitSeconds{seconds};
    log->Add(tag + ":end@" + std::to_string(GetEngine().FrameNumber()));
  }
  Routine WaitRealThenLog(float seconds, std::string tag) {
    co_await WaitRealtime{seconds};
    log->Add(tag + ":end@" + std::to_string(GetEngine().FrameNumber()));
  }
  // Suspends in the kind of wait that the number picks, 0 to 4, with a sentinel among its locals.
  // Running to the end would set the flag too, so the "not stopped" line tells a stopped routine
  // from a finished one.
  Routine Guarded(int kind, bool* destroyed) {
    Sentinel s{destroyed};
    if (kind == 0) co_await WaitSeconds{10.0f};
    if (kind == 1) co_await WaitRealtime{10.0f};
    if (kind == 2) co_await NextFrame{};
    if (kind == 3) co_await EndOfFrame{};
    // Here the outer routine has no timer of its own; stopping it has to work while it is
    // suspended on another routine.
    if (kind == 4) co_await Child();
    log->Add("not stopped");
  }
  Routine Child() { co_await WaitSeconds{10.0f}; }
  Routine Parent() {
    log->Add("parent:before");
    co_await ChildSteps();
    log->Add("parent:after@" + std::to_string(GetEngine().FrameNumber()));
  }
  Routine ChildSteps() {
    log->Add("child:1");
    co_await NextFrame{};
    log->Add("child:2@" + std::to_string(GetEngine().FrameNumber()));
  }
  Routine Immediate() {
    log->Add("immediate child");
    // This statement makes the function a coroutine even though it never waits.
    co_return;
  }
  Routine AwaitImmediate() {
    co_await Immediate();
    log->Add("after immediate@" + std::to_string(GetEngine().FrameNumber()));
  }
  Routine DeactivateSelf() {
    co_await NextFrame{};
    // The routine is running at this moment, so it cannot be destroyed on the spot; it goes on to
    // its next wait and ends there.
    Object().SetActive(false);
    log->Add("went on to the end of the step");
    co_await NextFrame{};
    log->Add("resumed after deactivation");
  }
  Routine EndOfFrameOrder() {
    co_await EndOfFrame{};
    log->Add("end of frame@" + std::to_string(GetEngine().FrameNumber()));
  }
  void OnFrame() override {
    if (log && logFrames) log->Add("frame@" + std::to_string(GetEngine().FrameNumber()));
  }
  bool logFrames = false;
};

// One engine with one probe, wired to the log. The two pointers refer to things that the engine
// owns.
struct Fixture {
  testing_support::Harness h;
  Log log;
  SceneObject* obj;
  Probe* probe;
  Fixture() {
    obj = &h.engine.CreateObject("probe");
    probe = &obj->AddComponent<Probe>();
    probe->log = &log;
  }
};

TEST(Routine, FirstStepRunsAtOnceAndWaitsResumeInLaterFrames) {
  struct Case {
    const char* name;
    float seconds;
    // The harness steps at 60 frames a second, so 0.25 seconds takes 15 frames and 0.5 seconds
    // takes 30. A wait of zero or less still costs one frame.
    int framesToEnd;  // frames after the one in which it started
  };
  const Case cases[] = {
      {"zero seconds", 0.0f, 1},
      {"negative seconds", -1.0f, 1},
      {"a quarter second", 0.25f, 15},
      {"half a second", 0.5f, 30},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.h.Step();  // the routine starts between frame 0 and frame 1
    f.probe->StartRoutine(f.probe->WaitThenLog(c.seconds, "w"));
    ASSERT_EQ(f.log.lines.size(), 1u) << c.name;
    EXPECT_EQ(f.log.lines[0], "w:start@0") << c.name;
    // Stops one frame short of the end; for the one-frame cases this steps zero frames.
    f.h.Step(c.framesToEnd - 1);
    EXPECT_EQ(f.log.lines.size(), 1u) << c.name << ": resumed too early";
    f.h.Step();
    ASSERT_EQ(f.log.lines.size(), 2u) << c.name;
    EXPECT_EQ(f.log.lines[1], "w:end@" + std::to_string(c.framesToEnd)) << c.name;
  }
}

TEST(Routine, SecondsWaitAcrossUnevenFrames) {
  Fixture f;
  // Started before any step, so the whole of frame 0 already counts towards the wait.
  f.probe->StartRoutine(f.probe->WaitThenLog(0.1f, "w"));
  f.h.engine.Step(0.05f);  // frame 0: 0.05
  f.h.engine.Step(0.04f);  // frame 1: 0.09
  EXPECT_EQ(f.log.lines.size(), 1u);
  f.h.engine.Step(0.2f);  // frame 2: 0.29, over
  ASSERT_EQ(f.log.lines.size(), 2u);
  EXPECT_EQ(f.log.lines[1], "w:end@2");
}

TEST(Routine, ScaledWaitFollowsTimeScaleAndRealtimeDoesNot) {
  Fixture f;
  f.h.engine.SetTimeScale(0.5f);
  f.probe->StartRoutine(f.probe->WaitThenLog(0.5f, "scaled"));
  f.probe->StartRoutine(f.probe->WaitRealThenLog(0.5f, "real"));
  f.h.Step(30);  // half a second of real time, a quarter of game time
  // Thirty steps from frame 0 end with frame 29. By then the scaled wait has 0.25 of its 0.5
  // seconds and needs another thirty, which end with frame 59.
  EXPECT_EQ(f.log.lines.back(), "real:end@29");
  f.h.Step(30);
  EXPECT_EQ(f.log.lines.back(), "scaled:end@59");
}

TEST(Routine, ResumesAfterPerFrameStepsAndEndOfFrameAfterThat) {
  Fixture f;
  f.probe->logFrames = true;
  f.h.Step();
  f.probe->StartRoutine(f.probe->WaitThenLog(0.0f, "w"));
  f.probe->StartRoutine(f.probe->EndOfFrameOrder());
  f.h.Step();
  // Within frame 1 the order is per-frame steps, then timed waits, then end-of-frame waits.
  std::vector<std::string> expected = {"frame@0", "w:start@0", "frame@1", "w:end@1",
                                       "end of frame@1"};
  EXPECT_EQ(f.log.lines, expected);
}

TEST(Routine, StopsWhenItsObjectBecomesInactiveOrIsDestroyed) {
  const char* kinds[] = {"seconds", "realtime", "next frame", "end of frame", "child"};
  for (int kind = 0; kind < 5; ++kind) {
    for (bool destroy : {false, true}) {
      Fixture f;
      bool destroyed = false;
      RoutineId id = f.probe->StartRoutine(f.probe->Guarded(kind, &destroyed));
      EXPECT_TRUE(f.h.engine.Routines().IsRunning(id)) << kinds[kind];
      if (destroy) {
        f.h.engine.Destroy(*f.obj);
      } else {
        f.obj->SetActive(false);
      }
      // Checked before any further step: stopping must destroy the locals at once, not at the next
      // frame.
      EXPECT_TRUE(destroyed) << kinds[kind] << ": locals not destroyed";
      EXPECT_FALSE(f.h.engine.Routines().IsRunning(id)) << kinds[kind];
      EXPECT_EQ(f.h.engine.Routines().LiveCount(), 0u) << kinds[kind];
      // Activating the object again must not revive the routine, which the frames that follow
      // would show.
      if (!destroy) f.obj->SetActive(true);
      f.h.Step(3);
      EXPECT_TRUE(f.log.lines.empty()) << kinds[kind];
    }
  }
}

TEST(Routine, StopsWhenAParentBecomesInactive) {
  Fixture f;
  SceneObject& parent = f.h.engine.CreateObject("parent");
  f.obj->SetParent(&parent);
  bool destroyed = false;
  f.probe->StartRoutine(f.probe->Guarded(0, &destroyed));
  parent.SetActive(false);
  EXPECT_TRUE(destroyed);
}

TEST(Routine, DoesNotStartOnAnInactiveObject) {
  Fixture f;
  f.obj->SetActive(false);
  // Calling the coroutine function does not run its body; StartRoutine does. That is why not even
  // the start line is logged for an inactive object.
  RoutineId id = f.probe->StartRoutine(f.probe->WaitThenLog(0.0f, "w"));
  EXPECT_FALSE(id.IsValid());
  EXPECT_TRUE(f.log.lines.empty());
}

TEST(Routine, AwaitedChildRunsAtOnceAndParentResumesWhenItEnds) {
  Fixture f;
  f.probe->StartRoutine(f.probe->Parent());
  EXPECT_EQ(f.log.lines, (std::vector<std::string>{"parent:before", "child:1"}));
  f.h.Step();
  // The parent continues in the same frame in which its child ends, with no extra frame in
  // between.
  EXPECT_EQ(f.log.lines,
            (std::vector<std::string>{"parent:before", "child:1", "child:2@0", "parent:after@0"}));
  EXPECT_EQ(f.h.engine.Routines().LiveCount(), 0u);

  Fixture g;
  g.probe->StartRoutine(g.probe->AwaitImmediate());
  // No step was run: a child that never waits hands straight back to its parent inside
  // StartRoutine.
  EXPECT_EQ(g.log.lines, (std::vector<std::string>{"immediate child", "after immediate@0"}));
}

TEST(Routine, StoppingItsOwnObjectEndsItAtItsNextWait) {
  Fixture f;
  f.probe->StartRoutine(f.probe->DeactivateSelf());
  f.h.Step();
  EXPECT_EQ(f.log.lines, (std::vector<std::string>{"went on to the end of the step"}));
  // The second wait was reached while the object was inactive, so the routine was removed there
  // instead of being suspended.
  EXPECT_EQ(f.h.engine.Routines().LiveCount(), 0u);
  f.obj->SetActive(true);
  f.h.Step(2);
  EXPECT_EQ(f.log.lines.size(), 1u);
}

TEST(Routine, CanRunOnAnotherObjectThanTheCallers) {
  Fixture f;
  SceneObject& host = f.h.engine.CreateObject("host");
  // Its log stays null, which is fine because the routine started on it is the other probe's and
  // writes to that probe's log.
  auto& hostProbe = host.AddComponent<Probe>();
  bool destroyed = false;
  // The routine is the probe's, but it belongs to the host object.
  hostProbe.StartRoutine(f.probe->Guarded(0, &destroyed));
  // The object whose method it is does not matter to the routine's life; only the object it was
  // started on does.
  f.obj->SetActive(false);
  EXPECT_FALSE(destroyed);
  host.SetActive(false);
  EXPECT_TRUE(destroyed);
}

}  // namespace
