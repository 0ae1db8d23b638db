// The simulated ad network: an ad SDK that the game draws itself, standing in for a real one.
//
// It serves three kinds of placement, each named in its settings: a banner strip, interstitials
// (a full-screen advert with a close button that shows after a short moment) and rewarded
// videos (a full-screen "video" with a countdown and a progress bar; it finishes by itself, or
// the close button skips it and no reward is paid). Placements become ready after a simulated
// load and load again after each show. While a full-screen advert is on screen, game time is
// frozen and the advert takes every press.
//
// Modes: on loads with the settings' delays; off has no ads at all; ready has every placement
// ready at once; never loads nothing. All timing is real time, so a frozen game does not stop
// an advert (headless, a real second is 60 frames as well).
//
// It is a component: put it on a long-lived object, give it to the ad adapter, and it steps
// and draws with the engine. Every placement, the banner's too, starts loading when the SDK is
// initialised. What it does is told through `Reported`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_sdk.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/core/time_freeze.h"
#include "platform/math/math.h"

namespace platform {

class UiButton;
class UiImage;
class UiRect;
class UiText;

enum class AdNetworkMode { kOn, kOff, kReady, kNever };

/// "on", "off", "ready" or "never"; nothing for any other text.
std::optional<AdNetworkMode> ParseAdNetworkMode(std::string_view text);

enum class AdKind { kBanner, kInterstitial, kRewarded };
enum class AdAction { kLoaded, kShown, kFinished, kSkipped, kClosed, kFailed };
/// "banner", "interstitial", "rewarded".
const char* ToString(AdKind kind);
/// "loaded", "shown", "finished", "skipped", "closed", "failed".
const char* ToString(AdAction action);

/// Something the network did.
struct AdReport {
  AdKind kind = AdKind::kBanner;
  AdAction action = AdAction::kLoaded;
  std::string placementId;
};

/// The banner strip's height unless the settings say otherwise, reference pixels.
inline constexpr float kDefaultBannerHeight = 100.0f;

struct SimulatedAdSettings {
  AdNetworkMode mode = AdNetworkMode::kOn;
  /// Placement ids of the account, by kind; a placement not listed never loads.
  std::string bannerPlacement = "banner";
  std::vector<std::string> interstitialPlacements{"video"};
  std::vector<std::string> rewardedPlacements{"rewardedVideo"};
  /// Real seconds a load takes in mode on.
  float bannerLoadSeconds = 1.0f;
  float interstitialLoadSeconds = 1.5f;
  float rewardedLoadSeconds = 2.0f;
  /// Real seconds before an interstitial's close button shows.
  float interstitialCloseAfter = 1.5f;
  /// Real seconds a rewarded video runs.
  float rewardedSeconds = 5.0f;
  /// Height of the banner strip, reference pixels.
  float bannerHeight = kDefaultBannerHeight;
};

class SimulatedAdNetwork : public Component, public AdSdk {
 public:
  SimulatedAdNetwork() : SimulatedAdNetwork(SimulatedAdSettings{}) {}
  explicit SimulatedAdNetwork(SimulatedAdSettings settings);
  ~SimulatedAdNetwork() override;

  const SimulatedAdSettings& Settings() const { return s_; }
  /// Raised with everything the network does (loads, shows and how they end).
  Event<const AdReport&> Reported;

  // --- the SDK -------------------------------------------------------------------------
  void Initialize(const std::string& gameId, bool testMode) override;
  void AddListener(AdSdkListener* listener) override;
  void RemoveListener(AdSdkListener* listener) override;
  bool IsReady(const std::string& placementId) const override;
  void Show(const std::string& placementId) override;
  void Show(const std::string& placementId, const AdShowOptions& options) override;
  bool IsBannerLoaded() const override;
  void LoadBanner(const std::string& placementId) override;
  void SetBannerPosition(BannerPosition position) override;
  void ShowBanner(const std::string& placementId) override;
  void HideBanner(bool destroy) override;

  // --- what the game's shell needs ------------------------------------------------------
  bool IsInitialized() const { return initialized_; }
  /// Makes the full-screen adverts under `layer` (a modal layer over every view) instead of
  /// under the network's own object; call before the first show.
  void DrawOn(SceneObject& layer) { screenParent_ = &layer; }
  /// True while an interstitial or a rewarded video is on screen.
  bool IsShowingFullScreen() const { return showing_.has_value(); }
  /// The kind on screen, if any.
  std::optional<AdKind> FullScreenKind() const;
  /// Closes the full-screen advert as its close button does (the back key); false when the
  /// close is not offered yet or nothing is shown.
  bool CloseFullScreen();
  /// True while the banner strip shows.
  bool IsBannerShown() const { return bannerShown_; }
  /// True when the banner strip shows and holds `screen` (logical screen pixels, y up).
  bool BannerHolds(Vec2 screen) const;
  /// Reference pixels the banner strip takes at the top of the screen (0 when it shows none).
  float TopInset() const;
  /// Makes a placement ready or not at once, whatever the mode (tests, debugging); false for a
  /// placement the settings do not list.
  bool SetPlacementReady(const std::string& placementId, bool ready);

 protected:
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  struct Placement {
    std::string id;
    AdKind kind;
    bool ready = false;
    float loadLeft = -1.0f;  // real seconds until ready; below 0 when not loading
  };
  struct Showing {
    size_t placement;
    float elapsed = 0.0f;
  };

  Placement* Find(const std::string& id);
  const Placement* Find(const std::string& id) const;
  void StartLoad(Placement& p);
  void Report(AdKind kind, AdAction action, const std::string& id);
  void EndShow(AdShowResult result);
  void BuildScreen();
  void BuildBanner();
  void PlaceBanner();
  void UpdateScreen();

  SimulatedAdSettings s_;
  std::vector<Placement> placements_;
  std::vector<AdSdkListener*> listeners_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::optional<Showing> showing_;
  TimeFreeze::Hold freeze_;
  BannerPosition bannerPosition_ = BannerPosition::kBottomCenter;
  bool bannerShown_ = false;

  // The drawn parts, made on first use.
  SceneObject* screenParent_ = nullptr;
  SceneObject* screen_ = nullptr;
  UiText* screenTitle_ = nullptr;
  UiText* screenLine_ = nullptr;
  UiRect* videoArea_ = nullptr;
  UiRect* videoBall_ = nullptr;
  SceneObject* progress_ = nullptr;
  UiImage* progressFill_ = nullptr;
  UiText* countdown_ = nullptr;
  SceneObject* closeButton_ = nullptr;
  UiText* closeHint_ = nullptr;
  SceneObject* banner_ = nullptr;
  UiRect* bannerRect_ = nullptr;
};

}  // namespace platform
