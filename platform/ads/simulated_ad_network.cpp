/*
 * Keeps a list of advert placements, counts down their pretend loads, and draws the banner strip
 * and one shared full-screen advert from engine UI objects. The list is filled from the settings
 * in the constructor, Initialize starts the loads, and OnFrame turns a finished load into a ready
 * placement. Show takes a ready placement, freezes game time and puts the advert on screen;
 * EndShow undoes that and starts the next load, whether OnFrame or CloseFullScreen called it.
 * Outcomes go out two ways: the Reported event covers both the banner and full-screen adverts,
 * while the SDK listeners get the callbacks. The UI objects are built on first use and afterwards
 * only switched on and off.
 */
#include "platform/ads/simulated_ad_network.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/shapes.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace platform {
namespace {

constexpr Rgba kShade{0.03f, 0.03f, 0.05f, 0.94f};
constexpr Rgba kCard{0.16f, 0.36f, 0.52f, 1.0f};
constexpr Rgba kVideo{0.08f, 0.10f, 0.16f, 1.0f};
constexpr Rgba kTag{1.0f, 0.84f, 0.25f, 1.0f};
constexpr Rgba kInk{0.06f, 0.06f, 0.08f, 1.0f};
constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kDim{1.0f, 1.0f, 1.0f, 0.82f};
constexpr Rgba kTrack{1.0f, 1.0f, 1.0f, 0.18f};
constexpr Rgba kFill{1.0f, 0.84f, 0.25f, 1.0f};
constexpr Rgba kBannerBack{0.93f, 0.93f, 0.90f, 1.0f};

SceneObject& Rect(SceneObject& parent, const char* name, UiRect::Settings settings) {
  SceneObject& o = parent.CreateChild(name);
  o.AddComponent<UiRect>(settings);
  return o;
}

// Anchors on opposite corners with no extra size make the rectangle follow its parent's.
UiRect::Settings Stretch() {
  return {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}};
}

UiText& Label(SceneObject& parent, const char* name, std::string text, float size, Rgba color) {
  SceneObject& o = Rect(parent, name, Stretch());
  return o.AddComponent<UiText>(UiText::Settings{
      .text = std::move(text), .fontSize = size, .color = color, .keepsSize = true});
}

// The yellow "Ad" tag every advert carries.
void AddTag(SceneObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position, float scale) {
  // Both anchors are the same point, so the tag keeps its own size, 72 by 44 at scale 1, instead
  // of stretching with the parent. The text below is scaled by the same factor.
  SceneObject& tag = Rect(parent, "AdTag",
                          {.anchorMin = anchor,
                           .anchorMax = anchor,
                           .anchoredPosition = position,
                           .size = {72 * scale, 44 * scale},
                           .pivot = pivot});
  tag.AddComponent<UiImage>(
      UiImage::Settings{.color = kTag, .texture = ShapeTexture(Shape::kRoundedSquare)});
  Label(tag, "Text", "Ad", 30 * scale, kInk);
}

}  // namespace

// The match is exact and case-sensitive, so "On" or an empty text gives nullopt and the caller
// picks what to do.
std::optional<AdNetworkMode> ParseAdNetworkMode(std::string_view text) {
  if (text == "on") return AdNetworkMode::kOn;
  if (text == "off") return AdNetworkMode::kOff;
  if (text == "ready") return AdNetworkMode::kReady;
  if (text == "never") return AdNetworkMode::kNever;
  return std::nullopt;
}

const char* ToString(AdKind kind) {
  switch (kind) {
    case AdKind::kBanner:
      return "banner";
    case AdKind::kInterstitial:
      return "interstitial";
    case AdKind::kRewarded:
      return "rewarded";
  }
  // Reached only by a value outside the enum. The switch has no default label, so compilers can
  // warn when a new kind is added without a name here.
  return "?";
}

