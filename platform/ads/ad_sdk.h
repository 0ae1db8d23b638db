// The ad SDK as the game sees it: placements that load and show, a banner, and a listener that
// hears how each show ended.
//
// A placement is a named slot of the publisher's account ("banner", "video", "rewardedVideo").
// The SDK loads each one by itself once initialised; `IsReady` says whether one can show now.
// A show reports its start and then its end (failed, skipped or finished) to every listener.
// The banner is separate: load it, ask whether it is loaded, place it, show it, hide it.
//
//   sdk.Initialize("1234567", /*testMode=*/false);
//   sdk.AddListener(this);
//   if (sdk.IsReady("rewardedVideo")) sdk.Show("rewardedVideo");
//   // later: OnAdFinish("rewardedVideo", AdShowResult::kFinished)
#pragma once

#include <string>

namespace platform {

/// How a show ended; the values are the SDK's own.
enum class AdShowResult { kFailed = 0, kSkipped = 1, kFinished = 2 };

/// Where the banner sits on the screen.
enum class BannerPosition {
  kTopCenter,
  kTopLeft,
  kTopRight,
  kBottomCenter,
  kBottomLeft,
  kBottomRight,
  kCenter,
};

/// The SDK's four callbacks. Called on the frame-loop thread.
class AdSdkListener {
 public:
  virtual ~AdSdkListener() = default;
  /// A placement has loaded and can show.
  virtual void OnAdReady(const std::string& placementId) = 0;
  /// Something went wrong; `message` says what.
  virtual void OnAdError(const std::string& message) = 0;
  /// A show has started.
  virtual void OnAdStart(const std::string& placementId) = 0;
  /// A show has ended with `result`.
  virtual void OnAdFinish(const std::string& placementId, AdShowResult result) = 0;
};

/// Options of a show; the defaults are what a plain show uses.
struct AdShowOptions {
  /// Passed back to the publisher's server with a rewarded show (unused by the game).
  std::string gamerSid;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;

  /// Starts the SDK for the account `gameId`; test mode shows test ads only.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  /// Adds a listener (not owned; remove it before it goes).
  virtual void AddListener(AdSdkListener* listener) = 0;
  virtual void RemoveListener(AdSdkListener* listener) = 0;

  /// True when `placementId` has loaded and can show now.
  virtual bool IsReady(const std::string& placementId) const = 0;
  /// Shows a placement; one that is not ready ends at once as failed.
  virtual void Show(const std::string& placementId) = 0;
  virtual void Show(const std::string& placementId, const AdShowOptions& options) = 0;

  /// True when a banner has loaded.
  virtual bool IsBannerLoaded() const = 0;
  /// Asks for a banner of the placement `placementId`.
  virtual void LoadBanner(const std::string& placementId) = 0;
  virtual void SetBannerPosition(BannerPosition position) = 0;
  /// Shows the loaded banner (nothing when none has loaded).
  virtual void ShowBanner(const std::string& placementId) = 0;
  /// Hides the banner; `destroy` drops it, so it must load again.
  virtual void HideBanner(bool destroy) = 0;
};

}  // namespace platform
