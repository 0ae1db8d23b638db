/*
 * Show starts a routine that moves, scales and fades this object once a frame, and keeps its id in
 * running_ so that the next call can replace it.
 */
#include "game/player/refusal_ring.h"

#include <cmath>
#include <numbers>

#include "game/services/player_options.h"
#include "platform/render/sprite.h"

namespace Zendrix {

using platform::Vec2;

void RefusalRing::OnFirstFrame() {
  if (ring) ring->SetVisible(false);
}

bool RefusalRing::IsShowing() const {
  return ring && ring->IsVisible();
}

void RefusalRing::Show(Vec2 at) {
  // Two routines at once would both write the position and colour, and the older would hide the
  // ring before the newer is done.
  StopRoutine(running_);
  running_ = StartRoutine(CRShakeAndFade(at));
}

platform::Routine RefusalRing::CRShakeAndFade(Vec2 at) {
  if (!ring) co_return;
  const bool still = ReducesMotion(GetEngine());
  ring->SetVisible(true);
  for (float t = 0.0f; t < kTime;) {
    t += DeltaTime();
    // A long frame can carry t past kTime: 0.5 s gives 1.25, held to 1, where swing and alpha are
    // both zero.
    const float f = std::fmin(t / kTime, 1.0f);
    // Three swings that die away, and a ring that opens a little as it fades.
    const float swing = still ? 0.0f
                              : kShake * (1.0f - f) *
                                    std::sin(f * 3.0f * 2.0f * std::numbers::pi_v<float>);
    GetTransform().SetPosition({at.x + swing, at.y, 0.0f});
    const float s = 1.0f + 0.25f * f;
    GetTransform().SetLocalScale({s, s, 1.0f});
    ring->SetColor(color.WithAlpha(color.a * (1.0f - f * f)));
    co_await platform::NextFrame{};
  }
  ring->SetVisible(false);
}

}  // namespace Zendrix
