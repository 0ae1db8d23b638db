/*
 * Fills a four-column grid of level cells and scrolls it under a fixed header. OnShow reads the
 * level count and the saved level, makes the cells still lacking, dresses and places them, and
 * sets the grid's size before the scroll, whose limit depends on it. PickLevel judges a tap by the
 * count and saved level OnShow stored. OnFrame turns pointer drags and changes of the banner's
 * inset into calls of SetScroll, which clamps and hands over to Place.
 */
#include "game/views/level_select_view_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/flow/level_choice.h"
#include "game/flow/level_construction.h"
#include "game/flow/star_rating.h"
#include "game/services/player_options.h"
#include "game/services/preference_keys.h"
#include "game/views/view_manager.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_modal_layer.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace Zendrix {

using platform::Vec2;

namespace {

int LevelCountOf(platform::Engine& engine) {
  // Without a last level the count is 0, so the grid shows no cells and PickLevel turns down any
  // number.
  return LastLevelNumber(platform::ResourceRoot(engine)).value_or(0);
}

// The level the game plays next; a store without the key has not begun: level 1.
int SavedLevelOf(platform::Engine& engine) {
  // A stored 0 or negative number is raised to 1, so the first level stays open.
  return std::max(
      1, platform::Preferences::Of(engine).GetInt(Zendrix::PreferenceKeys::SAVED_LEVEL_PPK, 1));
}

void SetStars(const LevelSelectViewController::LevelCell& cell, int best,
              const LevelSelectViewController::Look& look) {
  // `best` counts stars while `i` starts at 0: with 2, the stars at 0 and 1 are lit and the one at
  // 2 is dimmed.
  for (size_t i = 0; i < cell.stars.size(); ++i) {
    if (cell.stars[i])
      cell.stars[i]->SetColor(static_cast<int>(i) < best ? look.starOn : look.starOff);
  }
}

}  // namespace

void LevelSelectViewController::Open() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  Object().SetActive(true);
  // Filled anew at each opening, since the saved level may have moved on since the last one.
  OnShow();
}

void LevelSelectViewController::Close() {
  ViewManager::Of(GetEngine()).PlayClickButtonSound();
  Object().SetActive(false);
}

void LevelSelectViewController::OnShow() {
  platform::Engine& engine = GetEngine();
  levelCount_ = LevelCountOf(engine);
  savedLevel_ = SavedLevelOf(engine);
  // The cell at index i belongs to level i + 1, and cells are added at the end, so those from
  // earlier showings are reused. An unset makeCell ends the loop, as calling an empty
  // std::function would throw.
  while (static_cast<int>(cells_.size()) < levelCount_ && makeCell) {
    const int level = static_cast<int>(cells_.size()) + 1;
    LevelCell cell = makeCell(gridTrans->Object(), level);
    cell.object->SetName("level_" + std::to_string(level));
    cells_.push_back(cell);
  }
  for (size_t i = 0; i < cells_.size(); ++i) {
    const LevelCell& cell = cells_[i];
    const int level = static_cast<int>(i) + 1;
    const bool shown = level <= levelCount_;
    cell.object->SetActive(shown);
    if (!shown) continue;
    // The saved level counts as open too. If it lies past the last level, no cell is marked as
    // next and each shown cell has its stars.
    const bool open = level <= savedLevel_;
    const bool next = level == savedLevel_;
    const int row = static_cast<int>(i) / kColumns, column = static_cast<int>(i) % kColumns;
    // Columns are centred on x = 0 and rows go down from the top. Level 6 has i = 5, so row 1,
    // column 1: x = (1 - 1.5) * 170 = -85, y = -24 - 196 * 1.5 = -318.
    cell.object->GetComponent<platform::UiRect>()->SetAnchoredPosition(
        {(static_cast<float>(column) - (kColumns - 1) * 0.5f) * kPitchX,
         -kTopMargin - kPitchY * (static_cast<float>(row) + 0.5f)});
    cell.face->SetColor(next ? look.nextFace : open ? look.openFace : look.lockedFace);
    cell.number->SetColor(next ? look.nextNumber : open ? look.number : look.lockedNumber);
    cell.lock->SetActive(!open);
    cell.nextMark->SetActive(next);
    cell.starsRow->SetActive(open && !next);
    SetStars(cell, BestStars(engine, level), look);
  }
  // Rounds up, so a part-filled row gets its full height: 10 levels give 13 / 4 = 3 rows and a
  // grid 24 + 588 + 60 = 672 high.
  const int rows = (levelCount_ + kColumns - 1) / kColumns;
  gridTrans->SetSize({kPitchX * kColumns, kTopMargin + kPitchY * rows + kBottomMargin});
  if (totalText) totalText->SetText(std::to_string(TotalStars(engine, levelCount_)));

  // The next level's row second from the top, whole rows above and below it: the row of
  // levels just played stays in sight.
  const int nextRow = (std::min(savedLevel_, std::max(levelCount_, 1)) - 1) / kColumns;
  // A drag under way would put its own scroll back in OnFrame, so it ends first. Saved level 14 of
  // many gives nextRow 3 and asks for 196 * 2 + 24 - 8 = 408.
  dragging_ = false;
  // (Up to the gap between two rows, so that nothing of the rows above peeks out.)
  SetScroll(nextRow < 1 ? 0.0f : kPitchY * static_cast<float>(nextRow - 1) + kTopMargin - 8.0f);
}

