/*
 * Draws the whole editor as one ImGui window each frame and turns mouse, keyboard and field input
 * into changes on EditorModel. Frame handles shortcuts first, then the toolbar, canvas, level
 * list, side panel, status line and question popup, and last lets the model commit a finished
 * gesture to history. The canvas shows the engine rendered into a texture through view_, and
 * CanvasPixel and CanvasWorld convert between it and the world. Actions that would lose a changed
 * layout, or save over another one, are parked in confirm_ until ConfirmPopup gets an answer.
 * Remember keeps each named item's rectangle for ItemRect.
 */
#include "tools/level-editor/editor_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "game/art/palette.h"
#include "game/level/utilities.h"
#include "game/objects/hint_controller.h"
#include "game/objects/obstacle_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "platform/files/files.h"
#include "platform/image/png_encoder.h"
#include "platform/render/camera.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sprite.h"
#include "tools/level-editor/layout_warnings.h"

namespace Zendrix::editor {

using platform::Vec2;
using platform::Vec3;

namespace {

// The game's screen, world units about the origin.
constexpr float kHalfScreenWidth = platform::kHalfViewWidth;
constexpr float kHalfScreenHeight = platform::kHalfViewHeight;
// The top of the screen that the game covers while a level is played: the banner's strip (100
// reference pixels) and the row of the moves, pause and hint under it (105), at 128 a unit.
constexpr float kCoveredTopUnits = (100.0f + 105.0f) / 128.0f;
// Screenshots are 340 × 500: thumbnails keep that shape.
const ImVec2 kThumbnailSize{68, 100};
// Side of the square texture each palette icon is rendered into; Palette shows it at 0.9 of that,
// 36 pixels.
constexpr int kIconPixels = 40;
// Drawn radius of the rotate handle, in pixels. The hit tests in CanvasInput allow 2 more, so a
// press up to 9 pixels away takes hold of a handle.
constexpr float kHandleRadius = 7.0f;
// Ties the drag source in Palette to the drop target in CanvasInput. The data is one int, an index
// into the model's Palette() list.
constexpr const char* kPalettePayload = "BANTOVELLE_PALETTE";
// Title and ImGui identifier in one: Shortcuts, OpenPopup and BeginPopupModal must all use this
// same string to mean the same popup.
constexpr const char* kConfirmTitle = "Unsaved changes";

// The index chosen in the combo is cast straight to ActionType, so the order here must follow that
// enum.
const char* const kActionNames[] = {"NONE", "MOVE", "ROTATE", "SCALE"};
// Index 1 stands for CONTINUOUS when the value is read, and the index is cast to RotatingType when
// it is written, so the order matters.
const char* const kRotatingNames[] = {"REVERSE", "CONTINUOUS"};
// Indexed by the integer value of LerpType. Inspector passes the count 16 and checks against 15 by
// hand, so a new entry means changing those too.
const char* const kLerpNames[] = {
    "Liner",          "EaseInQuad",     "EaseOutQuad",    "EaseInOutQuad",
    "EaseInCubic",    "EaseOutCubic",   "EaseInOutCubic", "EaseInQuart",
    "EaseOutQuart",   "EaseInOutQuart", "EaseInQuint",    "EaseOutQuint",
    "EaseInOutQuint", "EaseInElastic",  "EaseOutElastic", "EaseInOutElastic"};

// A friendlier word for each of the game's template identifiers, for tooltips.
std::string Describe(const PaletteEntry& e) {
  static const std::map<std::string, const char*> words = {{"Hint", "hint marker"},
                                                           {"Reflect_Object_0", "circle"},
                                                           {"Reflect_Object_1", "rounded square"},
                                                           {"Reflect_Object_2", "triangle"},
                                                           {"Reflect_Object_3", "hexagon"},
                                                           {"Reflect_Object_4", "bar"},
                                                           {"Reflect_Object_5", "star"},
                                                           {"Reflect_Object_6", "capsule"},
                                                           {"Obstacle_0", "block"},
                                                           {"Obstacle_1", "wall"},
                                                           {"Obstacle_2", "post"},
                                                           {"Obstacle_3", "triangle"}};
  auto it = words.find(e.id);
  const char* kind = e.kind == ObjectKind::kObstacle  ? "obstacle"
                     : e.kind == ObjectKind::kReflect ? "reflect object"
                                                      : "";
  // Gives for example "Reflect_Object_3: hexagon reflect object". The hint marker has an empty
  // kind and ends after its word, and an identifier not in the table keeps just itself and its
  // kind.
  std::string text = e.id;
  if (it != words.end()) text += std::string(": ") + it->second;
  if (*kind) text += std::string(" ") + kind;
  return text;
}

float Length(ImVec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}
ImVec2 Sub(ImVec2 a, ImVec2 b) {
  return {a.x - b.x, a.y - b.y};
}
ImVec2 Add(ImVec2 a, ImVec2 b) {
  return {a.x + b.x, a.y + b.y};
}
ImVec2 Mul(ImVec2 a, float s) {
  return {a.x * s, a.y * s};
}
// Direction of v in degrees, counter-clockwise from the positive x axis, between -180 and 180: (0,
// 1) gives 90.
float Degrees(Vec2 v) {
  return std::atan2(v.y, v.x) * 180.0f / std::numbers::pi_v<float>;
}
ImU32 Color(int r, int g, int b, int a = 255) {
  return IM_COL32(r, g, b, a);
}

}  // namespace

// The model, render system and SDL renderer are kept as pointers, so they must outlive the window.
EditorWindow::EditorWindow(EditorModel& model, platform::RenderSystem& render,
                           SDL_Renderer* renderer)
    : model_(&model), render_(&render), renderer_(renderer) {
  FitView();
}

// Thumbnails are raw SDL textures owned here, so they have to be destroyed while the SDL renderer
// that made them still exists.
EditorWindow::~EditorWindow() {
  for (auto& [level, thumb] : thumbnails_) {
    if (thumb.texture) SDL_DestroyTexture(thumb.texture);
  }
}

// The rectangle is (left, top, right, bottom) in ImGui's pixels, as of the last time the item was
// drawn; a name not drawn yet gives nullopt.
std::optional<ImVec4> EditorWindow::ItemRect(const std::string& name) const {
  auto it = rects_.find(name);
  if (it == rects_.end()) return std::nullopt;
  return it->second;
}

// Reads the rectangle of ImGui's latest item, so it must be called right after the widget it names
// and before another one is submitted.
void EditorWindow::Remember(const std::string& name) {
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  rects_[name] = ImVec4(a.x, a.y, b.x, b.y);
}

// The camera counts y upward from the bottom of the canvas and ImGui downward from the top, hence
// the flip. The result depends on canvasOrigin_ and canvasSize_, which Canvas sets before it draws
// the overlay or reads input.
ImVec2 EditorWindow::CanvasPixel(Vec2 world) const {
  platform::Camera c = view_;
  c.screenSize = {canvasSize_.x, canvasSize_.y};
  const Vec2 s = c.WorldToScreen(Vec3{world});
  return {canvasOrigin_.x + s.x, canvasOrigin_.y + canvasSize_.y - s.y};
}

// The inverse of CanvasPixel, with the same flip of y before the camera is asked.
Vec2 EditorWindow::CanvasWorld(ImVec2 pixel) const {
  platform::Camera c = view_;
  c.screenSize = {canvasSize_.x, canvasSize_.y};
  return c.ScreenToWorld({pixel.x - canvasOrigin_.x, canvasSize_.y - (pixel.y - canvasOrigin_.y)})
      .XY();
}

// Centres the view and picks the half height that shows the whole game screen with a small margin.
// On a narrow canvas the width decides: the half width needed is divided by the aspect to give a
// half height, and the larger of the two wins. A canvas without height yet counts as 9:16.
void EditorWindow::FitView() {
  const float aspect = canvasSize_.y > 0 ? canvasSize_.x / canvasSize_.y : 9.0f / 16.0f;
  view_.center = {0, 0};
  view_.orthographicSize = std::max(kHalfScreenHeight + 0.3f, (kHalfScreenWidth + 0.2f) / aspect);
}

// Closes at once when nothing is unsaved. Otherwise it only files a question with no follow-up
// action; its quitting flag makes ConfirmPopup set shouldClose_ once the user agrees.
void EditorWindow::RequestQuit() {
  if (!model_->HasUnsavedChanges()) {
    shouldClose_ = true;
    return;
  }
  const int level = model_->levelNumber;
  confirm_ = Confirm{(level > 0 ? "Level " + std::to_string(level) : std::string("The layout")) +
                         " has changes that are not saved. Quit anyway?",
                     nullptr, true};
  openConfirm_ = true;
}

// Runs `then` immediately when there is nothing to lose, otherwise keeps it until ConfirmPopup is
// answered. A caller therefore can't count on the action being done when this returns, and
// whatever `then` captures must still be valid frames later.
void EditorWindow::AskFirst(std::string question, std::function<void()> then) {
  if (!model_->HasUnsavedChanges()) {
    then();
    return;
  }
  confirm_ = Confirm{std::move(question), std::move(then), false};
  // Only a flag, because ImGui ties a popup to the window and ID stack it is opened from. Requests
  // also come from inside child windows such as the level list, while ConfirmPopup opens and draws
  // it at one fixed level.
  openConfirm_ = true;
}

// Used by both the Save button and Ctrl+S. The plain Save runs only when it would not write over a
// layout that the scene did not come from; otherwise the overwriting form waits for a yes.
void EditorWindow::SaveAskingFirst() {
  if (!model_->SaveWouldOverwrite()) {
    model_->Save();
    return;
  }
  const std::string n = std::to_string(model_->levelNumber);
  confirm_ =
      Confirm{.question = "Level " + n + "'s file holds a layout that was not loaded here. " +
                          "Save this one over it?",
              .then = [this] { model_->Save(/*overwrite=*/true); },
              .overwriting = true};
  openConfirm_ = true;
}

void EditorWindow::OpenLevel(int number) {
  AskFirst("The layout has changes that are not saved. Open level " + std::to_string(number) +
               " and lose them?",
           [this, number] { model_->Load(number); });
}

// --- the frame ------------------------------------------------------------------------------

void EditorWindow::Frame() {
  // Runs once: PrepareIcons adds an entry for each palette item, a null one when its texture
  // fails, so the list is no longer empty afterwards.
  if (icons_.empty()) PrepareIcons();
  RefreshThumbnails();
  model_->Launcher().Running();  // notices a game that has closed

  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin("Bantovelle level editor", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  // Before anything is drawn, so that an undo or a nudge already shows in this frame's picture of
  // the level.
  Shortcuts();
  Toolbar();

  const ImGuiStyle& style = ImGui::GetStyle();
  ImVec2 avail = ImGui::GetContentRegionAvail();
  // Keeps one row free at the bottom for StatusLine.
  avail.y -= ImGui::GetFrameHeightWithSpacing();
  // The side panel takes 42% of the width within limits: 1000 pixels give 420, while 1200 would
  // give 504 and are held at 430.
  const float sideWidth = std::clamp(avail.x * 0.42f, 250.0f, 430.0f);
  const float leftWidth = std::max(120.0f, avail.x - sideWidth - style.ItemSpacing.x);
  // The canvas is as tall as a 9:16 picture across the left column allows, but leaves 140 pixels
  // for a row of thumbnails. A column 450 wide allows at most 800.
  float canvasHeight = std::min(avail.y - kThumbnailSize.y - 40.0f, leftWidth * 16.0f / 9.0f);
  canvasHeight = std::max(canvasHeight, 160.0f);
  // Whole pixels, since Canvas casts the size to int for its render texture and stretches that
  // texture over this same size.
  const ImVec2 canvas{std::min(leftWidth, std::floor(canvasHeight * 9.0f / 16.0f)),
                      std::floor(canvasHeight)};

  ImGui::BeginChild("left", {leftWidth, avail.y}, false, ImGuiWindowFlags_NoScrollbar);
  Canvas(canvas);
  LevelList({leftWidth, avail.y - canvas.y - style.ItemSpacing.y});
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("side", {sideWidth, avail.y}, true);
  SidePanel();
  ImGui::EndChild();
  StatusLine();
  // Called directly inside the main window, outside the child windows, so its popup identifier
  // matches the one Shortcuts asks about.
  ConfirmPopup();
  ImGui::End();

  // One step of history per finished gesture: nothing held, no field being edited.
  if (!ImGui::IsAnyItemActive() && drag_ == Drag::kNone) model_->Commit();
}

void EditorWindow::Shortcuts() {
  const ImGuiIO& io = ImGui::GetIO();
  // While a text field has the keyboard, Backspace, G or Ctrl+Z belong to the field, and while a
  // question is open the layout must not change beneath it.
  if (io.WantTextInput || ImGui::IsPopupOpen(kConfirmTitle)) return;
  const bool ctrl = io.KeyCtrl;
  // The false turns key repeat off: holding Ctrl+Z undoes one step, not a whole run of them.
  auto pressed = [](SDL_Scancode key) { return ImGui::IsKeyPressed(key, false); };
  if (ctrl && pressed(SDL_SCANCODE_Z)) {
    io.KeyShift ? model_->Redo() : model_->Undo();
  } else if (ctrl && pressed(SDL_SCANCODE_Y)) {
    model_->Redo();
  } else if (ctrl && pressed(SDL_SCANCODE_D)) {
    model_->DuplicateSelected();
  } else if (ctrl && pressed(SDL_SCANCODE_S)) {
    SaveAskingFirst();
  } else if (!ctrl && (pressed(SDL_SCANCODE_DELETE) || pressed(SDL_SCANCODE_BACKSPACE))) {
    model_->DeleteSelected();
  } else if (!ctrl && pressed(SDL_SCANCODE_ESCAPE)) {
    // Escape works in two stages: the first press puts down the armed palette entry, and only a
    // press with nothing armed clears the selection.
    if (placing_) {
      placing_.reset();
    } else {
      model_->Select(std::nullopt);
    }
  } else if (!ctrl && pressed(SDL_SCANCODE_G)) {
    model_->snapToGrid = !model_->snapToGrid;
  } else if (!ctrl && pressed(SDL_SCANCODE_F)) {
    FitView();
  }
  // Arrows nudge the selection by a grid step (Shift: a whole unit).
  if (platform::SceneObject* o = model_->SelectedObject(); o && !ctrl) {
    const float step = io.KeyShift ? 1.0f : EditorModel::kGridStep;
    Vec2 move{};
    // Key repeat is left on for the arrows, so a held key keeps nudging. Two arrows in one frame
    // add up to a diagonal move, and opposite ones cancel out.
    if (ImGui::IsKeyPressed(SDL_SCANCODE_LEFT)) move.x -= step;
    if (ImGui::IsKeyPressed(SDL_SCANCODE_RIGHT)) move.x += step;
    if (ImGui::IsKeyPressed(SDL_SCANCODE_UP)) move.y += step;
    if (ImGui::IsKeyPressed(SDL_SCANCODE_DOWN)) move.y -= step;
    if (move.x != 0 || move.y != 0) {
      // The preview is stopped first because that puts the object back where it stood; the
      // position read next is then its own and not a moment of the animation.
      model_->SetPreview(false);
      const Vec3 p = o->GetTransform().Position();
      o->GetTransform().SetPosition({p.x + move.x, p.y + move.y, p.z});
    }
  }
}

// Lays the buttons out in a row that wraps at the window's edge and runs the command of the one
// clicked. Commands that would drop the layout go through OpenLevel or AskFirst, and saving goes
// through SaveAskingFirst.
void EditorWindow::Toolbar() {
  const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  bool first = true;
  // Measures the label first, because the button has to be moved to the next row before it is
  // submitted. Text plus padding on both sides must fit left of `right`; the first button never
  // wraps.
  auto button = [&](const char* label, const char* tip, bool enabled = true) {
    const float width = ImGui::CalcTextSize(label).x + ImGui::GetStyle().FramePadding.x * 2;
    if (!first) {
      ImGui::SameLine();
      if (ImGui::GetCursorScreenPos().x + width > right) ImGui::NewLine();
    }
    first = false;
    ImGui::BeginDisabled(!enabled);
    const bool clicked = ImGui::Button(label);
    ImGui::EndDisabled();
    Remember(std::string("button:") + label);
    // Disabled items normally don't report hovering; the flag lets a greyed button still show its
    // tip.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", tip);
    return clicked;
  };
  const bool chosen = model_->levelNumber > 0;
  const std::string n = chosen ? std::to_string(model_->levelNumber) : std::string("(none)");
  if (button("New level", "Create the next new level's empty file and make it the one to save"))
    model_->CreateLevel();
  // The joined string is a temporary that lives until the whole condition has been evaluated, so
  // its c_str() is still valid while button shows the tip.
  if (button("Save",
             chosen ? ("Save the layout as level " + n + " with its screenshot (Ctrl+S)").c_str()
                    : "Save the layout as the next new level with its screenshot (Ctrl+S)"))
    SaveAskingFirst();
  if (button("Load", ("Load level " + n + " into the scene").c_str()))
    OpenLevel(model_->levelNumber);
  if (button("Clear", "Remove every object from the scene")) {
    AskFirst("The layout has changes that are not saved. Clear the scene anyway?",
             [this] { model_->Clear(); });
  }
  if (button("Screenshot", ("Write the screenshot of level " + n + " only").c_str()))
    model_->TakeScreenshot();
  if (button("Count", "How many levels the project has")) model_->CountLevels();
  if (button("Empty?", ("Is level " + n + "'s file still empty?").c_str())) model_->IsEmpty();
  if (button("Undo", "Undo the last change (Ctrl+Z)", model_->CanUndo())) model_->Undo();
  if (button("Redo", "Redo (Ctrl+Shift+Z)", model_->CanRedo())) model_->Redo();
  // Greyed out while a game started from here is still running, so there is one at a time.
  if (button("Play", "Play the layout in the game window", !model_->Launcher().Running()))
    model_->Play();
  // The label changes with the state, and with it the name Remember files the rectangle under:
  // "button:Preview all" or "button:Stop preview".
  if (button(model_->PreviewingAll() ? "Stop preview" : "Preview all",
             "Play every object's action at once, as the level will move; again to stop and "
             "put everything back"))
    model_->PreviewAll(!model_->PreviewingAll());
  if (button("Fit", "Show the whole screen again (F)")) FitView();
}

// --- the level ------------------------------------------------------------------------------

void EditorWindow::Canvas(ImVec2 size) {
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  // The texture is made anew when the canvas changes its size in whole pixels. After a failed
  // attempt canvas_ is null, so the next frame tries again.
  if (!canvas_ || canvas_->Width() != w || canvas_->Height() != h) {
    // The view is fitted only when there was no texture before; a later resize keeps the user's
    // zoom and centre.
    const bool fit = !canvas_;
    auto made = render_->Backend().CreateRenderTexture(w, h);
    canvas_ = made ? std::move(made.Value()) : nullptr;
    if (!made) model_->SetStatus("The level cannot be shown: " + made.Error(), true);
    // Set ahead of FitView, which works out the aspect from it.
    canvasSize_ = size;
    if (fit) FitView();
  }
  canvasOrigin_ = ImGui::GetCursorScreenPos();
  canvasSize_ = size;
  if (canvas_) {
    if (auto drawn = render_->RenderToTexture(model_->Engine(), view_, *canvas_); !drawn) {
      model_->SetStatus("The level cannot be shown: " + drawn.Error(), true);
    }
    ImGui::Image(reinterpret_cast<ImTextureID>(platform::SdlRenderBackend::NativeTexture(*canvas_)),
                 size);
  } else {
    // Takes up the same room as the picture would, so the level list below keeps its place.
    ImGui::Dummy(size);
  }
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // Grid lines, outlines and handles can reach past the canvas when the view is zoomed in; the
  // clip keeps them off the neighbouring panels.
  draw->PushClipRect(canvasOrigin_, Add(canvasOrigin_, size), true);
  CanvasOverlay(draw, canvasOrigin_, size);
  draw->PopClipRect();
  // Moves the cursor back so that the invisible button in CanvasInput covers exactly the picture,
  // which takes no clicks itself.
  ImGui::SetCursorScreenPos(canvasOrigin_);
  CanvasInput(canvasOrigin_, size);
}

// Handles a palette drop, zoom and pan, then a left press, then the drag in progress. The press
// decides what drag_ becomes and stores the starting values; later frames compute from those and
// the current mouse, so rounding errors do not pile up.
void EditorWindow::CanvasInput(ImVec2 origin, ImVec2 size) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::InvisibleButton("canvas", size,
                         ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                             ImGuiButtonFlags_MouseButtonMiddle);
  Remember("canvas");
  const bool hovered = ImGui::IsItemHovered();
  const Vec2 mouse = CanvasWorld(io.MousePos);

  // Refers to the latest item, the canvas button; Remember in between submits none.
  if (ImGui::BeginDragDropTarget()) {
    if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kPalettePayload)) {
      const int index = *static_cast<const int*>(payload->Data);
      const std::vector<PaletteEntry> palette = model_->Palette();
      // The index comes from the drag's data, so it is checked against the palette before use.
      if (index >= 0 && index < static_cast<int>(palette.size())) {
        model_->Place(palette[index], mouse);
      }
    }
    ImGui::EndDragDropTarget();
  }

  if (hovered && io.MouseWheel != 0.0f) {
    // Each wheel notch toward the user's zoom-in multiplies the half height by 0.88: 10 becomes
    // 8.8, and one notch back out gives about 11.4. The limits are 0.5 and 40 world units.
    view_.orthographicSize =
        std::clamp(view_.orthographicSize * std::pow(0.88f, io.MouseWheel), 0.5f, 40.0f);
    const Vec2 after = CanvasWorld(io.MousePos);
    view_.center = view_.center + (mouse - after);  // the point under the mouse stays put
  }
  if (hovered && (ImGui::IsMouseClicked(ImGuiMouseButton_Right) ||
                  ImGui::IsMouseClicked(ImGuiMouseButton_Middle))) {
    // Replaces whatever drag was under way, so pressing the right button in the middle of a move
    // ends that move.
    drag_ = Drag::kPan;
  }
  if (drag_ == Drag::kPan) {
    if (ImGui::IsMouseDown(ImGuiMouseButton_Right) || ImGui::IsMouseDown(ImGuiMouseButton_Middle)) {
      // World units per pixel, from the full visible height: a half height of 5 on a canvas 500
      // pixels tall is 0.02, so dragging 50 pixels right shifts the centre 1 unit left. The y sign
      // is turned because the mouse counts downward.
      const float perPixel = 2.0f * view_.orthographicSize / size.y;
      view_.center = view_.center - Vec2{io.MouseDelta.x * perPixel, -io.MouseDelta.y * perPixel};
    } else {
      drag_ = Drag::kNone;
    }
    // Left presses are ignored during a pan.
    return;
  }

  const std::optional<ObjectRef> selected = model_->Selected();
  const std::vector<Vec2> bounds = selected ? model_->BoundsOf(*selected) : std::vector<Vec2>{};
  platform::SceneObject* object = model_->SelectedObject();
  if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
    model_->SetPreview(false);
    std::optional<ImVec2> rotateHandle, scaleHandle;
    if (bounds.size() == 4 && object) {
      const ImVec2 centre = CanvasPixel(object->GetTransform().Position().XY());
      const ImVec2 top = Mul(Add(CanvasPixel(bounds[2]), CanvasPixel(bounds[3])), 0.5f);
      const ImVec2 up = Sub(top, centre);
      const float l = std::max(1.0f, Length(up));
      // The rotate handle sits 18 pixels beyond the middle of the top edge, on the line from the
      // centre. With the edge 40 pixels above the centre the factor is 18 / 40. CanvasOverlay
      // repeats this formula to draw the handle, so the two must change together.
      rotateHandle = Add(top, Mul(up, 18.0f / l));
      scaleHandle = CanvasPixel(bounds[2]);
    }
    // An armed palette entry comes before handles and objects, so a new object can be placed on
    // top of an existing one. Shift keeps the entry armed for the next click.
    if (placing_) {
      model_->Place(*placing_, mouse);
      if (!io.KeyShift) placing_.reset();
    } else if (rotateHandle && Length(Sub(io.MousePos, *rotateHandle)) <= kHandleRadius + 2) {
      drag_ = Drag::kRotate;
      grabStartAngle_ = object->GetTransform().EulerAngles().z;
      grabAngle_ = Degrees(mouse - object->GetTransform().Position().XY());
    } else if (scaleHandle && Length(Sub(io.MousePos, *scaleHandle)) <= kHandleRadius + 2) {
      drag_ = Drag::kScale;
      grabScale_ = object->GetTransform().LocalScale();
      const Vec2 d = mouse - object->GetTransform().Position().XY();
      // Kept above zero because the scale drag divides by it.
      grabDistance_ = std::max(0.01f, std::sqrt(d.x * d.x + d.y * d.y));
    } else {
      const std::optional<ObjectRef> picked = model_->PickAt(mouse);
      // A press on empty canvas picks nothing and so clears the selection.
      model_->Select(picked);
      if (picked) {
        drag_ = Drag::kMove;
        // Where in the object it was taken hold of. MoveSelectedTo gets the mouse minus this, so
        // the object does not jump to centre itself under the pointer.
        grabOffset_ = mouse - model_->SelectedObject()->GetTransform().Position().XY();
      }
    }
  }
  if (drag_ == Drag::kNone) return;
  // Letting go ends the drag, and so does losing the selection midway, for instance through the
  // Delete key. With drag_ back at kNone, Frame can commit the whole gesture as one step.
  if (!ImGui::IsMouseDown(ImGuiMouseButton_Left) || !model_->SelectedObject()) {
    drag_ = Drag::kNone;
    return;
  }
  // Read again, because the press handled above may have selected another object.
  object = model_->SelectedObject();
  const bool free = io.KeyShift;
  switch (drag_) {
    case Drag::kMove:
      // A click without a drag leaves the object where it stands, on the grid or not.
      if (ImGui::IsMouseDragging(ImGuiMouseButton_Left, 2.0f)) {
        model_->MoveSelectedTo(mouse - grabOffset_, free);
      }
      break;
    case Drag::kRotate:
      // Turns by as much as the mouse has gone round the centre since the press: an object at 30
      // degrees, taken hold of at 90 with the mouse now at 120, goes to 60.
      model_->RotateSelectedTo(
          grabStartAngle_ + Degrees(mouse - object->GetTransform().Position().XY()) - grabAngle_,
          free);
      break;
    case Drag::kScale: {
      const Vec2 d = mouse - object->GetTransform().Position().XY();
      // Scales by the change in distance from the centre: pressed 2 units away and now 3 gives
      // 1.5, so a starting scale of 0.8 becomes 1.2. x and y share the ratio, which keeps their
      // proportion until rounding.
      float ratio = std::sqrt(d.x * d.x + d.y * d.y) / grabDistance_;
      Vec3 s{grabScale_.x * ratio, grabScale_.y * ratio, grabScale_.z};
      if (model_->snapToGrid && !free) {
        // Rounds to steps of 0.05: 1.23 times 20 is 24.6, rounded to 25, which gives 1.25.
        s.x = std::round(s.x * 20.0f) / 20.0f;
        s.y = std::round(s.y * 20.0f) / 20.0f;
      }
      // The same minimum as the Scale field in Inspector. A scale of zero could not be dragged
      // back, since every ratio times zero stays zero.
      s.x = std::max(s.x, 0.05f);
      s.y = std::max(s.y, 0.05f);
      object->GetTransform().SetLocalScale(s);
      break;
    }
    // kNone and kPan have already returned above.
    default:
      break;
  }
}

