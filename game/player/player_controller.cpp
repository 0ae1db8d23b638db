#include "game/player/player_controller.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "game/flow/ingame_manager.h"
#include "game/level/pool_manager.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/services/services_manager.h"
#include "game/services/share_manager.h"
#include "game/services/sound_manager.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/view_manager.h"
#include "game/player/hit_effects.h"
#include "game/player/refusal_ring.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

namespace Zendrix {

using platform::Vec2;
using platform::Vec3;
using Zendrix::IngameState;
using Zendrix::PlayerState;

namespace {

// Dots of the aiming path stand this far apart, the first this far from the press point.
constexpr float kDotSpacing = 0.5f;
// A release this close to the press point is no aim: the ball is put away.
constexpr float kMinAimDistance = 0.001f;
// The probe circle looks this far ahead of the ball's new position.
constexpr float kProbeLead = 0.1f;
// Both casts start this far behind the new position and run this far, so a surface that the
// probe touches lies well inside their reach.
constexpr float kCastBackOff = 0.25f;
constexpr float kCastDistance = 1.0f;
// Viewport margins: the ball is off screen only beyond these, strictly.
constexpr float kScreenMarginLow = -0.05f;
constexpr float kScreenMarginHigh = 1.05f;

Zendrix::ServicesManager* Services(platform::Engine& engine) {
  Zendrix::ServicesManager* hub = Zendrix::ServicesManager::Instance(engine);
  assert(hub && "no ServicesManager: the long-lived root must be built before the game scene");
  return hub;
}

// A pointer far beyond the screen (a replay may say 1e30, or more than a float's screen pixels
// hold) is taken at this distance: far enough that the aim's direction does not change, near
// enough that differences of positions stay finite.
constexpr float kFarestPointer = 1e30f;
// Dots are shown only where the screen, widened by this, can show them.
constexpr double kDotMargin = 1.0;

float Tame(float v) {
  return std::isnan(v) ? 0.0f : std::clamp(v, -kFarestPointer, kFarestPointer);
}

Vec2 ScreenToWorld(platform::Engine& engine, Vec2 screen) {
  const Vec2 world = platform::Camera::Main(engine).ScreenToWorld(screen).XY();
  return {Tame(world.x), Tame(world.y)};
}

// The unit direction from `from` to `to`, (0, 0) when they are too close to tell one. Worked in
// double only when the float difference overflows, so that every ordinary aim gives the very
// direction it always gave.
Vec2 AimDirection(Vec2 from, Vec2 to) {
  const Vec2 delta = to - from;
  if (std::isfinite(delta.Length())) return delta.Normalized();
  const double dx = double{to.x} - from.x, dy = double{to.y} - from.y;
  const double length = std::hypot(dx, dy);
  return {static_cast<float>(dx / length), static_cast<float>(dy / length)};
}

// The dots of an aim are i = 1 .. ceil(2d), at from + dir * (i * spacing). Only those that the
// screen can show are placed: `count` dots from i = `first`. However long the drag and wherever
// its ends, `count` never exceeds what fits along the screen's diagonal.
struct DotRange {
  double first = 1.0;
  int count = 0;
};

DotRange VisibleDots(const platform::Camera& camera, Vec2 from, Vec2 dir, double distance) {
  const double halfHeight = camera.orthographicSize + kDotMargin;
  const double halfWidth = camera.screenSize.x * 0.5 / camera.PixelsPerUnit() + kDotMargin;
  const int most =
      static_cast<int>(std::hypot(2.0 * halfWidth, 2.0 * halfHeight) / kDotSpacing) + 2;
  double low = kDotSpacing, high = std::ceil(2.0 * distance) * kDotSpacing;  // along the aim
  auto clip = [&](double start, double step, double centre, double half) {
    if (step == 0.0) {
      if (!(std::abs(start - centre) <= half)) high = -1.0;
      return;
    }
    double a = (centre - half - start) / step, b = (centre + half - start) / step;
    if (a > b) std::swap(a, b);
    low = std::max(low, a);
    high = std::min(high, b);
  };
  clip(from.x, dir.x, camera.center.x, halfWidth);
  clip(from.y, dir.y, camera.center.y, halfHeight);
  if (!(low <= high)) return {};
  const double first = std::ceil(low / kDotSpacing);
  const double count = std::floor(high / kDotSpacing) - first + 1.0;
  return {first, count > 0.0 ? static_cast<int>(std::min<double>(count, most)) : 0};
}

// Tells the event log which object the ball hit. `trace` is the player's own, so a hit
// allocates nothing once its id has room.
void RaiseHit(platform::Engine& engine, HitTrace& trace, HitTrace::Kind kind, const std::string& id,
              int index) {
  trace.kind = kind;
  trace.id.assign(id);
  trace.index = index;
  GameTrace::Hit(engine).Raise(trace);
}

bool IsOffScreen(platform::Engine& engine, Vec2 world) {
  const Vec2 v = platform::Camera::Main(engine).WorldToViewport(Vec3{world});
  return v.x < kScreenMarginLow || v.x > kScreenMarginHigh || v.y < kScreenMarginLow ||
         v.y > kScreenMarginHigh;
}

}  // namespace

namespace {
// The controller's class-wide event, one per engine.
struct PlayerEvents {
  platform::Event<Zendrix::PlayerState> playerStateChanged;
};
}  // namespace

platform::Event<Zendrix::PlayerState>& PlayerController::PlayerStateChanged(
    platform::Engine& engine) {
  return engine.Service<PlayerEvents>().playerStateChanged;
}

// --- life cycle ------------------------------------------------------------------

void PlayerController::OnCreated() {
  ClaimInstance(this);
  // Room for any template identifier, so that the first hit does not allocate in flight.
  hitTrace_.id.reserve(64);
}

void PlayerController::OnActivated() {
  gameStateSubscription_ =
      IngameManager::GameStateChanged(GetEngine()).Subscribe([this](IngameState state) {
        GameManager_GameStateChanged(state);
      });
}

void PlayerController::OnDeactivated() {
  gameStateSubscription_.Reset();
}

void PlayerController::OnFirstFrame() {
  assert((!trailEffect || &trailEffect->Object() != &Object()) &&
         "PlayerController::trailEffect must sit on an object of its own: switching the trail "
         "off would switch the player off");
  SetPlayerState(PlayerState::Player_Prepare);
  isOutOfTheScreen = true;
  ShowBall(false);
  ShowTrail(false);
}

// --- operations ------------------------------------------------------------------

void PlayerController::SetNumberOfMoves(int moves) {
  numberOfMoves = moves;
  if (PlayingViewController* view = ViewManager::PlayingViewOf(GetEngine()))
    view->UpdateNumberOfMoves(moves);
}

void PlayerController::OnReset() {
  isOutOfTheScreen = false;
  isMovable = false;
  isMoving = false;
}

platform::SceneObject& PlayerController::GetExistingDotPathObject() {
  for (platform::SceneObject* dot : listDotPath) {
    if (!dot->ActiveInHierarchy()) return *dot;
  }
  PoolManager* pool = PoolManager::Instance(GetEngine());
  assert(pool && "no PoolManager in the game scene: the player takes its dots from it");
  platform::SceneObject& dot = pool->GetDotPathObject();
  listDotPath.push_back(&dot);
  return dot;
}

void PlayerController::GameManager_GameStateChanged(IngameState state) {
  switch (state) {
    case IngameState::Ingame_Playing:
      PlayerLiving();
      break;
    case IngameState::Ingame_CompletedLevel:
      PlayerCompletedLevel();
      break;
    default:
      break;
  }
}

void PlayerController::PlayerLiving() {
  SetPlayerState(PlayerState::Player_Living);
  // At the first start the level build readies the ball once the level stands.
  const IngameManager* game = IngameManager::Instance(GetEngine());
  if (game && game->IsRevived()) OnReset();
}

void PlayerController::PlayerCompletedLevel() {
  SetPlayerState(PlayerState::Player_CompletedLevel);
  if (auto* hub = Services(GetEngine()))
    hub->GetSoundManager().PlayOneSound(hub->GetSoundManager().completedLevel);
  TakeScreenshot();
}

void PlayerController::PlayerDied() {
  SetPlayerState(PlayerState::Player_Died);
  if (auto* hub = Services(GetEngine()))
    hub->GetSoundManager().PlayOneSound(hub->GetSoundManager().levelFailed);
  TakeScreenshot();
}

void PlayerController::SetPlayerState(Zendrix::PlayerState state) {
  if (state == playerState) return;
  playerState = state;
  PlayerStateChanged(GetEngine()).Raise(state);
}

void PlayerController::TakeScreenshot() {
  if (auto* hub = Services(GetEngine())) {
    Zendrix::ShareManager& share = hub->GetShareManager();
    share.StartRoutine(share.CRTakeScreenshot());
  }
}

// --- input -----------------------------------------------------------------------

void PlayerController::OnFrame() {
  if (isOutOfTheScreen) return;
  const platform::PointerState& pointer = GetEngine().Pointer();
  // A frame that handles a press does not drag: the drag starts with the next frame.
  const bool pressed = pointer.wentDown && !isMovable;
  if (pressed) Press(pointer.position);
  if (!pressed && pointer.held && isMovable && !isMoving) Drag(pointer.position);
  if (pointer.wentUp && isMovable && !isMoving) Release();
  if (isMoving) FlightStep();
}

void PlayerController::Press(Vec2 screen) {
  using Reason = PlaceRefusedTrace::Reason;
  firstWorldPos = ScreenToWorld(GetEngine(), screen);
  currentWorldPos = firstWorldPos;
  draggedSincePress_ = false;
  aimArmed_ = false;
  const platform::Ui& ui = platform::Ui::Of(GetEngine());
  if (ui.PressTaken()) {
    // A press on an open modal layer (the pause view, an advert) was never meant for the field:
    // nothing to say.
    if (ui.SelectedElement() && !ui.IsModalOpen()) Refuse(Reason::kButton);
    return;
  }
  if (!InPlayArea(firstWorldPos)) return Refuse(Reason::kOutside);
  if (OnBanner(screen)) return Refuse(Reason::kBanner);
  const float radius = BallWidth() * 0.5f;
  if (platform::Physics::OverlapCircle(GetEngine(), firstWorldPos, radius) != nullptr)
    return Refuse(Reason::kObject);
  isMovable = true;
  GetTransform().SetPosition({firstWorldPos.x, firstWorldPos.y, 0.0f});
  ShowBall(true);
}

void PlayerController::Drag(Vec2 screen) {
  currentWorldPos = ScreenToWorld(GetEngine(), screen);
  draggedSincePress_ = true;
  movingDir = AimDirection(firstWorldPos, currentWorldPos);
  HideDots();
  const double d = std::hypot(double{currentWorldPos.x} - firstWorldPos.x,
                              double{currentWorldPos.y} - firstWorldPos.y);
  // A slip of the finger is no aim: inside the dead zone nothing shows, and coming back into it
  // takes the aim back.
  aimArmed_ = d >= kDeadZone;
  if (!aimArmed_) return;
  // ceil(2d) dots, the last one at the drag point or up to one spacing beyond it; of those only
  // the ones on screen, so a drag of any length costs no more than the screen holds.
  const DotRange dots =
      VisibleDots(platform::Camera::Main(GetEngine()), firstWorldPos, movingDir, d);
  for (int k = 0; k < dots.count; ++k) {
    platform::SceneObject& dot = GetExistingDotPathObject();
    const double along = (dots.first + k) * kDotSpacing;
    dot.GetTransform().SetPosition({static_cast<float>(firstWorldPos.x + movingDir.x * along),
                                    static_cast<float>(firstWorldPos.y + movingDir.y * along),
                                    0.0f});
    dot.SetActive(true);
  }
}

void PlayerController::Release() {
  HideDots();
  // A tap (no drag since the press), a release inside the dead zone, or an aim too short to
  // give a direction puts the ball away: no move is spent and a ball launched without a
  // direction would never leave the screen.
  const bool aimed = draggedSincePress_ && aimArmed_ &&
                     Vec2::Distance(firstWorldPos, currentWorldPos) > kMinAimDistance &&
                     movingDir != Vec2{};
  if (aimed) {
    Launch();
    return;
  }
  ShowBall(false);
  isMovable = false;
}

void PlayerController::Launch() {
  isMoving = true;
  ShowTrail(true);
  --numberOfMoves;
  if (PlayingViewController* view = ViewManager::PlayingViewOf(GetEngine()))
    view->UpdateNumberOfMoves(numberOfMoves);
  GameTrace::Launched(GetEngine())
      .Raise(LaunchTrace{
          .position = firstWorldPos, .direction = movingDir, .movesLeft = numberOfMoves});
}

// --- flight ----------------------------------------------------------------------

void PlayerController::FlightStep() {
  const Vec2 p = GetTransform().Position().XY();
  const Vec2 next = p + movingDir * (movingSpeed * DeltaTime());
  GetTransform().SetPosition({next.x, next.y, 0.0f});

  const float radius = BallWidth() * 0.5f;
  const platform::LayerMask either = reflectLayerMark | obstacleLayerMark;
  if (platform::Physics::OverlapCircle(GetEngine(), next + movingDir * kProbeLead, radius,
                                       either)) {
    HitSomething(next, radius);
  }
  // Judged at the position this frame's move reached, bounce or not.
  if (IsOffScreen(GetEngine(), next)) LeaveScreen(next);
}

void PlayerController::HitSomething(Vec2 position, float radius) {
  platform::Engine& engine = GetEngine();
  const Vec2 origin = position - movingDir * kCastBackOff;
  // Obstacles first: an obstacle within reach wins over a nearer reflect object.
  std::optional<platform::ColliderHit> hit = platform::Physics::CircleCast(
      engine, origin, radius, movingDir, kCastDistance, obstacleLayerMark);
  if (hit) {
    if (auto* obstacle = hit->collider->Object().GetComponent<ObstacleController>()) {
      RaiseHit(engine, hitTrace_, HitTrace::Kind::kObstacle, obstacle->ObstacleID(),
               obstacle->levelIndex);
      obstacle->Bounce();
      if (hitEffects) {
        const auto* look = obstacle->Object().GetComponent<platform::Sprite>();
        hitEffects->ObstacleHit(position, hit->normal,
                                look ? look->Color() : platform::Rgba{0.72f, 0.74f, 0.77f, 1.0f});
      }
    }
    if (auto* hub = Services(GetEngine())) {
      hub->GetSoundManager().PlayOneSound(hub->GetSoundManager().hitObstacle);
    }
  } else {
    hit = platform::Physics::CircleCast(engine, origin, radius, movingDir, kCastDistance,
                                        reflectLayerMark);
    // The probe touched something that the cast does not reach: fly on unchanged.
    if (!hit) return;
    if (auto* reflect = hit->collider->Object().GetComponent<ReflectObjectController>()) {
      RaiseHit(engine, hitTrace_, HitTrace::Kind::kReflect, reflect->ReflectObjectID(),
               reflect->levelIndex);
      IngameManager* game = IngameManager::Instance(engine);
      const bool passedBefore = game && game->PassedPercentage();
      reflect->ScaleUpAndFade();
      if (hitEffects) {
        const platform::Sprite* look = reflect->SpriteRenderer();
        hitEffects->ReflectHit(position, hit->normal, reflect->GetTransform().Position().XY(),
                               look ? look->Color() : platform::Rgba{1.0f, 1.0f, 1.0f, 1.0f},
                               game && !passedBefore && game->PassedPercentage());
      }
    }
  }
  const Vec2 turned = Vec2::Reflect(movingDir, hit->normal).Normalized();
  // A degenerate normal cannot stop the ball: it keeps its direction.
  if (turned != Vec2{}) movingDir = turned;
}

void PlayerController::LeaveScreen(Vec2 position) {
  isOutOfTheScreen = true;
  ShowBall(false);
  ShowTrail(false);
  GameTrace::LeftScreen(GetEngine()).Raise(position);

  IngameManager* game = IngameManager::Instance(GetEngine());
  assert(game && "no IngameManager in the game scene: nobody judges the shot");
  if (!game) return;
  // The share that is judged; a retry brings the faded objects back and counts them again.
  JudgedTrace judged{.percent = game->RemainingPercentage()};
  if (numberOfMoves != 0 || game->PassedPercentage()) {
    game->HandlePlayerMoveOut();
    judged.outcome = game->IngameState() == IngameState::Ingame_CompletedLevel
                         ? JudgedTrace::Outcome::kCompleted
                         : JudgedTrace::Outcome::kRetry;
  } else {
    PlayerDied();
    game->HandlePlayerDied();
    judged.outcome = JudgedTrace::Outcome::kDied;
  }
  GameTrace::Judged(GetEngine()).Raise(judged);
}

void PlayerController::Refuse(PlaceRefusedTrace::Reason reason) {
  GameTrace::PlaceRefused(GetEngine()).Raise(PlaceRefusedTrace{.position = firstWorldPos,
                                                               .reason = reason});
  // Only a press on the field where the ball cannot go is answered at the finger; a button
  // answers for itself, and outside the screen or on the banner nothing of the field shows.
  if (reason != PlaceRefusedTrace::Reason::kObject) return;
  if (refusalRing) refusalRing->Show(firstWorldPos);
  if (auto* hub = Services(GetEngine()))
    hub->GetSoundManager().PlayOneSound(hub->GetSoundManager().refused);
}

bool PlayerController::InPlayArea(Vec2 world) const {
  const platform::Camera& camera = platform::Camera::Main(GetEngine());
  const float halfHeight = camera.orthographicSize;
  const float halfWidth = camera.screenSize.x * 0.5f / camera.PixelsPerUnit();
  return std::fabs(world.x - camera.center.x) < halfWidth &&
         std::fabs(world.y - camera.center.y) < halfHeight;
}

bool PlayerController::OnBanner(Vec2 screen) {
  if (!adNetwork_) adNetwork_ = GetEngine().FindComponent<platform::SimulatedAdNetwork>();
  return adNetwork_ && adNetwork_->BannerHolds(screen);
}

// --- the ball's parts ------------------------------------------------------------

void PlayerController::HideDots() {
  for (platform::SceneObject* dot : listDotPath) dot->SetActive(false);
}

void PlayerController::ShowBall(bool shown) {
  if (spriteRenderer) spriteRenderer->SetVisible(shown);
}

void PlayerController::ShowTrail(bool shown) {
  if (trailEffect) trailEffect->Object().SetActive(shown);
}

float PlayerController::BallWidth() const {
  assert(spriteRenderer && "PlayerController::spriteRenderer is not set: it gives the ball's size");
  return spriteRenderer ? spriteRenderer->Width() : 0.0f;
}

}  // namespace Zendrix