void LevelSelectViewController::PickLevel(int level) {
  const int index = level - 1;
  if (index < 0 || index >= levelCount_) return;
  if (level > savedLevel_) {
    // Locked: a short shake says so (with reduced motion, its lock alone); nothing is played.
    if (ReducesMotion(GetEngine())) return;
    platform::UiRect* rect =
        cells_[static_cast<size_t>(index)].object->GetComponent<platform::UiRect>();
    // The cell starts 14 to the right and slides back to the place it had.
    const Vec2 at = rect->AnchoredPosition();
    ViewManager::Of(GetEngine()).MoveRect(rect, {at.x + 14.0f, at.y}, at, 0.3f);
    return;
  }
  ViewManager& views = ViewManager::Of(GetEngine());
  views.PlayClickButtonSound();
  // The choice is made before the scene change is asked for, so that it stands when the level is
  // built.
  LevelChoice::Of(GetEngine()).Pick(level, savedLevel_);
  views.LoadSceneDirectly("Ingame", 0.25f);
}

float LevelSelectViewController::VisibleHeight() const {
  return platform::kScreenHeight - kHeaderHeight - topInset_;
}

// A grid shorter than the visible part gives 0, not a negative limit; std::clamp in SetScroll
// needs its upper bound no lower than its lower one.
float LevelSelectViewController::MaxScroll() const {
  return std::max(0.0f, gridTrans->Size().y - VisibleHeight());
}

void LevelSelectViewController::SetScroll(float scroll) {
  scroll_ = std::clamp(scroll, 0.0f, MaxScroll());
  Place();
}

void LevelSelectViewController::Place() {
  if (headerTrans) headerTrans->SetAnchoredPosition({0.0f, -topInset_});
  // y grows upwards, so a larger scroll lifts the grid and brings later rows into sight.
  gridTrans->SetAnchoredPosition({0.0f, -kHeaderHeight - topInset_ + scroll_});
}

void LevelSelectViewController::OnFrame() {
  const float inset = adNetwork ? adNetwork->TopInset() : 0.0f;
  if (inset != topInset_) {
    topInset_ = inset;
    // The inset changes the visible height and with it MaxScroll, so the old scroll is clamped
    // again as well as placed.
    SetScroll(scroll_);
  }
  const platform::PointerState& pointer = GetEngine().Pointer();
  platform::Ui& ui = platform::Ui::Of(GetEngine());
  if (pointer.wentDown) {
    // Presses on the header or on an open modal layer are theirs.
    const float headerBottom = platform::kScreenHeight - kHeaderHeight - topInset_;
    dragging_ = !ui.IsModalOpen() && pointer.position.y < headerBottom;
    scrolled_ = false;
    dragStartY_ = pointer.position.y;
    dragStartScroll_ = scroll_;
  }
  if (dragging_ && (pointer.held || pointer.wentUp)) {
    // Measured from where the press began, not from the last frame, so clamping at an end adds up
    // no error. A move of 10 is within the slop and does nothing; one of 20 scrolls by the full
    // 20.
    const float moved = pointer.position.y - dragStartY_;
    if (!scrolled_ && std::fabs(moved) > kDragSlop) {
      scrolled_ = true;
      ui.CancelPress();
    }
    if (scrolled_) SetScroll(dragStartScroll_ + moved);
  }
  if (pointer.wentUp || !pointer.held) dragging_ = false;
}

void LevelSelectViewController::OnDeactivated() {
  ViewController::OnDeactivated();
  // The release may come while the view is hidden, where OnFrame could miss it.
  dragging_ = false;
  // Hidden with the home view: closed, so the home screen comes back without it. The parent
  // is already inactive then, so this only clears the view's own flag.
  Object().SetActive(false);
}

// Counts the levels itself, because the level select's own count is 0 until its first showing.
void StarTotalText::OnActivated() {
  if (text) text->SetText(std::to_string(TotalStars(GetEngine(), LevelCountOf(GetEngine()))));
}

}  // namespace Zendrix