// Draws over the level picture, later items on top of earlier ones: grid, dimmed surround, covered
// strip, hover outline, selection with its handles, and the placing cross.
void EditorWindow::CanvasOverlay(ImDrawList* draw, ImVec2 origin, ImVec2 size) {
  const ImVec2 end = Add(origin, size);
  const ImVec2 screenMin = CanvasPixel({-kHalfScreenWidth, kHalfScreenHeight});
  const ImVec2 screenMax = CanvasPixel({kHalfScreenWidth, -kHalfScreenHeight});

  // The grid, over the screen only: fine lines every step, stronger ones every unit.
  if (model_->snapToGrid) {
    const float stepPixels = (CanvasPixel({EditorModel::kGridStep, 0}).x - CanvasPixel({0, 0}).x);
    const Vec2 lo = CanvasWorld(origin), hi = CanvasWorld(end);
    // Quarter-unit lines closer than 6 pixels would run together, so when zoomed out just the
    // whole units are drawn.
    const float step = stepPixels >= 6.0f ? EditorModel::kGridStep : 1.0f;
    // Starts at the first multiple of the step inside the canvas: a left edge at -3.1 with step
    // 0.25 is -12.4 steps, rounded up to -12, so the first line is at -3.0.
    for (float x = std::ceil(lo.x / step) * step; x <= hi.x; x += step) {
      const bool unit = std::fabs(x - std::round(x)) < 1e-3f;
      const float px = CanvasPixel({x, 0}).x;
      draw->AddLine({px, origin.y}, {px, end.y}, Color(255, 255, 255, unit ? 34 : 14));
    }
    // `lo` comes from the top left corner and `hi` from the bottom right, so in y, which points up
    // in the world, hi.y is the smaller value and the loop runs from it to lo.y.
    for (float y = std::ceil(hi.y / step) * step; y <= lo.y; y += step) {
      const bool unit = std::fabs(y - std::round(y)) < 1e-3f;
      const float py = CanvasPixel({0, y}).y;
      draw->AddLine({origin.x, py}, {end.x, py}, Color(255, 255, 255, unit ? 34 : 14));
    }
  }
  // Outside the game's screen is dimmed; its edges are marked.
  const ImU32 dim = Color(0, 0, 0, 120);
  // The four strips meet without overlapping: the top and bottom ones span the full width and the
  // side ones fill the height between. An overlap would be dimmed twice.
  draw->AddRectFilled(origin, {end.x, screenMin.y}, dim);
  draw->AddRectFilled({origin.x, screenMax.y}, end, dim);
  draw->AddRectFilled({origin.x, screenMin.y}, {screenMin.x, screenMax.y}, dim);
  draw->AddRectFilled({screenMax.x, screenMin.y}, {end.x, screenMax.y}, dim);
  draw->AddRect(screenMin, screenMax, Color(255, 210, 90, 200), 0, 0, 1.5f);
  draw->AddText({screenMin.x + 3, screenMin.y + 2}, Color(255, 210, 90, 170), "screen");
  // Objects placed under the banner and the buttons are hidden from the player, or sit where
  // a tap pauses the game.
  const float coveredY = CanvasPixel({0, kHalfScreenHeight - kCoveredTopUnits}).y;
  draw->AddRectFilled(screenMin, {screenMax.x, coveredY}, Color(255, 120, 90, 36));
  draw->AddLine({screenMin.x, coveredY}, {screenMax.x, coveredY}, Color(255, 120, 90, 150), 1.0f);
  draw->AddText({screenMin.x + 3, coveredY - ImGui::GetTextLineHeight() - 2},
                Color(255, 150, 120, 190), "banner and buttons");

  const ImGuiIO& io = ImGui::GetIO();
  const Vec2 mouse = CanvasWorld(io.MousePos);
  // Worked out from the mouse position, because the canvas button that could report hovering is
  // submitted only afterwards, in CanvasInput.
  const bool hovered = io.MousePos.x >= origin.x && io.MousePos.x < end.x &&
                       io.MousePos.y >= origin.y && io.MousePos.y < end.y;
  auto outline = [&](const std::vector<Vec2>& corners, ImU32 colour, float thickness) {
    // Without four corners there is nothing to outline.
    if (corners.size() != 4) return;
    ImVec2 points[4];
    for (int i = 0; i < 4; ++i) points[i] = CanvasPixel(corners[i]);
    draw->AddPolyline(points, 4, colour, ImDrawFlags_Closed, thickness);
  };
  // The faint outline shows what a click would select, so it is left out during a drag, while
  // placing, and for the object already selected.
  if (hovered && drag_ == Drag::kNone && !placing_) {
    if (auto under = model_->PickAt(mouse); under && under != model_->Selected()) {
      outline(model_->BoundsOf(*under), Color(255, 255, 255, 90), 1.0f);
    }
  }

  if (const std::optional<ObjectRef> selected = model_->Selected()) {
    platform::SceneObject* o = model_->Resolve(*selected);
    const std::vector<Vec2> bounds = model_->BoundsOf(*selected);
    if (o && bounds.size() == 4) {
      const ImU32 cyan = Color(80, 220, 255, 255);
      outline(bounds, cyan, 2.0f);
      const ImVec2 centre = CanvasPixel(o->GetTransform().Position().XY());
      const ImVec2 top = Mul(Add(CanvasPixel(bounds[2]), CanvasPixel(bounds[3])), 0.5f);
      const ImVec2 up = Sub(top, centre);
      // Must stay the same as the rotate handle in CanvasInput, or the drawn handle and the spot
      // that reacts drift apart.
      const ImVec2 handle = Add(top, Mul(up, 18.0f / std::max(1.0f, Length(up))));
      draw->AddLine(top, handle, cyan, 1.5f);
      draw->AddCircleFilled(handle, kHandleRadius, cyan);
      const ImVec2 corner = CanvasPixel(bounds[2]);
      draw->AddRectFilled(Sub(corner, {5, 5}), Add(corner, {5, 5}), cyan);
      // Where a moving object goes.
      if (const TimedActions* a = model_->SelectedActions();
          a && a->actionType == Zendrix::ActionType::MOVE && !model_->Previewing()) {
        // For MOVE the end value is a position in the world, so it converts like any other point.
        // It is not drawn during a preview, when the object is away from its starting place.
        const ImVec2 to = CanvasPixel(a->endValue.XY());
        draw->AddLine(centre, to, Color(255, 255, 255, 150), 1.0f);
        draw->AddCircle(to, 9.0f, Color(255, 255, 255, 200), 0, 1.5f);
        draw->AddText({to.x + 10, to.y - 7}, Color(255, 255, 255, 200), "end");
      }
    }
  }
  if (placing_ && hovered) {
    // Shows the snapped point rather than the mouse itself, since Place snaps the same way.
    const ImVec2 at = CanvasPixel(model_->Snap(mouse));
    const ImU32 ghost = Color(255, 255, 255, 200);
    draw->AddLine({at.x - 10, at.y}, {at.x + 10, at.y}, ghost);
    draw->AddLine({at.x, at.y - 10}, {at.x, at.y + 10}, ghost);
    draw->AddText({at.x + 8, at.y + 4}, ghost, placing_->id.c_str());
  }
}

