// Any bytes as the publisher's settings file: the reader must never crash or throw; it either
// takes the text (every number it took within its setting's range) or refuses it with one short
// line that quotes the input only as printable ASCII.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/services/publisher_settings.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "publisher_settings_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

bool InSeconds(float s) {
  return std::isfinite(s) && s >= 0.0f && s <= 3600.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = Zendrix::ReadPublisherSettings(text);
  if (!read) {
    const std::string& message = read.Error();
    if (message.empty() || message.size() > 600) Fail("a message of this length", message);
    for (unsigned char c : message) {
      if (c < 0x20 || c >= 0x7f) Fail("a message with a raw byte of the input", message);
    }
    return 0;
  }
  const Zendrix::AdSettings& ads = read.Value().ads;
  if (!InSeconds(ads.showingBannerAdDelay) || !InSeconds(ads.showingRewardedVideoAdDelay)) {
    Fail("a delay out of range was taken", std::string(text));
  }
  for (const auto& rule : ads.interstitialRules) {
    if (!InSeconds(rule.ShowAdDelay) || rule.GameStateCountForShowingAd > 1000000 ||
        rule.GameStateCountForShowingAd < -1000000) {
      Fail("an interstitial rule out of range was taken", std::string(text));
    }
  }
  return 0;
}
