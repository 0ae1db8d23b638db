/*
 * Reports the scene once at the start, then moves the character frame by frame along movingDir.
 * Each frame takes its step first and probes just ahead of the new position afterwards. A hit
 * changes only the direction, so the bounce shows from the next frame.
 */
#include "game/views/home_manager.h"

#include <cassert>

#include "game/services/player_options.h"
#include "game/views/view_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"

namespace Zendrix {

using platform::Vec2;

void HomeManager::OnFirstFrame() {
  GetEngine().SetTargetFrameRate(60);
  ViewManager* views = ViewManager::Instance(GetEngine());
  assert(views && "no ViewManager: the long-lived root must be built before the home scene");
  if (views) views->OnLoadingSceneDone(GetEngine().ActiveSceneName());
}

void HomeManager::OnFrame() {
  // With motion reduced the character stands where it is.
  if (ReducesMotion(GetEngine())) return;
  const Vec2 d = movingDir;
  const platform::Vec3 p = characterTrans->Position();
  const Vec2 next = Vec2{p.x, p.y} + d * (kCharacterSpeed * DeltaTime());
  characterTrans->SetPosition({next.x, next.y, 0.0f});

  const float r = characterSpRender->Width() * 0.5f;
  platform::Engine& engine = GetEngine();
  if (!platform::Physics::OverlapCircle(engine, next + d * 0.1f, r)) return;
  Vec2 n{};
  // The cast starts 0.25 behind the new position, more than the 12 / 60 = 0.2 step of a frame at
  // 60 a second.
  if (auto hit = platform::Physics::CircleCast(engine, next - d * 0.25f, r, d, 1.0f)) {
    n = hit->normal;
  }
  movingDir = Vec2::Reflect(d, n).Normalized();
}

}  // namespace Zendrix
