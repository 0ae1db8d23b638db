/*
 * Fills in the earned stars when the row becomes active after a completed level. Activation first
 * empties the row, then shows the content and starts CRFillingStars only if the attempt completed
 * the level with at least one star. Deactivation empties it again, so FilledCount starts from 0 at
 * the next showing.
 */
#include "game/views/stars_row.h"

#include <algorithm>
#include <string>

#include "game/flow/ingame_manager.h"
#include "game/services/player_options.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace Zendrix {

using platform::Vec3;

namespace {

// Grows past its size and settles back: 0 at 0, 1.2 at 0.7, 1 at 1.
float PopScale(float f) {
  // The two slopes meet at 1.2; halfway down the second, at 0.85, the result is 1.1.
  f = std::clamp(f, 0.0f, 1.0f);
  return f < 0.7f ? 1.2f * (f / 0.7f) : 1.2f - 0.2f * ((f - 0.7f) / 0.3f);
}

}  // namespace

void StarsRow::OnActivated() {
  HideStars();
  IngameManager* game = IngameManager::Instance(GetEngine());
  const bool completed = game &&
                         game->IngameState() == Zendrix::IngameState::Ingame_CompletedLevel &&
                         game->EarnedStars() > 0;
  if (content) content->SetActive(completed);
  if (!completed) return;
  if (levelText) levelText->SetText("Level " + std::to_string(game->PlayedLevel()) + " complete");
  StartRoutine(CRFillingStars(game->EarnedStars()));
}

void StarsRow::OnDeactivated() {
  HideStars();
}

void StarsRow::HideStars() {
  filled_ = 0;
  for (platform::UiRect* star : filledStars) {
    if (star) star->SetLocalScale(Vec3{0, 0, 0});
  }
}

platform::Routine StarsRow::CRFillingStars(int stars) {
  stars = std::clamp(stars, 0, static_cast<int>(filledStars.size()));
  for (int i = 0; i < stars; ++i) {
    // The previous pop took 0.15 s of the 0.3 s interval, so only the other 0.15 s is waited.
    if (i > 0) co_await platform::WaitSeconds{kStarInterval - kStarPopTime};
    platform::UiRect* star = filledStars[static_cast<size_t>(i)];
    float t = 0.0f;
    // With reduced motion a star fades in at its size instead of popping.
    const bool still = ReducesMotion(GetEngine());
    if (still) star->SetLocalScale(Vec3{1, 1, 1});
    while (t < kStarPopTime) {
      t += DeltaTime();
      if (still) {
        star->SetAlpha(t / kStarPopTime);
      } else {
        const float s = PopScale(t / kStarPopTime);
        star->SetLocalScale(Vec3{s, s, 1});
      }
      co_await platform::NextFrame{};
    }
    star->SetLocalScale(Vec3{1, 1, 1});
    // The last step can carry t past kStarPopTime, so scale and alpha are set to exactly 1 here.
    star->SetAlpha(1.0f);
    filled_ = i + 1;
  }
}

}  // namespace Zendrix
