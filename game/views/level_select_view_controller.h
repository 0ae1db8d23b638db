// The level select: a scrolling grid of every level, over the home view.
//
// Each cell shows a level's number and its best stars. Levels up to the saved level are open,
// the saved level is marked as the next one, the levels after it are locked (a tap on one
// shakes it and nothing else). A tap on an open level plays it: an earlier level is replayed
// as a testing level (LevelChoice), so the saved level only ever grows. A drag anywhere below
// the header scrolls the grid; a drag that moves more than a few pixels takes the press from the
// cell it began on, so a scroll never picks a level.
//
// It opens from the home view's levels button and closes with its back button, the back key,
// or whenever the home view is hidden (so the home screen always comes back without it).
// Cells are made when the view shows, as many as there are level resources.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "game/views/view_controller.h"
#include "platform/math/math.h"

namespace platform {
class SceneObject;
class SimulatedAdNetwork;
class UiImage;
class UiRect;
class UiText;
}  // namespace platform

namespace Zendrix {

class LevelSelectViewController : public ViewController {
 public:
  /// One level's cell, as the scene authors it; the controller names its object "level_N".
  struct LevelCell {
    platform::SceneObject* object = nullptr;
    platform::UiImage* face = nullptr;
    platform::UiText* number = nullptr;
    /// The three stars under the number (shown for open levels but the next one).
    platform::SceneObject* starsRow = nullptr;
    std::array<platform::UiImage*, 3> stars{};
    /// Shown on locked levels.
    platform::SceneObject* lock = nullptr;
    /// Shown on the saved level.
    platform::SceneObject* nextMark = nullptr;
  };
  /// Makes the cell of `level` under `grid`, laid out at its centre (the controller places it).
  using CellMaker = std::function<LevelCell(platform::SceneObject& grid, int level)>;

  /// Colours of a cell's parts in each of its states.
  struct Look {
    platform::Rgba openFace{0.20f, 0.27f, 0.45f, 1.0f};
    platform::Rgba nextFace{1.0f, 0.55f, 0.24f, 1.0f};
    platform::Rgba lockedFace{0.12f, 0.14f, 0.21f, 1.0f};
    platform::Rgba number{1.0f, 1.0f, 1.0f, 1.0f};
    /// Dark on the bright face of the next level, so it reads there.
    platform::Rgba nextNumber{0.08f, 0.09f, 0.13f, 1.0f};
    /// Dimmed, yet still readable (3:1 on the locked face).
    platform::Rgba lockedNumber{1.0f, 1.0f, 1.0f, 0.45f};
    platform::Rgba starOn{1.0f, 0.80f, 0.26f, 1.0f};
    platform::Rgba starOff{1.0f, 1.0f, 1.0f, 0.16f};
  };

  // --- set by the scene ----------------------------------------------------------
  /// The grid's rect: hung from the view's top centre by its top edge; it moves to scroll.
  platform::UiRect* gridTrans = nullptr;
  /// The header (title, back button, total), hung from the top; it follows the banner.
  platform::UiRect* headerTrans = nullptr;
  /// The total of stars in the header.
  platform::UiText* totalText = nullptr;
  /// The banner's network, whose strip the header stays under; may be null.
  platform::SimulatedAdNetwork* adNetwork = nullptr;
  CellMaker makeCell;
  Look look;

  /// Reference pixels: columns, cell pitch, the header's height, the grid's margins.
  static constexpr int kColumns = 4;
  static constexpr float kPitchX = 170.0f, kPitchY = 196.0f, kHeaderHeight = 200.0f;
  static constexpr float kTopMargin = 24.0f, kBottomMargin = 60.0f;
  /// Reference pixels a press may move before it becomes a scroll.
  static constexpr float kDragSlop = 14.0f;

  /// Plays the click, shows the view and fills it in.
  void Open();
  /// Plays the click and hides the view.
  void Close();
  bool IsOpen() const { return Object().ActiveInHierarchy(); }
  /// A tap on a level's cell: plays an open level, shakes a locked one.
  void PickLevel(int level);

  /// Cells shown: the number of the last level resource.
  int LevelCount() const { return levelCount_; }
  /// Reference pixels the grid is scrolled up by; 0 to MaxScroll().
  float Scroll() const { return scroll_; }
  float MaxScroll() const;
  void SetScroll(float scroll);

  /// Refreshes every cell and the total, and scrolls the next level into view.
  void OnShow() override;

 protected:
  void OnFrame() override;
  void OnDeactivated() override;

 private:
  void Place();
  float VisibleHeight() const;

  std::vector<LevelCell> cells_;
  int levelCount_ = 0;
  int savedLevel_ = 1;
  float scroll_ = 0.0f;
  float topInset_ = 0.0f;
  bool dragging_ = false;
  bool scrolled_ = false;
  float dragStartY_ = 0.0f;
  float dragStartScroll_ = 0.0f;
};

/// The home view's levels button's total: the stars of every level, refreshed whenever it shows.
class StarTotalText : public platform::Component {
 public:
  platform::UiText* text = nullptr;

 protected:
  void OnActivated() override;
};

}  // namespace Zendrix