// --- the project's levels -------------------------------------------------------------------

SDL_Texture* EditorWindow::LoadPng(const std::filesystem::path& path) {
  constexpr platform::ReadLimit kThumbnailLimit{"a level screenshot", std::size_t{64} << 20};
  platform::Result<std::string> bytes = platform::ReadTextFile(path, kThumbnailLimit);
  if (!bytes) return nullptr;
  auto png = platform::DecodePng(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.Value().data()), bytes.Value().size()),
      4);
  if (!png) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     png.Value().width, png.Value().height);
  if (!t) return nullptr;
  // The last argument is the bytes per row, four per pixel: 1360 for a screenshot 340 wide.
  SDL_UpdateTexture(t, nullptr, png.Value().pixels.data(), png.Value().width * 4);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Rescans on every 90th frame, or at once when the model's screenshot count has changed; that test
// comes first, so the frame counter advances only when there is no new screenshot. Only files
// whose presence or time stamp changed are decoded again.
void EditorWindow::RefreshThumbnails() {
  // Look at the folder now and then, and at once after a screenshot.
  if (thumbnailsSeen_ == model_->ScreenshotsWritten() && ++framesSinceScan_ < 90) return;
  framesSinceScan_ = 0;
  thumbnailsSeen_ = model_->ScreenshotsWritten();
  platform::Result<int> total = model_->Manager().GetTotalLevel();
  // If the levels can't be counted the list is simply empty until a later scan.
  levelCount_ = total ? total.Value() : 0;
  for (int level = 1; level <= levelCount_; ++level) {
    Thumbnail& thumb = thumbnails_[level];
    const std::filesystem::path path =
        model_->Manager().Resolve(LevelManager::ScreenshotPath(level));
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(path, ec);
    const bool exists = !ec;
    // Nothing to do when the file is absent now as before, or present with the same time stamp.
    if (exists == thumb.exists && (!exists || stamp == thumb.stamp)) continue;
    if (thumb.texture) SDL_DestroyTexture(thumb.texture);
    // A picture that fails to load leaves a null texture, but its stamp is still stored, so it is
    // not decoded again until the file changes.
    thumb.texture = exists ? LoadPng(path) : nullptr;
    thumb.exists = exists;
    thumb.stamp = stamp;
  }
}

