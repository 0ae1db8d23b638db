/*
 * Steps small engines frame by frame and compares the exact order in which components, scenes and
 * events act. Components write tagged lines through one global log pointer, which a scope object
 * sets and clears; that scope is declared before the harness, so it outlives the engine and
 * teardown still has a log to write to. Tests often clear the log between actions, so that a
 * comparison covers just the latest one. Other tests check which instance or service an engine
 * hands out, with two engines side by side to show that they share none.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/single_instance.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

// Not owned. Null means nobody is recording, and steps are then dropped silently.
std::vector<std::string>* g_log = nullptr;

// Logs its own lifecycle as "tag:step", for example "a:created", so that one list shows the order
// across several objects.
class Steps : public Component {
 public:
  explicit Steps(std::string tag) : tag_(std::move(tag)) {}
  // Optional hook that runs after the "frame" line is logged, so lines caused by the hook come
  // after it.
  std::function<void(Steps&)> onFrame;
  void OnCreated() override { Add("created"); }
  void OnActivated() override { Add("activated"); }
  void OnDeactivated() override { Add("deactivated"); }
  void OnFirstFrame() override { Add("first"); }
  void OnFrame() override {
    Add("frame");
    // Calling an empty std::function would throw, hence the check. Keep this the last statement:
    // the hook may destroy this component's own object, as one test does.
    if (onFrame) onFrame(*this);
  }
  void OnDestroyed() override { Add("destroyed"); }

 private:
  void Add(const char* what) {
    if (g_log) g_log->push_back(tag_ + ":" + what);
  }
  std::string tag_;
};

// Directs the global log to its own lines while it lives. Scopes do not nest: the inner one's
// destructor sets the pointer to null, not back to the outer log.
struct LogScope {
  std::vector<std::string> lines;
  LogScope() { g_log = &lines; }
  ~LogScope() { g_log = nullptr; }
};

TEST(Lifecycle, OrderAcrossCreationActivationFirstFrameAndSceneLoad) {
  LogScope log;
  testing_support::Harness h;
  h.engine.RegisterScene("A", [](Engine& e) {
    SceneObject& a = e.CreateObject("a");
    a.AddComponent<Steps>("a");
    SceneObject& b = e.CreateObject("b");
    b.AddComponent<Steps>("b");
    b.SetActive(false);  // built inactive: created only when first active
  });
  h.engine.RegisterScene("B", [](Engine& e) { e.CreateObject("c").AddComponent<Steps>("c"); });
  h.engine.LoadScene("A");
  h.Step();
  // Nothing of b appears: objects made by a scene's builder get their created step after the
  // builder has switched b off.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"a:created", "a:activated", "a:first", "a:frame"}));
  EXPECT_EQ(h.engine.ActiveSceneName(), "A");

  log.lines.clear();
  h.engine.LoadScene("B");
  EXPECT_EQ(h.engine.ActiveSceneName(), "A");  // takes effect next frame
  h.Step();
  // One step tears down the old scene, builds the new one and runs its first frame. Since b was
  // never created, it gets no destroyed line either.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a:deactivated", "a:destroyed", "c:created",
                                                 "c:activated", "c:first", "c:frame"}));
  EXPECT_EQ(h.engine.ActiveSceneName(), "B");
}

TEST(Lifecycle, DeactivatedBeforeItsFirstFrameGetsItOnceWhenBackInCreationOrder) {
  LogScope log;
  testing_support::Harness h;
  SceneObject& early = h.engine.CreateObject("early");
  early.AddComponent<Steps>("early");
  // Outside a scene builder AddComponent runs created and activated at once, so early already has
  // both and lacks just its first frame.
  early.SetActive(false);  // created, then put away before any frame
  h.engine.CreateObject("a").AddComponent<Steps>("a");
  // Takes a past its first frame, so that below it logs nothing but frame lines.
  h.Step(3);
  log.lines.clear();

  SceneObject& late = h.engine.CreateObject("late");  // waits, then...
  late.AddComponent<Steps>("late");
  early.SetActive(true);  // ...is joined by one created before it
  h.Step();
  // First frames go in creation order, not in order of waiting, and the whole set of them runs
  // before the frame steps begin.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"late:created", "late:activated",
                                                 "early:activated", "early:first", "late:first",
                                                 "early:frame", "a:frame", "late:frame"}));
  log.lines.clear();
  // Off and on again between two frames: both changes are reported, but the first frame is not
  // given a second time.
  early.SetActive(false);
  early.SetActive(true);
  h.Step();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"early:deactivated", "early:activated",
                                                 "early:frame", "a:frame", "late:frame"}));
}

// Switches a child off as its own object goes inactive (a view hiding its panel).
class HidesChildOnDeactivation : public Component {
 public:
  // Not owned, and used without a null check, so set it before the object can go inactive.
  SceneObject* child = nullptr;
  void OnDeactivated() override { child->SetActive(false); }
};

TEST(Lifecycle, AChildSwitchedOffWhileItsParentGoesInactiveHearsOfIt) {
  LogScope log;
  testing_support::Harness h;
  SceneObject& view = h.engine.CreateObject("view");
  SceneObject& panel = view.CreateChild("panel");
  panel.AddComponent<Steps>("panel");
  view.AddComponent<HidesChildOnDeactivation>().child = &panel;
  h.Step();
  log.lines.clear();

  view.SetActive(false);
  h.Step();
  // Exactly one line: the panel is switched off both by the hook and through its parent, and the
  // notice must be neither lost nor doubled.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"panel:deactivated"}));
  log.lines.clear();
  // The hook cleared the panel's own flag, so activating the view alone would leave it off. With
  // the view still inactive this sets just the flag; the activated line comes once, from the view.
  panel.SetActive(true);
  view.SetActive(true);
  h.Step();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"panel:activated", "panel:frame"}));
}

TEST(Lifecycle, ObjectsMadeDuringPerFrameStepsStepFromTheNextFrame) {
  LogScope log;
  testing_support::Harness h;
  SceneObject& maker = h.engine.CreateObject("maker");
  auto& steps = maker.AddComponent<Steps>("m");
  bool made = false;
  steps.onFrame = [&](Steps& s) {
    // Without this guard another object would be made in the second step and spoil the log.
    if (made) return;
    made = true;
    s.GetEngine().CreateObject("late").AddComponent<Steps>("late");
  };
  h.Step();
  // The new object is created and activated inside the maker's frame step, but gets neither first
  // nor frame in this step.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"m:created", "m:activated", "m:first", "m:frame",
                                                 "late:created", "late:activated"}));
  log.lines.clear();
  h.Step();
  // late:first comes before m:frame because waiting first frames run ahead of the frame steps,
  // even for the youngest object.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"late:first", "m:frame", "late:frame"}));
}

TEST(Lifecycle, DestroyDuringFrameIsImmediateAndSafeWhileIterating) {
  LogScope log;
  testing_support::Harness h;
  SceneObject& a = h.engine.CreateObject("a");
  auto& sa = a.AddComponent<Steps>("a");
  SceneObject& b = h.engine.CreateObject("b");
  b.AddComponent<Steps>("b");
  h.Step();
  log.lines.clear();
  // b comes after a in stepping order and is destroyed before its turn, so a "b:frame" line would
  // mean the loop still visited it.
  sa.onFrame = [&](Steps& s) {
    s.GetEngine().Destroy(b);
    s.GetEngine().Destroy(s.Object());  // itself, mid-step
  };
  h.Step();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"a:frame", "b:deactivated", "b:destroyed",
                                                 "a:deactivated", "a:destroyed"}));
  EXPECT_EQ(h.engine.ObjectCount(), 0u);
  EXPECT_EQ(h.engine.FindComponent<Steps>(), nullptr);
}

TEST(Lifecycle, ActiveInHierarchyFollowsParentsAndKeepAliveSurvivesLoads) {
  testing_support::Harness h;
  h.engine.RegisterScene("S", [](Engine& e) { e.CreateObject("scene object"); });
  SceneObject& root = h.engine.CreateObject("root");
  SceneObject& child = root.CreateChild("child");
  root.SetActive(false);
  // The child's own flag is untouched by its parent; only the state in the hierarchy takes the
  // parents into account.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  root.SetActive(true);
  EXPECT_TRUE(child.ActiveInHierarchy());
  // Called on the root alone, and it must cover the child as well.
  h.engine.KeepAlive(root);
  SceneObject& doomed = h.engine.CreateObject("doomed");
  h.engine.LoadScene("S");
  h.Step();
  EXPECT_FALSE(root.IsDestroyed());
  EXPECT_FALSE(child.IsDestroyed());
  // The count was 3 before the load too: doomed went and the scene object came. It proves
  // something only together with the two checks above.
  EXPECT_EQ(h.engine.ObjectCount(), 3u);  // root, child, scene object
  (void)doomed;
}

TEST(Lifecycle, TemplatesAreInertAndClonesRunTheirSteps) {
  LogScope log;
  testing_support::Harness h;
  SceneObject& tmpl = h.engine.CreateTemplate("T", [](SceneObject& o) {
    o.AddComponent<Steps>("t");
    o.CreateChild("part").AddComponent<Steps>("part");
  });
  // Changed after the template was built, to show that a clone copies the template's present
  // transform, not the one it was built with.
  tmpl.GetTransform().SetLocalPosition({1, 2, 3});
  tmpl.GetTransform().SetLocalEulerAngles({0, 0, 30});
  EXPECT_TRUE(log.lines.empty());
  EXPECT_FALSE(tmpl.ActiveInHierarchy());
  EXPECT_EQ(h.engine.FindComponent<Steps>(), nullptr);

  SceneObject& own = h.engine.Clone(tmpl);
  EXPECT_EQ(own.GetTransform().Position(), (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(own.GetTransform().LocalEulerAngles().z, 30.0f);
  EXPECT_EQ(own.Parent(), nullptr);
  // The parent's component gets both created and activated before the child's gets either.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"t:created", "t:activated", "part:created",
                                                 "part:activated"}));
  // Passing a placement replaces the template's position and its rotation, so the 30 degrees are
  // gone.
  SceneObject& placed = h.engine.Clone(tmpl, {0, 0, 0}, Quat::Identity());
  EXPECT_EQ(placed.GetTransform().Position(), (Vec3{0, 0, 0}));
  EXPECT_FLOAT_EQ(placed.GetTransform().LocalEulerAngles().z, 0.0f);
  EXPECT_NE(&own, &placed);
  // Two clones with two components each; the template's own two are not found.
  EXPECT_EQ(h.engine.FindComponents<Steps>().size(), 4u);
}

// The first to claim stays: a later one destroys its own object during creation. The holder also
// survives scene loads.
class Hub : public Component, public LongLivedInstance<Hub> {
 public:
  void OnCreated() override { ClaimOrDestroySelf(this); }
  void OnDestroyed() override { ReleaseInstance(this); }
};
// The newest to claim wins and the older one's object is destroyed. The loser's release, which
// runs during that, must not clear the new holder.
class Pool : public Component, public SceneInstance<Pool> {
 public:
  void OnCreated() override { ClaimInstance(this); }
  void OnDestroyed() override { ReleaseInstance(this); }
};

TEST(SingleInstance, PerSceneReplacesOlderLongLivedKeepsFirst) {
  testing_support::Harness h;
  SceneObject& p1 = h.engine.CreateObject("pool1");
  Pool& pool1 = p1.AddComponent<Pool>();
  // The claim is made inside AddComponent, so no frame has to pass before the instance can be
  // read.
  EXPECT_EQ(Pool::Instance(h.engine), &pool1);
  SceneObject& p2 = h.engine.CreateObject("pool2");
  Pool& pool2 = p2.AddComponent<Pool>();
  EXPECT_EQ(Pool::Instance(h.engine), &pool2);
  EXPECT_TRUE(p1.IsDestroyed());

  SceneObject& h1 = h.engine.CreateObject("hub1");
  Hub& hub1 = h1.AddComponent<Hub>();
  SceneObject& h2 = h.engine.CreateObject("hub2");
  // The returned reference is not kept, because this component's object is already destroyed when
  // the call returns.
  h2.AddComponent<Hub>();
  EXPECT_EQ(Hub::Instance(h.engine), &hub1);
  EXPECT_TRUE(h2.IsDestroyed());
  EXPECT_FALSE(h1.IsDestroyed());

  h.engine.RegisterScene("Next", [](Engine&) {});
  h.engine.LoadScene("Next");
  h.Step();
  EXPECT_EQ(Hub::Instance(h.engine), &hub1);  // kept alive
  EXPECT_EQ(Pool::Instance(h.engine), nullptr);
}

TEST(SingleInstance, EachEngineHasItsOwn) {
  // Claims in one engine never touch the other's instances, whichever claims last.
  testing_support::Harness a, b;
  SceneObject& poolA = a.engine.CreateObject("pool");
  Pool& inA = poolA.AddComponent<Pool>();
  Hub& hubA = a.engine.CreateObject("hub").AddComponent<Hub>();
  SceneObject& poolB = b.engine.CreateObject("pool");
  Pool& inB = poolB.AddComponent<Pool>();
  SceneObject& hubObjectB = b.engine.CreateObject("hub");
  Hub& hubB = hubObjectB.AddComponent<Hub>();
  EXPECT_EQ(Pool::Instance(a.engine), &inA);
  EXPECT_EQ(Pool::Instance(b.engine), &inB);
  EXPECT_EQ(Hub::Instance(a.engine), &hubA);
  EXPECT_EQ(Hub::Instance(b.engine), &hubB);
  EXPECT_FALSE(poolA.IsDestroyed());
  EXPECT_FALSE(hubObjectB.IsDestroyed());

  // Destroying the holder releases the claim at once, and in its own engine only.
  b.engine.Destroy(poolB);
  EXPECT_EQ(Pool::Instance(b.engine), nullptr);
  EXPECT_EQ(Pool::Instance(a.engine), &inA);
}

TEST(Engine, ServicesBelongToTheirEngine) {
  struct Counter {
    int value = 0;
  };
  testing_support::Harness a, b;
  // FindService just looks and returns null when there is none; Service creates a default one on
  // first use, so the order of these calls matters.
  EXPECT_EQ(a.engine.FindService<Counter>(), nullptr);
  a.engine.Service<Counter>().value = 3;
  EXPECT_EQ(b.engine.FindService<Counter>(), nullptr);
  EXPECT_EQ(b.engine.Service<Counter>().value, 0);
  auto installed = std::make_shared<Counter>(Counter{7});
  // Replaces the counter that Service created above. The addresses are compared to show that the
  // given object itself is installed, not a copy.
  EXPECT_EQ(&b.engine.SetService(installed), installed.get());
  EXPECT_EQ(b.engine.FindService<Counter>()->value, 7);
  EXPECT_EQ(a.engine.FindService<Counter>()->value, 3);
}

TEST(Event, SubscribeAndUnsubscribeWhileRaising) {
  Event<int> ev;
  std::vector<std::string> calls;
  // These two are declared before the first subscription because its callback refers to both.
  Subscription late;
  Subscription second;
  Subscription first = ev.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    second.Reset();  // removed mid-raise: not called later in this raise
    // Subscribes once: in the second raise late is already subscribed, so it is called and not
    // replaced.
    if (!late.IsSubscribed()) {
      late = ev.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    }
  });
  second = ev.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
  ev.Raise(1);
  // The first callback removed second before its turn and added late, and a subscriber added
  // during a raise is not called in that raise.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  ev.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
  {
    // Unsubscribes when the scope ends, so the last raise must not log "scoped".
    Subscription scoped = ev.Subscribe([&](int) { calls.push_back("scoped"); });
  }
  first.Reset();
  late.Reset();
  EXPECT_EQ(ev.SubscriberCount(), 0u);
  ev.Raise(3);
  EXPECT_EQ(calls.size(), 3u);
}

}  // namespace

namespace {

TEST(Scenes, BackgroundLoadTurnsDoneOnceTheSceneIsBuilt) {
  testing_support::Harness h;
  // Counts runs of the builder, to show that a background load builds the scene exactly once.
  int built = 0;
  h.engine.RegisterScene("Loading", [](Engine& e) { e.CreateObject("loader"); });
  h.engine.RegisterScene("Ingame", [&built](Engine& e) {
    ++built;
    e.CreateObject("game");
  });
  h.engine.LoadScene("Loading");
  h.Step();
  auto status = h.engine.LoadSceneInBackground("Ingame");
  // The call only files the request; building and switching scenes both wait for the next step.
  EXPECT_FALSE(status->isDone);
  EXPECT_EQ(h.engine.ActiveSceneName(), "Loading");
  h.Step();
  EXPECT_TRUE(status->isDone);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(h.engine.ActiveSceneName(), "Ingame");
  EXPECT_EQ(h.engine.ObjectCount(), 1u);  // the loader went with its scene
}

}  // namespace
