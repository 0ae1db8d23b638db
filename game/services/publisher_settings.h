// The publisher's settings: the addresses and texts that a publisher changes without touching
// the code, in one JSON file shipped with the game (the resource "Settings/publisher").
//
//   {"share": {"appUrl": "https://...", "fbAppID": "...", "caption": "...", ...}}
//
// The reader is strict: the file must be one JSON object, every setting a string under a name
// it knows (a misspelt name is an error, not a silent default), every address an http or
// https one, and the values that go into the feed dialog's link as they stand (appUrl,
// fbAppID, pictureUrl, caption, description) may hold neither "&" nor "#", which would cut that
// link short. Each refusal names the setting, e.g. `share.caption: ...`. A setting left out
// keeps the game's default. When the file cannot be used at all, the game says so on stderr
// and carries on with every default.
#pragma once

#include <string>
#include <string_view>

#include "game/services/ad_settings.h"
#include "platform/files/result.h"

namespace Zendrix {

class ShareManager;

/// The share service's settings. The three texts that end in a score get it appended when the
/// player shares; a text that wants a space before the score ends in one.
struct ShareSettings {
  std::string appUrl = "https://bantovelle.example/app";
  std::string fbAppID = "0";
  std::string pictureUrl = "https://bantovelle.example/share.png";
  std::string tweetAddress = "https://twitter.com/intent/tweet";
  std::string feedDialogAddress = "https://www.facebook.com/dialog/feed";
  std::string shareSubject = "Share With";
  /// The score follows it.
  std::string shareText = "Can you beat my score!!!";
  /// The score follows it.
  std::string tweetText = "Hey Guys! Check out my score: ";
  std::string tweetLanguage = "en";
  /// The score follows it.
  std::string caption = "Check out My New Score: ";
  std::string description =
      "Enjoy Fun, free games! Challenge yourself or share with friends. Fun and easy to use "
      "games.";
};

struct PublisherSettings {
  ShareSettings share;
  /// Advertising (the "ads" group; see ad_settings.h).
  AdSettings ads;
};

/// Name of the settings resource.
inline constexpr std::string_view kPublisherSettingsResource = "Settings/publisher";

/// The settings held by `text`; a refusal names the setting (or the line and column).
platform::Result<PublisherSettings> ReadPublisherSettings(std::string_view text);

/// The settings of the shipped file; when it cannot be read or is refused, the defaults, after
/// saying why on stderr.
PublisherSettings LoadPublisherSettings();

/// Sets the share service's texts and addresses from `settings` (the score is added when the
/// player shares).
void ApplyShareSettings(ShareManager& share, const ShareSettings& settings);

}  // namespace Zendrix