void EditorWindow::LevelList(ImVec2 size) {
  ImGui::BeginChild("levels", size, true);
  ImGui::Text("Levels (%d)", levelCount_);
  ImGui::SameLine();
  ImGui::TextDisabled("click to open");
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // Width of one thumbnail button with its padding and the gap after it.
  const float cell = kThumbnailSize.x + 2 * ImGui::GetStyle().FramePadding.x + spacing;
  // The last column needs no gap, so one spacing is added before dividing. With padding 4 and
  // spacing 8 a cell is 84, and 300 pixels give 308 / 84, so 3 columns. At least one is used,
  // which also keeps the modulo below from dividing by zero.
  const int columns =
      std::max(1, static_cast<int>((ImGui::GetContentRegionAvail().x + spacing) / cell));
  for (int level = 1; level <= levelCount_; ++level) {
    if ((level - 1) % columns != 0) ImGui::SameLine();
    ImGui::BeginGroup();
    ImGui::PushID(level);
    // Kept in a constant so that the style colour pushed before the button is popped after it
    // under the same condition.
    const bool current = level == model_->levelNumber;
    if (current) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.2f, 0.55f, 0.9f, 1.0f));
    const Thumbnail& thumb = thumbnails_[level];
    bool clicked;
    if (thumb.texture) {
      clicked = ImGui::ImageButton(reinterpret_cast<ImTextureID>(thumb.texture), kThumbnailSize);
    } else {
      // Made as large as an image button, padding included, so that the columns stay aligned.
      clicked = ImGui::Button("no\npicture",
                              Add(kThumbnailSize, Mul(ImGui::GetStyle().FramePadding, 2.0f)));
    }
    if (current) ImGui::PopStyleColor();
    Remember("level:" + std::to_string(level));
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Open level %d", level);
    ImGui::Text("%s%d", current ? "> " : "", level);
    ImGui::PopID();
    ImGui::EndGroup();
    // Acts only after the group and ID are closed, because opening may load a level right away.
    if (clicked) OpenLevel(level);
  }
  ImGui::EndChild();
}

