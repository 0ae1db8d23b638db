#include "game/services/ad_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/services/settings_messages.h"

namespace Zendrix {
namespace {

using Json = nlohmann::ordered_json;
using platform::Failure;
using platform::Result;

// The caller makes the test; `v` serves only to name the type that was found.
Result<void> Expect(bool ok, const std::string& where, const char* what, const Json& v) {
  if (ok) return {};
  return Failure{where + ": expected " + what + ", found " + JsonTypeName(v)};
}

// Accepts 0 to 3600, both included; `positive` shuts out 0 as well. So 0 passes as a delay but is
// refused as the length of a rewarded video.
Result<float> Seconds(const Json& v, const std::string& where, bool positive = false) {
  if (!v.is_number()) {
    return Failure{where + ": expected seconds (a number), found " + JsonTypeName(v)};
  }
  const double s = v.get<double>();
  if (!std::isfinite(s) || s < 0.0 || s > 3600.0 || (positive && s <= 0.0)) {
    return Failure{where + ": expected " + (positive ? "more than 0" : "0 or more") +
                   " and at most 3600 seconds, found " + v.dump()};
  }
  return static_cast<float>(s);
}

// Serves all three network enums. It matches names and not numbers, because PRIMARY is 2 for the
// banner but 0 for the other two.
template <class Enum>
Result<Enum> Network(const Json& v, const std::string& where, bool allowNone) {
  if (!v.is_string()) return Failure{where + ": expected a network name, found " + JsonTypeName(v)};
  const std::string n = v.get<std::string>();
  if (n == "PRIMARY") return Enum::PRIMARY;
  if (n == "SECONDARY") return Enum::SECONDARY;
  // The test is compiled only for an enum that has a NONE member; without it, the template would
  // not build for the interstitial and rewarded enums.
  if constexpr (requires { Enum::NONE; }) {
    if (allowNone && n == "NONE") return Enum::NONE;
  }
  return Failure{where + ": expected " + (allowNone ? "\"NONE\", " : "") +
                 "\"PRIMARY\" or \"SECONDARY\", found " + ShownInMessage(n)};
}

// Keeps the order of the list, which is the order in which networks are tried, and keeps
// duplicates. An empty list is accepted.
template <class Enum>
Result<std::vector<Enum>> Networks(const Json& v, const std::string& where) {
  if (!v.is_array()) {
    return Failure{where + ": expected a list of networks, found " + JsonTypeName(v)};
  }
  std::vector<Enum> out;
  for (size_t i = 0; i < v.size(); ++i) {
    // The index goes into the path, so a bad second entry is reported as
    // "ads.rewardedNetworks[1]". NONE is refused inside a list.
    auto n = Network<Enum>(v[i], where + "[" + std::to_string(i) + "]", false);
    if (!n) return Failure{n.Error()};
    out.push_back(n.Value());
  }
  return out;
}

// Matches the exact spelling that ToString gives, upper and lower case included, and accepts only
// the four states listed here.
Result<IngameState> State(const Json& v, const std::string& where) {
  if (v.is_string()) {
    for (IngameState s : {IngameState::Ingame_Playing, IngameState::Ingame_Revive,
                          IngameState::Ingame_GameOver, IngameState::Ingame_CompletedLevel}) {
      if (v.get<std::string>() == ToString(s)) return s;
    }
    return Failure{where + ": expected one of Ingame_Playing, Ingame_Revive, Ingame_GameOver, " +
                   "Ingame_CompletedLevel, found " + ShownInMessage(v.get<std::string>())};
  }
  return Failure{where + ": expected a state name, found " + JsonTypeName(v)};
}

Result<InterstitialAdConfig> Rule(const Json& v, const std::string& where) {
  if (auto ok = Expect(v.is_object(), where, "an object", v); !ok) return Failure{ok.Error()};
  InterstitialAdConfig rule;
  for (const auto& [name, value] : v.items()) {
    const std::string at = where + "." + ShownInMessage(name);
    if (name == "state") {
      auto s = State(value, at);
      if (!s) return Failure{s.Error()};
      rule.GameStateForShowingAd = s.Value();
    } else if (name == "every") {
      // Unsigned first: the library counts those as integers too, and a large one would wrap
      // round to a small negative one (every time).
      const bool inRange = value.is_number_unsigned()
                               ? value.get<std::uint64_t>() <= 1000000
                               : value.is_number_integer() && value.get<long long>() >= -1000000 &&
                                     value.get<long long>() <= 1000000;
      if (!inRange) {
        return Failure{at + ": expected a whole number (1 or less: every time), found " +
                       value.dump()};
      }
      rule.GameStateCountForShowingAd = static_cast<int32_t>(value.get<long long>());
    } else if (name == "delay") {
      auto s = Seconds(value, at);
      if (!s) return Failure{s.Error()};
      rule.ShowAdDelay = s.Value();
    } else if (name == "networks") {
      auto n = Networks<InterstitialAdType>(value, at);
      if (!n) return Failure{n.Error()};
      rule.ListInterstitialAdType = n.Value();
    } else {
      return Failure{at + ": there is no such setting"};
    }
  }
  return rule;
}

Result<void> ReadNetwork(const Json& v, platform::SimulatedAdSettings& out) {
  if (auto ok = Expect(v.is_object(), "ads.network", "an object", v); !ok) return ok;
  struct Timing {
    const char* name;
    float platform::SimulatedAdSettings::*member;
    bool positive;
  };
  // Ties each JSON name to the member it sets and says whether 0 is refused. A new timing of the
  // same kind needs just one more row.
  static constexpr Timing kTimings[] = {
      {"bannerLoadSeconds", &platform::SimulatedAdSettings::bannerLoadSeconds, false},
      {"interstitialLoadSeconds", &platform::SimulatedAdSettings::interstitialLoadSeconds, false},
      {"rewardedLoadSeconds", &platform::SimulatedAdSettings::rewardedLoadSeconds, false},
      {"interstitialCloseAfter", &platform::SimulatedAdSettings::interstitialCloseAfter, false},
      {"rewardedSeconds", &platform::SimulatedAdSettings::rewardedSeconds, true},
  };
  for (const auto& [name, value] : v.items()) {
    const std::string at = "ads.network." + ShownInMessage(name);
    // Stays null when no row has this name, which is how an unknown setting is noticed.
    const Timing* timing = nullptr;
    for (const Timing& t : kTimings)
      if (name == t.name) timing = &t;
    if (!timing) return Failure{at + ": there is no such setting"};
    auto s = Seconds(value, at, timing->positive);
    if (!s) return Failure{s.Error()};
    // Writes through the row's member pointer: "rewardedSeconds": 5 sets out.rewardedSeconds to 5.
    // Timings that the group does not name are left alone.
    out.*(timing->member) = s.Value();
  }
  return {};
}

}  // namespace

Result<void> ReadAdSettings(const Json& group, AdSettings& out) {
  if (auto ok = Expect(group.is_object(), "ads", "an object", group); !ok) return ok;
  for (const auto& [name, value] : group.items()) {
    const std::string at = "ads." + ShownInMessage(name);
    if (name == "gameId") {
      // The type test must come first, since reading a non-string as a string makes the JSON
      // library throw.
      if (!value.is_string() || value.get<std::string>().empty()) {
        return Failure{at + ": expected the account's game id (a text that is not empty)"};
      }
      out.adGameID = value.get<std::string>();
    } else if (name == "testMode") {
      if (auto ok = Expect(value.is_boolean(), at, "true or false", value); !ok) return ok;
      out.enableTestMode = value.get<bool>();
    } else if (name == "banner") {
      // The one place where NONE is allowed, as a way to switch the banner off.
      auto n = Network<BannerAdType>(value, at, true);
      if (!n) return Failure{n.Error()};
      out.bannerAdType = n.Value();
    } else if (name == "bannerDelay" || name == "rewardedDelay") {
      // Both delays have the same range, so they share the check; the conditional below then picks
      // the member to assign.
      auto s = Seconds(value, at);
      if (!s) return Failure{s.Error()};
      (name == "bannerDelay" ? out.showingBannerAdDelay : out.showingRewardedVideoAdDelay) =
          s.Value();
    } else if (name == "interstitials") {
      if (auto ok = Expect(value.is_array(), at, "a list of rules", value); !ok) return ok;
      // Collected apart and moved over once every rule has been read, so a bad rule leaves the
      // earlier list whole. The new list replaces the default rule instead of adding to it, and an
      // empty one means no interstitials.
      std::vector<InterstitialAdConfig> rules;
      for (size_t i = 0; i < value.size(); ++i) {
        auto rule = Rule(value[i], at + "[" + std::to_string(i) + "]");
        if (!rule) return Failure{rule.Error()};
        rules.push_back(rule.Value());
      }
      out.interstitialRules = std::move(rules);
    } else if (name == "rewardedNetworks") {
      auto n = Networks<RewardedAdType>(value, at);
      if (!n) return Failure{n.Error()};
      out.rewardedNetworks = n.Value();
    } else if (name == "network") {
      // Passes the existing network settings, so the group changes single timings in place.
      if (auto read = ReadNetwork(value, out.network); !read) return read;
    } else {
      return Failure{at + ": there is no such setting"};
    }
  }
  return {};
}

}  // namespace Zendrix