const char* ToString(AdAction action) {
  switch (action) {
    case AdAction::kLoaded:
      return "loaded";
    case AdAction::kShown:
      return "shown";
    case AdAction::kFinished:
      return "finished";
    case AdAction::kSkipped:
      return "skipped";
    case AdAction::kClosed:
      return "closed";
    case AdAction::kFailed:
      return "failed";
  }
  return "?";
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings) : s_(std::move(settings)) {
  // Reads s_ and not the parameter, which has been moved from by now. The list grows only in this
  // constructor, so pointers, references and indexes into it stay good through listener callbacks.
  // An empty banner id leaves the banner out.
  if (!s_.bannerPlacement.empty()) placements_.push_back({s_.bannerPlacement, AdKind::kBanner});
  for (const std::string& id : s_.interstitialPlacements)
    placements_.push_back({id, AdKind::kInterstitial});
  for (const std::string& id : s_.rewardedPlacements)
    placements_.push_back({id, AdKind::kRewarded});
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// The first match wins, in the order the constructor added them: banner, interstitials, rewarded.
// An id listed under two kinds is therefore found as the earlier one. Callers must handle nullptr
// for an unlisted id.
SimulatedAdNetwork::Placement* SimulatedAdNetwork::Find(const std::string& id) {
  for (Placement& p : placements_)
    if (p.id == id) return &p;
  return nullptr;
}

const SimulatedAdNetwork::Placement* SimulatedAdNetwork::Find(const std::string& id) const {
  for (const Placement& p : placements_)
    if (p.id == id) return &p;
  return nullptr;
}

void SimulatedAdNetwork::Report(AdKind kind, AdAction action, const std::string& id) {
  Reported.Raise(AdReport{kind, action, id});
}

void SimulatedAdNetwork::StartLoad(Placement& p) {
  // A placement that is ready or already counting down is left alone, so repeated LoadBanner calls
  // do not restart the wait.
  if (p.ready || p.loadLeft >= 0.0f) return;
  switch (s_.mode) {
    // With loadLeft still below 0, OnFrame skips the placement. Only SetPlacementReady can make it
    // ready in these two modes.
    case AdNetworkMode::kOff:
    case AdNetworkMode::kNever:
      return;
    case AdNetworkMode::kReady:
      p.loadLeft = 0.0f;  // ready in the next step, as a load that needs no time
      return;
    case AdNetworkMode::kOn:
      p.loadLeft = p.kind == AdKind::kBanner         ? s_.bannerLoadSeconds
                   : p.kind == AdKind::kInterstitial ? s_.interstitialLoadSeconds
                                                     : s_.rewardedLoadSeconds;
      return;
  }
}

void SimulatedAdNetwork::Initialize(const std::string& gameId, bool testMode) {
  // Only the first call counts; a later one cannot change the test mode or start loads again.
  if (initialized_) return;
  initialized_ = true;
  testMode_ = testMode;
  // Every placement starts loading by itself, as the SDK does once it is started.
  for (Placement& p : placements_) StartLoad(p);
}

void SimulatedAdNetwork::AddListener(AdSdkListener* listener) {
  // Each listener is held once, so adding it twice does not double its callbacks.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void SimulatedAdNetwork::RemoveListener(AdSdkListener* listener) {
  // The callback loops walk copies of this list, so a listener removed during a callback can still
  // be called for the event in progress. It must live until that round is over.
  std::erase(listeners_, listener);
}

bool SimulatedAdNetwork::IsReady(const std::string& placementId) const {
  const Placement* p = Find(placementId);
  // Banners answer false here even when loaded, because this is about what Show can play;
  // IsBannerLoaded answers for the banner.
  return p && p->kind != AdKind::kBanner && p->ready;
}

bool SimulatedAdNetwork::SetPlacementReady(const std::string& placementId, bool ready) {
  Placement* p = Find(placementId);
  if (!p) return false;
  // Changes the state silently: neither Reported nor OnAdReady is raised.
  p->ready = ready;
  // Drops a load in progress, which would otherwise finish in OnFrame and make the placement ready
  // again after a caller set it to not ready.
  p->loadLeft = -1.0f;
  return true;
}

void SimulatedAdNetwork::Show(const std::string& placementId) {
  Show(placementId, AdShowOptions{});
}

void SimulatedAdNetwork::Show(const std::string& placementId, const AdShowOptions&) {
  Placement* p = Find(placementId);
  std::string problem;
  // The first check that fails supplies the message. The order matters: the null test on p comes
  // before p->ready is read, and an empty problem afterwards means that p is valid.
  if (!initialized_)
    problem = "the ad network is not initialised";
  else if (!p || p->kind == AdKind::kBanner)
    problem = "no full-screen placement '" + placementId + "'";
  else if (showing_)
    problem = "an advert is already on screen";
  else if (!p->ready)
    problem = "placement '" + placementId + "' is not ready";
  // A refused show changes no state, so an advert already on screen plays on. Listeners get
  // OnAdError and then OnAdFinish with kFailed, without an OnAdStart, so code waiting for the
  // finish still hears back.
  if (!problem.empty()) {
    // Copies: a listener may add or remove listeners.
    const std::vector<AdSdkListener*> listeners = listeners_;
    for (AdSdkListener* l : listeners) l->OnAdError(problem);
    // An unknown id has no kind of its own and is reported as an interstitial.
    Report(p ? p->kind : AdKind::kInterstitial, AdAction::kFailed, placementId);
    for (AdSdkListener* l : listeners) l->OnAdFinish(placementId, AdShowResult::kFailed);
    return;
  }
  // The show uses up the load. If this stayed true, StartLoad in EndShow would return at once and
  // no new load would run.
  p->ready = false;
  showing_ = Showing{static_cast<size_t>(p - placements_.data())};
  // Held until EndShow or OnDestroyed releases it. The advert itself runs on, since OnFrame counts
  // real time.
  freeze_ = TimeFreeze::Of(GetEngine()).Freeze();
  BuildScreen();
  // Needs showing_ set and the screen built, and runs before the screen is activated so that it
  // does not appear with the texts of the previous show.
  UpdateScreen();
  screen_->SetActive(true);
  Report(p->kind, AdAction::kShown, p->id);
  const std::vector<AdSdkListener*> listeners = listeners_;
  for (AdSdkListener* l : listeners) l->OnAdStart(p->id);
}

std::optional<AdKind> SimulatedAdNetwork::FullScreenKind() const {
  if (!showing_) return std::nullopt;
  return placements_[showing_->placement].kind;
}

bool SimulatedAdNetwork::CloseFullScreen() {
  if (!showing_) return false;
  const Placement& p = placements_[showing_->placement];
  if (p.kind == AdKind::kInterstitial) {
    // An interstitial cannot be closed early: with 1.5 s set, a call at 1.2 s returns false and
    // the advert stays.
    if (showing_->elapsed < s_.interstitialCloseAfter) return false;
    EndShow(AdShowResult::kFinished);
  } else {
    // A rewarded video may be closed at any moment, but only its full length counts as finished:
    // closing at 3 s of 5 gives kSkipped.
    EndShow(showing_->elapsed >= s_.rewardedSeconds ? AdShowResult::kFinished
                                                    : AdShowResult::kSkipped);
  }
  return true;
}

// The one way out of a show. The Reported event gets the result first and kClosed after it, then
// the listeners get OnAdFinish.
void SimulatedAdNetwork::EndShow(AdShowResult result) {
  if (!showing_) return;
  Placement& p = placements_[showing_->placement];
  // Cleared before anyone is told, so a handler that asks for another advert is not refused
  // because this one is still on screen.
  showing_.reset();
  freeze_.Release();
  if (screen_) screen_->SetActive(false);
  Report(p.kind, result == AdShowResult::kFinished ? AdAction::kFinished : AdAction::kSkipped,
         p.id);
  Report(p.kind, AdAction::kClosed, p.id);
  StartLoad(p);  // each placement loads again after it was shown
  // The id and the listener list are local copies, so the loop below reads no member of this
  // object while callbacks run.
  const std::string id = p.id;
  const std::vector<AdSdkListener*> listeners = listeners_;
  for (AdSdkListener* l : listeners) l->OnAdFinish(id, result);
}

bool SimulatedAdNetwork::IsBannerLoaded() const {
  const Placement* p = Find(s_.bannerPlacement);
  return p && p->ready;
}

void SimulatedAdNetwork::LoadBanner(const std::string& placementId) {
  Placement* p = Find(placementId);
  if (!initialized_ || !p || p->kind != AdKind::kBanner) return;
  StartLoad(*p);
}

void SimulatedAdNetwork::SetBannerPosition(BannerPosition position) {
  // Before the strip is first built the position is only remembered; ShowBanner applies it through
  // PlaceBanner.
  bannerPosition_ = position;
  if (banner_) PlaceBanner();
}

void SimulatedAdNetwork::ShowBanner(const std::string& placementId) {
  Placement* p = Find(placementId);
  // Unlike Show, a request that cannot be met is dropped without an error or report. Asking again
  // while the strip shows does nothing, so kShown is not reported twice.
  if (!initialized_ || !p || p->kind != AdKind::kBanner || !p->ready || bannerShown_) return;
  BuildBanner();
  PlaceBanner();
  banner_->SetActive(true);
  bannerShown_ = true;
  Report(AdKind::kBanner, AdAction::kShown, p->id);
}

void SimulatedAdNetwork::HideBanner(bool destroy) {
  // Hiding a strip that is not showing reports nothing, but `destroy` below still takes effect.
  if (bannerShown_) {
    bannerShown_ = false;
    if (banner_) banner_->SetActive(false);
    Report(AdKind::kBanner, AdAction::kClosed, s_.bannerPlacement);
  }
  // A plain hide keeps the banner ready, so ShowBanner can bring it back at once. With `destroy`
  // it must go through LoadBanner and a new load first; the strip's UI objects are kept either
  // way.
  if (destroy)
    if (Placement* p = Find(s_.bannerPlacement)) p->ready = false;
}

bool SimulatedAdNetwork::BannerHolds(Vec2 screen) const {
  // bannerRect_ is null until the first show, so the order of these tests matters. The hierarchy
  // test covers a strip that is switched on under an inactive parent.
  return bannerShown_ && bannerRect_ && bannerRect_->Object().ActiveInHierarchy() &&
         bannerRect_->Placement(UiCanvas::Of(GetEngine())).Contains(screen);
}

float SimulatedAdNetwork::TopInset() const {
  const bool top = bannerPosition_ == BannerPosition::kTopCenter ||
                   bannerPosition_ == BannerPosition::kTopLeft ||
                   bannerPosition_ == BannerPosition::kTopRight;
  // Bottom and centre positions give 0, since they take nothing from the top edge.
  return bannerShown_ && top ? s_.bannerHeight : 0.0f;
}

void SimulatedAdNetwork::OnFrame() {
  // Real time, because game time stands still during a full-screen advert and its countdown would
  // never end.
  const float dt = GetEngine().RealDeltaTime();
  for (Placement& p : placements_) {
    // Below 0 means no load is running, while exactly 0 is a load due now, as mode ready sets it.
    // A 1 s load with frames of 0.25 s reaches 0 on the fourth frame and becomes ready there.
    if (p.loadLeft < 0.0f) continue;
    p.loadLeft -= dt;
    if (p.loadLeft > 0.0f) continue;
    // Both fields are settled before the callbacks, so a listener can call Show from OnAdReady and
    // find the placement ready.
    p.loadLeft = -1.0f;
    p.ready = true;
    Report(p.kind, AdAction::kLoaded, p.id);
    const std::vector<AdSdkListener*> listeners = listeners_;
    for (AdSdkListener* l : listeners) l->OnAdReady(p.id);
  }
  // Tested after the loads, so an advert that a listener started in the loop above already gets
  // this frame's time.
  if (!showing_) return;
  showing_->elapsed += dt;
  // Only rewarded videos end by themselves; an interstitial stays until CloseFullScreen accepts a
  // close.
  if (placements_[showing_->placement].kind == AdKind::kRewarded &&
      showing_->elapsed >= s_.rewardedSeconds) {
    EndShow(AdShowResult::kFinished);
    return;
  }
  UpdateScreen();
}

void SimulatedAdNetwork::OnDestroyed() {
  // If the component goes while an advert is up, game time must not stay frozen. No listener is
  // told in this case.
  freeze_.Release();
}

// --- drawing -------------------------------------------------------------------------------

void SimulatedAdNetwork::BuildScreen() {
  // Both full-screen kinds share these objects; UpdateScreen changes the texts and hides what a
  // kind does not use.
  if (screen_) return;
  // Made on first use, so it is drawn over every view built before it.
  screen_ = &Rect(screenParent_ ? *screenParent_ : Object(), "AdScreen", Stretch());
  screen_->AddComponent<UiImage>(UiImage::Settings{.color = kShade});
  // Takes every press on the screen: nothing below it is reached while an advert shows.
  screen_->AddComponent<UiButton>();

  SceneObject& card = Rect(*screen_, "Card",
                           {.anchorMin = {0.5f, 0.5f},
                            .anchorMax = {0.5f, 0.5f},
                            .anchoredPosition = {0, 20},
                            .size = {620, 860}});
  card.AddComponent<UiImage>(
      UiImage::Settings{.color = kCard, .texture = ShapeTexture(Shape::kRoundedSquare)});
  AddTag(card, {0, 1}, {0, 1}, {28, -28}, 1.0f);

  SceneObject& title = Rect(card, "Title",
                            {.anchorMin = {0.5f, 1},
                             .anchorMax = {0.5f, 1},
                             .anchoredPosition = {0, -120},
                             .size = {560, 80},
                             .pivot = {0.5f, 1}});
  screenTitle_ = &title.AddComponent<UiText>(
      UiText::Settings{.text = "", .fontSize = 44, .color = kWhite, .keepsSize = true});
  SceneObject& line = Rect(card, "Line",
                           {.anchorMin = {0.5f, 1},
                            .anchorMax = {0.5f, 1},
                            .anchoredPosition = {0, -210},
                            .size = {560, 60},
                            .pivot = {0.5f, 1}});
  screenLine_ = &line.AddComponent<UiText>(
      UiText::Settings{.text = "", .fontSize = 30, .color = kDim, .keepsSize = true});

  SceneObject& video = Rect(card, "Video",
                            {.anchorMin = {0.5f, 0.5f},
                             .anchorMax = {0.5f, 0.5f},
                             .anchoredPosition = {0, -40},
                             .size = {540, 330}});
  video.AddComponent<UiImage>(UiImage::Settings{.color = kVideo});
  // UpdateScreen reads this size each frame to work out how far the ball may travel.
  videoArea_ = video.GetComponent<UiRect>();
  SceneObject& ball =
      Rect(video, "Ball", {.anchorMin = {0.5f, 0.5f}, .anchorMax = {0.5f, 0.5f}, .size = {70, 70}});
  ball.AddComponent<UiImage>(
      UiImage::Settings{.color = kFill, .texture = ShapeTexture(Shape::kCircle)});
  videoBall_ = ball.GetComponent<UiRect>();

  // The track's object is kept, not just its image, so that switching it off hides the fill, its
  // child, as well.
  progress_ = &Rect(card, "Progress",
                    {.anchorMin = {0.5f, 0},
                     .anchorMax = {0.5f, 0},
                     .anchoredPosition = {0, 150},
                     .size = {540, 22}});
  progress_->AddComponent<UiImage>(
      UiImage::Settings{.color = kTrack, .texture = ShapeTexture(Shape::kBar)});
  SceneObject& fill = Rect(*progress_, "Fill", Stretch());
  progressFill_ =
      &fill.AddComponent<UiImage>(UiImage::Settings{.color = kFill,
                                                    .texture = ShapeTexture(Shape::kBar),
                                                    .fillMethod = UiImage::FillMethod::kHorizontal,
                                                    .fillAmount = 0.0f});
  SceneObject& count = Rect(card, "Countdown",
                            {.anchorMin = {0.5f, 0},
                             .anchorMax = {0.5f, 0},
                             .anchoredPosition = {0, 90},
                             .size = {540, 50}});
  countdown_ = &count.AddComponent<UiText>(
      UiText::Settings{.text = "", .fontSize = 32, .color = kWhite, .keepsSize = true});

  // The close button sits on the shade's top right corner, outside the card.
  closeButton_ = &Rect(*screen_, "ad_close",
                       {.anchorMin = {1, 1},
                        .anchorMax = {1, 1},
                        .anchoredPosition = {-20, -20},
                        .size = {92, 92},
                        .pivot = {1, 1}});
  closeButton_->AddComponent<UiImage>(UiImage::Settings{.color = {1.0f, 1.0f, 1.0f, 0.22f},
                                                        .texture = ShapeTexture(Shape::kCircle)});
  Label(*closeButton_, "Glyph", "\xC3\x97", 64, kWhite);  // ×
  // Takes the same path as any other caller of CloseFullScreen, so the button follows the same
  // rules on closing early; the returned bool is not needed here.
  auto close = [this] { CloseFullScreen(); };
  closeButton_->AddComponent<UiButton>(close);

  // Has the same place and size as the close button. UpdateScreen shows one of the two at a time:
  // the seconds left, then the button.
  SceneObject& hint = Rect(*screen_, "CloseHint",
                           {.anchorMin = {1, 1},
                            .anchorMax = {1, 1},
                            .anchoredPosition = {-20, -20},
                            .size = {92, 92},
                            .pivot = {1, 1}});
  closeHint_ = &hint.AddComponent<UiText>(
      UiText::Settings{.fontSize = 40, .color = kDim, .keepsSize = true});
  screen_->SetActive(false);
}

void SimulatedAdNetwork::UpdateScreen() {
  if (!showing_ || !screen_) return;
  const Placement& p = placements_[showing_->placement];
  const float t = showing_->elapsed;
  const bool rewarded = p.kind == AdKind::kRewarded;
  // The bytes are a middle dot in UTF-8. A hex escape swallows any hex digits right after it, so
  // keep the space there when editing.
  const std::string test = testMode_ ? "Test ad \xC2\xB7 " : "";
  if (rewarded) {
    screenTitle_->SetText("Watch to earn a reward");
    screenLine_->SetText(test + "Close early and the reward is lost");
    const float left = std::max(0.0f, s_.rewardedSeconds - t);
    // Rounds up, so the count reads 1 until the end. The small subtraction absorbs float error:
    // 3.00001 s left shows 3, not 4. At 0 left the result is 0.
    const int whole = static_cast<int>(std::ceil(left - 1e-4f));
    countdown_->SetText("Reward in " + std::to_string(whole) + " s");
    // The bar tells the same count as the words, a step a second, so that it is full only when
    // the reward comes (a bar at 99 % beside "Reward in 1 s" reads as a broken promise).
    const float seconds = s_.rewardedSeconds;
    // With 5 s set and 3.2 s played, 1.8 s are left, the count is 2 and the bar stands at (5 - 2)
    // / 5 = 0.6. The clamp matters for lengths that are not whole: 2.5 s starts with a count of 3,
    // which would give -0.2. A length of 0 shows a full bar instead of dividing by it.
    progressFill_->SetFillAmount(
        seconds > 0.0f ? std::clamp((seconds - static_cast<float>(whole)) / seconds, 0.0f, 1.0f)
                       : 1.0f);
  } else {
    screenTitle_->SetText("Sample advert");
    screenLine_->SetText(test + "A short word from a sponsor");
  }
  progress_->SetActive(rewarded);
  const bool closable = rewarded || t >= s_.interstitialCloseAfter;
  if (!rewarded) {
    countdown_->SetText(closable ? "Tap \xC3\x97 to go back to the game"
                                 : "You can close this in a moment");
  }
  if (closeButton_->ActiveSelf() != closable) closeButton_->SetActive(closable);
  closeHint_->Object().SetActive(!closable);
  if (!closable) {
    // With 1.5 s set the hint starts at 2 and turns to 1 when a second is left. In the last 0.0001
    // s the rounding gives 0, which the max below holds at 1.
    const int wait = static_cast<int>(std::ceil(s_.interstitialCloseAfter - t - 1e-4f));
    closeHint_->SetText(std::to_string(std::max(wait, 1)));
  }
  // The "video": a ball that crosses its screen and back, so the advert is seen to move.
  const Vec2 area = videoArea_->Size();
  // The phase runs from 0 to 2 every 3.2 s, and its second half is folded back to send the ball
  // home. At 2.4 s the phase is 1.5, so `across` is 0.5 and the ball is at the middle on its way
  // back.
  const float phase = std::fmod(t / 1.6f, 2.0f);
  const float across = phase < 1.0f ? phase : 2.0f - phase;
  const float bounce = std::abs(std::sin(t * 5.0f));
  // Offsets are from the middle of the video, where the ball is anchored. Taking 90 off keeps the
  // 70-wide ball inside: in an area 540 wide it moves 225 each way, so its edge reaches 260 of the
  // 270 available.
  videoBall_->SetAnchoredPosition(
      {(across - 0.5f) * (area.x - 90.0f), (bounce - 0.5f) * (area.y - 90.0f)});
}

void SimulatedAdNetwork::BuildBanner() {
  if (banner_) return;
  banner_ = &Rect(Object(), "AdBanner", {.size = {720, s_.bannerHeight}, .overViews = true, .toVisibleScreen = true});
  bannerRect_ = banner_->GetComponent<UiRect>();
  banner_->AddComponent<UiImage>(UiImage::Settings{.color = kBannerBack});
  AddTag(*banner_, {0, 0.5f}, {0, 0.5f}, {16, 0}, 1.0f);
  SceneObject& text = Rect(
      *banner_, "Text",
      {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .anchoredPosition = {30, 0}, .size = {-100, 0}});
  // The wording is fixed when the strip is built. That works because ShowBanner refuses to build
  // it before Initialize has set testMode_, which does not change afterwards.
  text.AddComponent<UiText>(
      UiText::Settings{.text = testMode_ ? "Test banner \xC2\xB7 your advert here"
                                         : "Sample banner \xC2\xB7 your advert here",
                       .fontSize = 30,
                       .color = kInk,
                       .keepsSize = true});
  banner_->SetActive(false);
}

// Needs bannerRect_, so BuildBanner must have run. One point (x from left to right, y from bottom
// to top) serves as both anchor and pivot, which puts the strip's own corner or edge on the
// matching one of its parent with no offset. For kTopRight, {1, 1} joins the two top right corners
// whatever the strip's height.
void SimulatedAdNetwork::PlaceBanner() {
  float x = 0.5f, y = 1.0f;
  switch (bannerPosition_) {
    case BannerPosition::kTopCenter:
      x = 0.5f, y = 1.0f;
      break;
    case BannerPosition::kTopLeft:
      x = 0.0f, y = 1.0f;
      break;
    case BannerPosition::kTopRight:
      x = 1.0f, y = 1.0f;
      break;
    case BannerPosition::kBottomCenter:
      x = 0.5f, y = 0.0f;
      break;
    case BannerPosition::kBottomLeft:
      x = 0.0f, y = 0.0f;
      break;
    case BannerPosition::kBottomRight:
      x = 1.0f, y = 0.0f;
      break;
    case BannerPosition::kCenter:
      x = 0.5f, y = 0.5f;
      break;
  }
  bannerRect_->SetAnchors({x, y}, {x, y});
  bannerRect_->SetPivot({x, y});
  bannerRect_->SetAnchoredPosition({0, 0});
}

}  // namespace platform