// --- the side panel -------------------------------------------------------------------------

void EditorWindow::SidePanel() {
  if (ImGui::CollapsingHeader("Palette", ImGuiTreeNodeFlags_DefaultOpen)) Palette();
  if (ImGui::CollapsingHeader("Selection", ImGuiTreeNodeFlags_DefaultOpen)) Inspector();
  if (ImGui::CollapsingHeader("Level", ImGuiTreeNodeFlags_DefaultOpen)) LevelFields();
  Warnings();
}

void EditorWindow::PrepareIcons() {
  // Each template drawn once by the game's own renderer, on a clone far from the level.
  platform::Engine& engine = model_->Engine();
  LevelManager& manager = model_->Manager();
  const std::vector<PaletteEntry> palette = model_->Palette();
  for (size_t i = 0; i < palette.size(); ++i) {
    const PaletteEntry& e = palette[i];
    // The clones stand 10 units apart around x = 1000, so an icon's camera sees neither the level
    // nor the other clones' places.
    const Vec3 at{1000.0f + 10.0f * static_cast<float>(i), 1000.0f, 0.0f};
    platform::SceneObject* clone = nullptr;
    if (e.kind == ObjectKind::kHint) {
      clone = &manager.PlaceHint({.Position = at})->Object();
    } else if (e.kind == ObjectKind::kReflect) {
      ReflectObjectData d;
      d.ReflectObjectID = e.id;
      d.Position = at;
      d.HexColor = "4D9DE0";
      if (auto* r = manager.PlaceReflectObject(d)) clone = &r->Object();
    } else {
      ObstacleData d;
      d.ObstacleID = e.id;
      d.Position = at;
      if (auto* o = manager.PlaceObstacle(d)) clone = &o->Object();
    }
    auto texture = render_->Backend().CreateRenderTexture(kIconPixels, kIconPixels);
    if (!texture) {
      // A null entry keeps the icon indices in step with the palette; Palette then shows a text
      // button instead.
      icons_.push_back(nullptr);
      if (clone) engine.Destroy(*clone);
      continue;
    }
    if (clone) {
      const platform::Sprite* sprite = clone->GetComponent<platform::Sprite>();
      const Vec2 s = sprite ? sprite->Size() : Vec2{1, 1};
      platform::Camera camera;
      camera.center = at.XY();
      // Half of the sprite's longer side plus a tenth: a sprite 2 by 1 gives 1.1, so 2.2 units are
      // visible and a thin margin stays around it.
      camera.orthographicSize = std::max(s.x, s.y) * 0.55f;
      (void)render_->RenderToTexture(engine, camera, *texture.Value());
      // The clone exists only for its picture and must not stay behind as an object of the level.
      engine.Destroy(*clone);
    }
    icons_.push_back(std::move(texture.Value()));
  }
}

