// Writes the game's events to the event log while a headless run plays, and
// tells the run when the attempt has ended.
#pragma once

#include <string>
#include <vector>

#include "platform/ads/simulated_ad_network.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace Zendrix::app {

class HeadlessLog {
 public:
  /// Subscribes to every event the log reports; writes through the engine's EventLog.
  explicit HeadlessLog(platform::Engine& engine);
  HeadlessLog(const HeadlessLog&) = delete;
  HeadlessLog& operator=(const HeadlessLog&) = delete;

  /// Level completed, game over, or a level that could not be played.
  bool AttemptEnded() const { return attemptEnded_; }
  /// For the silent audio backend's listener: logs sound effects and music actions.
  void OnAudio(const platform::AudioRecord& record);
  /// For the recording link opener.
  void OnLink(const std::string& address);
  /// Logs what the simulated ad network does.
  void WatchAds(platform::SimulatedAdNetwork& network);
  /// For the recording clipboard.
  void OnClipboard(const std::string& text);

 private:
  platform::Engine& engine_;
  std::vector<platform::Subscription> subscriptions_;
  bool attemptEnded_ = false;
};

}  // namespace Zendrix::app
