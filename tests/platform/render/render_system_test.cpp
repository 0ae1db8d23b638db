#include <gtest/gtest.h>

#include <vector>

#include "platform/render/recording_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite.h"
#include "platform/render/trail.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

struct Drawing : testing_support::Harness {
  RecordingBackend backend;
  RenderSystem render{backend};
  Drawing() { render.Attach(engine); }

  Sprite& AddSprite(const char* name, Vec3 at, Rgba color, int order = 0) {
    SceneObject& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(at);
    return o.AddComponent<Sprite>(Sprite::Settings{.color = color, .sortingOrder = order});
  }
  // The colour of each quad drawn, in order (a sprite is one quad of four vertices).
  std::vector<float> QuadReds() const {
    std::vector<float> reds;
    for (size_t i = 0; i < backend.Vertices().size(); i += 4)
      reds.push_back(backend.Vertices()[i].color.r);
    return reds;
  }
};

Rgba Red(float r) {
  return {r, 0, 0, 1};
}

TEST(RenderSystem, DrawsVisibleSpritesOfActiveObjectsBySortingOrderThenCreation) {
  Drawing d;
  d.AddSprite("a", {}, Red(0.1f), 2);
  d.AddSprite("b", {}, Red(0.2f), -1);
  d.AddSprite("c", {}, Red(0.3f), 2);
  d.AddSprite("d", {}, Red(0.4f), 0).SetVisible(false);
  Sprite& e = d.AddSprite("e", {}, Red(0.5f), 0);
  d.AddSprite("f", {}, Red(0.6f), -1);
  d.Step();
  EXPECT_EQ(d.QuadReds(), (std::vector<float>{0.2f, 0.6f, 0.5f, 0.1f, 0.3f}));
  EXPECT_EQ(d.backend.ClearCount(), 1);

  // An inactive object is not drawn; order changes take effect in the next frame.
  e.Object().SetActive(false);
  d.engine.FindComponents<Sprite>()[0]->SetSortingOrder(-5);  // "a"
  d.Step();
  EXPECT_EQ(d.QuadReds(), (std::vector<float>{0.1f, 0.2f, 0.6f, 0.3f}));
}

TEST(RenderSystem, SpritesOfOneTextureGoToTheBackendTogether) {
  Drawing d;
  for (int i = 0; i < 5; ++i)
    d.AddSprite("s", {}, Red(0.5f)).SetTexture(ShapeTexture(Shape::kCircle));
  d.AddSprite("plain", {}, Red(0.5f), 1);
  d.Step();
  ASSERT_EQ(d.backend.Draws().size(), 2u);
  EXPECT_EQ(d.backend.Draws()[0].vertexCount, 20u);
  EXPECT_EQ(d.backend.Draws()[1].texture, nullptr);
}

TEST(RenderSystem, ASpriteTakesItsObjectsWorldPositionRotationAndScale) {
  Drawing d;
  SceneObject& parent = d.engine.CreateObject("parent");
  parent.GetTransform().SetLocalScale({2, 2, 1});
  parent.GetTransform().SetPosition({1, 0, 0});
  SceneObject& child = parent.CreateChild("child");
  child.GetTransform().SetLocalPosition({0.5f, 0.5f, 0});  // world (2, 1)
  child.GetTransform().SetLocalEulerAngles({0, 0, 90});
  child.GetTransform().SetLocalScale({1, 0.5f, 1});
  auto& sprite = child.AddComponent<Sprite>(Sprite::Settings{.size = {1.0f, 0.5f}});
  EXPECT_EQ(sprite.Width(), 1.0f);  // its own bounds, whatever the scale

  Vec2 corners[4];
  sprite.WorldCorners(corners);
  // 2 × 0.5 world units (scales 2 and 2×0.5), turned a quarter anticlockwise about (2, 1).
  const Vec2 expected[4] = {{2.25f, 0.0f}, {2.25f, 2.0f}, {1.75f, 2.0f}, {1.75f, 0.0f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].x, expected[i].x, 1e-5f) << i;
    EXPECT_NEAR(corners[i].y, expected[i].y, 1e-5f) << i;
  }
  d.Step();
  // On the logical screen: 128 pixels a world unit from the centre (360, 640).
  const Vertex& first = d.backend.Vertices().at(0);
  EXPECT_NEAR(first.position.x, 360 + 2.25f * 128, 1e-3f);
  EXPECT_NEAR(first.position.y, 640 + 0.0f, 1e-3f);
}