// Each entry works in two ways: a click arms it for CanvasInput to place on the next press, and a
// drag carries its index to the canvas.
void EditorWindow::Palette() {
  const std::vector<PaletteEntry> palette = model_->Palette();
  const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  const float buttonSize = kIconPixels * 0.9f + 2 * ImGui::GetStyle().FramePadding.x;
  for (size_t i = 0; i < palette.size(); ++i) {
    const PaletteEntry& e = palette[i];
    if (i > 0) {
      ImGui::SameLine();
      // SameLine has already moved the cursor to where the button would go; if it does not fit
      // there, NewLine takes it to the next row.
      if (ImGui::GetCursorScreenPos().x + buttonSize > right) ImGui::NewLine();
    }
    ImGui::PushID(static_cast<int>(i));
    const bool armed = placing_ && placing_->id == e.id;
    if (armed) ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.85f, 0.55f, 0.1f, 1.0f));
    bool clicked;
    if (i < icons_.size() && icons_[i]) {
      clicked = ImGui::ImageButton(
          reinterpret_cast<ImTextureID>(platform::SdlRenderBackend::NativeTexture(*icons_[i])),
          {kIconPixels * 0.9f, kIconPixels * 0.9f});
    } else {
      clicked = ImGui::Button(e.id.c_str());
    }
    if (armed) ImGui::PopStyleColor();
    Remember("palette:" + e.id);
    if (ImGui::IsItemHovered()) {
      ImGui::SetTooltip(
          "%s\nClick, then click on the level to place it (Shift: keep placing);\n"
          "or drag it onto the level.",
          Describe(e).c_str());
    }
    if (ImGui::BeginDragDropSource()) {
      const int index = static_cast<int>(i);
      // ImGui copies the data, so the address of a local is enough.
      ImGui::SetDragDropPayload(kPalettePayload, &index, sizeof index);
      ImGui::Text("%s", e.id.c_str());
      ImGui::EndDragDropSource();
    }
    ImGui::PopID();
    // A click on the armed entry disarms it, and a click on another one replaces it.
    if (clicked) placing_ = armed ? std::nullopt : std::optional<PaletteEntry>(e);
  }
  ImGui::Checkbox("Snap to grid (0.25)", &model_->snapToGrid);
  Remember("check:snap");
}

// Edits the selected object directly, without going through history; Frame commits the change once
// no field is active, so a long drag on a number is one undo step.
void EditorWindow::Inspector() {
  platform::SceneObject* o = model_->SelectedObject();
  if (!o) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ImGui::TextWrapped(
        "Nothing selected: click an object on the level, or a palette entry and then the level.");
    ImGui::PopStyleColor();
    return;
  }
  const ObjectRef ref = *model_->Selected();
  const char* kind = ref.kind == ObjectKind::kHint      ? "hint marker"
                     : ref.kind == ObjectKind::kReflect ? "reflect object"
                                                        : "obstacle";
  if (ref.kind == ObjectKind::kHint) {
    ImGui::Text("Hint (%s)", kind);
  } else {
    ImGui::Text("%s %d (%s)", o->Name().c_str(), ref.index + 1, kind);
  }
  platform::Transform& t = o->GetTransform();
  // During a preview the object's place belongs to the animation, and stopping puts the old one
  // back, so an edit to these fields would be lost. They are disabled until it ends.
  const bool previewing = model_->Previewing();
  // A negative width leaves that many pixels at the right for the labels.
  ImGui::PushItemWidth(-80);
  ImGui::BeginDisabled(previewing);
  Vec3 p = t.Position();
  float position[2] = {p.x, p.y};
  if (ImGui::DragFloat2("Position", position, 0.01f, -50, 50, "%.3f")) {
    t.SetPosition({position[0], position[1], p.z});
  }
  Remember("field:Position");
  float angle = t.EulerAngles().z;
  if (ImGui::DragFloat("Angle", &angle, 0.5f, -720, 720, "%.1f deg")) {
    // Passed as free, so a typed 7.5 stays 7.5 and is not rounded to the 15 degree step.
    model_->RotateSelectedTo(angle, true);
  }
  if (ref.kind != ObjectKind::kHint) {
    Vec3 s = t.LocalScale();
    float scale[2] = {s.x, s.y};
    if (ImGui::DragFloat2("Scale", scale, 0.01f, 0.05f, 20.0f, "%.3f")) {
      t.SetLocalScale({scale[0], scale[1], s.z});
    }
  }
  ImGui::EndDisabled();

  if (auto* reflect = o->GetComponent<ReflectObjectController>();
      reflect && reflect->spriteRenderer) {
    platform::Sprite& sprite = *reflect->spriteRenderer;
    const platform::Rgba c = sprite.Color();
    float rgb[3] = {c.r, c.g, c.b};
    if (ImGui::ColorEdit3("Colour", rgb, ImGuiColorEditFlags_NoInputs)) {
      sprite.SetColor({rgb[0], rgb[1], rgb[2], c.a});
    }
    Remember("field:Colour");
    ImGui::SameLine();
    // Refilled from the sprite only while the field is not being edited; otherwise each frame
    // would overwrite what is being typed.
    if (!hexEditing_) {
      const std::string hex = Zendrix::Utilities::ColorToHex(sprite.Color());
      std::snprintf(hexText_, sizeof hexText_, "%s", hex.c_str());
    }
    ImGui::SetNextItemWidth(80);
    // The size 7 is six hexadecimal digits and the terminating zero.
    ImGui::InputText("Hex", hexText_, 7,
                     ImGuiInputTextFlags_CharsHexadecimal | ImGuiInputTextFlags_CharsUppercase);
    Remember("field:Hex");
    hexEditing_ = ImGui::IsItemActive();
    // Parsed once, when the field is left after a change, since half-typed text is not a colour
    // yet. On an error the sprite keeps its colour and the field shows it again in the next frame.
    if (ImGui::IsItemDeactivatedAfterEdit()) {
      platform::Result<platform::Rgba> parsed = Zendrix::Utilities::HexToColor(hexText_);
      if (parsed) {
        // The text holds no opacity, so the sprite's own alpha is carried over, as in the colour
        // picker and the swatches.
        sprite.SetColor(parsed.Value().WithAlpha(c.a));
      } else {
        model_->SetStatus("Colour \"" + std::string(hexText_) + "\": " + parsed.Error(), true);
      }
    }
    // The palette's colours, kept apart for every colour vision (docs/art.md).
    for (size_t i = 0; i < Zendrix::art::kReflectPalette.size(); ++i) {
      const Zendrix::art::PaletteColor& p = Zendrix::art::kReflectPalette[i];
      platform::Result<platform::Rgba> swatch = Zendrix::Utilities::HexToColor(p.hex);
      if (!swatch) continue;
      const platform::Rgba s = swatch.Value();
      if (i > 0) ImGui::SameLine();
      const std::string label = std::string(p.name) + " " + std::string(p.hex);
      if (ImGui::ColorButton(label.c_str(), ImVec4(s.r, s.g, s.b, 1.0f), 0, ImVec2(22, 22))) {
        sprite.SetColor(s.WithAlpha(c.a));
      }
      Remember("swatch:" + std::string(p.name));
    }
  }

  if (TimedActions* a = model_->SelectedActions()) {
    ImGui::Separator();
    ImGui::TextDisabled("Action");
    // Set by the edits that a running preview would not pick up by itself; time, delay and easing
    // do not set it. The restart waits until the end so that it happens once, with all the new
    // values in place.
    bool restart = false;
    int type = static_cast<int>(a->actionType);
    if (ImGui::Combo("Action", &type, kActionNames, 4)) {
      a->actionType = static_cast<Zendrix::ActionType>(type);
      restart = true;
    }
    if (a->actionType == Zendrix::ActionType::ROTATE) {
      int rotating = a->rotatingType == Zendrix::RotatingType::CONTINUOUS ? 1 : 0;
      if (ImGui::Combo("Rotating", &rotating, kRotatingNames, 2)) {
        a->rotatingType = static_cast<Zendrix::RotatingType>(rotating);
        restart = true;
      }
    }
    const char* endLabel = a->actionType == Zendrix::ActionType::MOVE     ? "End position"
                           : a->actionType == Zendrix::ActionType::ROTATE ? "End angles"
                           : a->actionType == Zendrix::ActionType::SCALE  ? "End scale"
                                                                          : "End value";
    float end[3] = {a->endValue.x, a->endValue.y, a->endValue.z};
    if (ImGui::DragFloat3(endLabel, end, 0.01f, -720, 720, "%.2f")) {
      a->endValue = {end[0], end[1], end[2]};
      restart = true;
    }
    // There is nothing to copy without an action, and during a preview the current pose is a
    // moment of the animation.
    ImGui::BeginDisabled(previewing || a->actionType == Zendrix::ActionType::NONE);
    // Lets the end be posed by hand: put the object where it should finish, press this, then move
    // it back to its start.
    if (ImGui::SmallButton("End = as it stands now")) {
      if (a->actionType == Zendrix::ActionType::MOVE) a->endValue = t.Position();
      if (a->actionType == Zendrix::ActionType::ROTATE) a->endValue = t.EulerAngles();
      if (a->actionType == Zendrix::ActionType::SCALE) a->endValue = t.LocalScale();
    }
    ImGui::EndDisabled();
    ImGui::DragFloat("Time", &a->actionTime, 0.01f, 0.0f, 60.0f, "%.2f s");
    ImGui::DragFloat("Delay", &a->actionDelay, 0.01f, 0.0f, 60.0f, "%.2f s");
    int lerp = static_cast<int>(a->lerpType);
    // A value outside the table is shown as the first entry so the combo never reads past the
    // names; the stored value changes only when the user picks one.
    if (lerp < 0 || lerp > 15) lerp = 0;
    if (ImGui::Combo("Easing", &lerp, kLerpNames, 16))
      a->lerpType = static_cast<Zendrix::LerpType>(lerp);
    bool on = previewing;
    if (ImGui::Checkbox("Preview action", &on)) model_->SetPreview(on);
    Remember("check:Preview");
    if (restart && previewing) model_->RestartPreview();
  }
  ImGui::PopItemWidth();
  if (ImGui::Button("Duplicate (Ctrl+D)")) model_->DuplicateSelected();
  ImGui::SameLine();
  // Comes last because o, t and a all refer to the object that this removes.
  if (ImGui::Button("Delete")) model_->DeleteSelected();
}