TEST(RenderSystem, OffscreenRenderingFillsTheTargetWithTheCamerasHeight) {
  Drawing d;
  d.AddSprite("s", {1, 5, 0}, Red(1));  // the top edge of the view, one unit right
  d.Step();
  auto shot = d.render.RenderOffscreen(d.engine, 300, 400);
  ASSERT_TRUE(shot) << shot.Error();
  EXPECT_EQ(shot.Value().width, 300);
  EXPECT_EQ(shot.Value().height, 400);
  EXPECT_EQ(shot.Value().channels, 4);
  // 40 pixels a unit: the sprite's centre lands one unit right of the middle, on the top edge.
  const Vertex* v = d.backend.Vertices().data();
  Vec2 centre = (v[0].position + v[2].position) * 0.5f;
  EXPECT_NEAR(centre.x, 150 + 40, 1e-3f);
  EXPECT_NEAR(centre.y, 400, 1e-3f);
  // The window's target is back for the next frame.
  EXPECT_EQ(d.backend.TargetSize(), (Vec2{720, 1280}));

  EXPECT_FALSE(d.render.RenderOffscreen(d.engine, 0, 100));
}

TEST(RenderSystem, IsFoundThroughItsEngineAndHeadlessRunsHaveNone) {
  testing_support::Harness headless;
  EXPECT_EQ(RenderSystem::Of(headless.engine), nullptr);
  Drawing d;
  EXPECT_EQ(RenderSystem::Of(d.engine), &d.render);
  d.render.Detach();
  EXPECT_EQ(RenderSystem::Of(d.engine), nullptr);
  d.Step();
  EXPECT_EQ(d.backend.ClearCount(), 0);
}

TEST(RenderSystem, TemplatesAndDestroyedObjectsAreNotDrawn) {
  Drawing d;
  SceneObject& tmpl = d.engine.CreateTemplate(
      "t", [](SceneObject& o) { o.AddComponent<Sprite>(Sprite::Settings{.color = Red(0.7f)}); });
  d.engine.Clone(tmpl);
  Sprite& gone = d.AddSprite("gone", {}, Red(0.9f));
  d.engine.Destroy(gone.Object());
  d.Step();
  EXPECT_EQ(d.QuadReds(), (std::vector<float>{0.7f}));
}

// --- trails ---

struct TrailWorld : Drawing {
  SceneObject& ball = engine.CreateObject("ball");
  Trail& trail = ball.CreateChild("trail").AddComponent<Trail>(
      Trail::Settings{.time = 0.25f, .minDistance = 0.05f});
  void MoveTo(Vec2 p) { ball.GetTransform().SetPosition(Vec3{p}); }
};

TEST(Trail, NotesWhereItsObjectWentAndForgetsOldPoints) {
  TrailWorld w;
  w.Step();
  EXPECT_EQ(w.trail.PointCount(), 1u);
  for (int i = 1; i <= 6; ++i) {
    w.MoveTo({0.1f * i, 0});
    w.Step();
  }
  EXPECT_EQ(w.trail.PointCount(), 7u);
  EXPECT_NEAR(w.trail.Point(6).x, 0.6f, 1e-5f);
  // Too small a move notes nothing.
  w.MoveTo({0.61f, 0});
  w.Step();
  EXPECT_EQ(w.trail.PointCount(), 7u);
  // Standing still, the trail runs out after its time: what is left is the object itself.
  w.StepSeconds(0.3f);
  EXPECT_LE(w.trail.PointCount(), 1u);
  EXPECT_TRUE(w.backend.Draws().empty());
}

TEST(Trail, StartsAfreshEachTimeItsObjectIsSwitchedOn) {
  TrailWorld w;
  for (int i = 0; i < 5; ++i) {
    w.MoveTo({0.2f * i, 0});
    w.Step();
  }
  ASSERT_GT(w.trail.PointCount(), 2u);
  w.trail.Object().SetActive(false);
  EXPECT_EQ(w.trail.PointCount(), 0u);
  w.MoveTo({-2, -2});
  w.trail.Object().SetActive(true);
  ASSERT_EQ(w.trail.PointCount(), 1u);
  EXPECT_EQ(w.trail.Point(0), (Vec2{-2, -2}));
}

TEST(Trail, DrawsARibbonFromItsTailToTheObjectFadingAndNarrowing) {
  TrailWorld w;
  for (int i = 0; i < 4; ++i) {
    w.MoveTo({0.5f * i, 0});
    w.Step();
  }
  const auto& v = w.backend.Vertices();
  ASSERT_EQ(v.size(), 8u);  // four points, two sides each
  // Tail first: the oldest point is the faintest and narrowest; the head is at the ball.
  EXPECT_LT(v[0].color.a, v[6].color.a);
  float tailWidth = Vec2::Distance(v[0].position, v[1].position);
  float headWidth = Vec2::Distance(v[6].position, v[7].position);
  EXPECT_LT(tailWidth, headWidth);
  EXPECT_NEAR(headWidth, 0.25f * 128, 1e-2f);
  Vec2 head = (v[6].position + v[7].position) * 0.5f;
  EXPECT_NEAR(head.x, 360 + 1.5f * 128, 1e-3f);
  EXPECT_EQ(w.backend.Draws().back().indexCount, 18u);  // three segments of two triangles
}

}  // namespace