void EditorWindow::LevelFields() {
  LevelManager& m = model_->Manager();
  ImGui::PushItemWidth(-110);
  if (model_->levelNumber > 0) {
    if (ImGui::InputInt("Level number", &model_->levelNumber)) {
      // The minus button or typing can reach 0 or below, which would mean no level; once a level
      // is chosen this field keeps it at 1 or more.
      model_->levelNumber = std::max(1, model_->levelNumber);
    }
  } else {
    // No level chosen yet: the field shows none until one is typed, loaded or created.
    char typed[16] = "";
    if (ImGui::InputTextWithHint("Level number", "none", typed, sizeof typed,
                                 ImGuiInputTextFlags_CharsDecimal)) {
      // An empty text or "0" leaves the number at 0, so no level is chosen. Typing 7 sets it, and
      // from the next frame the numeric field above is drawn instead.
      model_->levelNumber = std::clamp(std::atoi(typed), 0, 1000000);
    }
  }
  Remember("field:Level");
  ImGui::InputInt("Moves", &m.numberOfMoves);
  ImGui::SliderInt("Threshold %", &m.percentToCompleteLevel, 0, 100);
  if (ImGui::IsItemHovered()) {
    ImGui::SetTooltip(
        "The largest share of reflect objects that may stay unfaded for the\n"
        "level to count as completed (Ctrl+click to type any number)");
  }
  ImGui::PopItemWidth();
}

void EditorWindow::Warnings() {
  const std::vector<LayoutWarning> warnings = FindLayoutWarnings(model_->Manager());
  // ImGui takes the identifier from the part after ###, so the header stays open or closed as it
  // was when the count in its title changes.
  const std::string title = "Warnings (" + std::to_string(warnings.size()) + ")###warnings";
  if (!ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) return;
  if (warnings.empty()) {
    ImGui::TextColored(ImVec4(0.5f, 0.9f, 0.5f, 1.0f), "None: the layout looks playable.");
    return;
  }
  for (const LayoutWarning& w : warnings) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.8f, 0.3f, 1.0f));
    ImGui::Bullet();
    // Passed as an argument and not as the format, so a percent sign in the text is printed as it
    // is.
    ImGui::TextWrapped("%s", w.text.c_str());
    ImGui::PopStyleColor();
  }
}

void EditorWindow::StatusLine() {
  const bool unsaved = model_->HasUnsavedChanges();
  if (unsaved) {
    ImGui::TextColored(ImVec4(1.0f, 0.75f, 0.3f, 1.0f), "[unsaved]");
    ImGui::SameLine();
  }
  if (model_->Launcher().Running()) {
    ImGui::TextColored(ImVec4(0.5f, 0.9f, 0.5f, 1.0f), "[playing]");
    ImGui::SameLine();
  }
  const ImVec4 colour =
      model_->StatusIsError() ? ImVec4(1.0f, 0.45f, 0.4f, 1.0f) : ImVec4(0.85f, 0.87f, 0.9f, 1.0f);
  ImGui::TextColored(colour, "%s", model_->Status().c_str());
  Remember("status");
  // Repeats the text in full, for when the line is longer than the window is wide.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", model_->Status().c_str());
}

// Shows the question in confirm_ and carries out the answer. Every answer ends in `done`, which
// drops the question together with its stored action.
void EditorWindow::ConfirmPopup() {
  // OpenPopup is called once per request; after that BeginPopupModal keeps the popup up until it
  // is closed.
  if (openConfirm_) {
    ImGui::OpenPopup(kConfirmTitle);
    openConfirm_ = false;
  }
  ImGui::SetNextWindowPos(Mul(ImGui::GetIO().DisplaySize, 0.5f), ImGuiCond_Always, {0.5f, 0.5f});
  if (!ImGui::BeginPopupModal(kConfirmTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  // A popup without a question has nothing to ask, so it closes itself. EndPopup is still required
  // after every successful BeginPopupModal.
  if (!confirm_) {
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return;
  }
  ImGui::PushTextWrapPos(320);
  ImGui::TextWrapped("%s", confirm_->question.c_str());
  ImGui::PopTextWrapPos();
  // Copied, because a click on the first button resets confirm_ and the label of the second one is
  // still chosen after that.
  const bool quitting = confirm_->quitting;
  auto done = [this] {
    confirm_.reset();
    ImGui::CloseCurrentPopup();
  };
  if (confirm_->overwriting) {
    if (ImGui::Button("Save over it")) {
      // Has to run before `done`, which destroys the stored function.
      confirm_->then();
      done();
    }
    Remember("confirm:overwrite");
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) done();
    Remember("confirm:cancel");
    ImGui::EndPopup();
    return;
  }
  if (ImGui::Button(quitting ? "Save and quit" : "Save first")) {
    // Saves without leave to overwrite. If an error is left on the status line, the editor neither
    // quits nor goes on to the waiting action, so the layout stays in the scene.
    model_->Save();
    if (!model_->StatusIsError()) {
      if (quitting) shouldClose_ = true;
      if (confirm_->then) confirm_->then();
    }
    done();
  }
  Remember("confirm:save");
  ImGui::SameLine();
  if (ImGui::Button(quitting ? "Quit without saving" : "Discard changes")) {
    // Quitting has no stored action and the other questions have one, so just one of these two
    // lines takes effect.
    if (quitting) shouldClose_ = true;
    if (confirm_->then) confirm_->then();
    done();
  }
  Remember("confirm:discard");
  ImGui::SameLine();
  // Drops the question without running its action or closing the editor; the layout stays as it
  // is.
  if (ImGui::Button("Cancel")) done();
  Remember("confirm:cancel");
  ImGui::EndPopup();
}

}  // namespace Zendrix::editor
