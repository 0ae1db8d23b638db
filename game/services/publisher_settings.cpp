/*
 * Turns the publisher's JSON text into settings and copies the share part into the share service.
 * LoadPublisherSettings fetches the text and hands it to ReadPublisherSettings, which parses it
 * and gives each group to its reader; ReadShare checks its values against the kShareFields table.
 * The first refusal travels up as a Failure, and LoadPublisherSettings turns it into a stderr line
 * and the defaults. ApplyShareSettings is a separate step, run by the caller on the result.
 */
#include "game/services/publisher_settings.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "game/services/settings_messages.h"
#include "game/services/share_manager.h"
#include "platform/files/result.h"
#include "platform/resources/resources.h"

namespace Zendrix {
namespace {

using Json = nlohmann::ordered_json;

enum class Check { kText, kAddress, kAddressOrEmpty };

struct Field {
  const char* name;
  std::string ShareSettings::*member;
  Check check;
  /// Goes into the feed dialog's link as it stands.
  bool inFeedLink;
};

// Both the list of known names and the rules for each: a name without a row is refused, so a new
// setting needs a row here and a line in ApplyShareSettings. inFeedLink marks the values that
// ShareManager::FeedDialogLink joins in unescaped.
constexpr Field kShareFields[] = {
    {"appUrl", &ShareSettings::appUrl, Check::kAddress, true},
    {"fbAppID", &ShareSettings::fbAppID, Check::kText, true},
    {"pictureUrl", &ShareSettings::pictureUrl, Check::kAddressOrEmpty, true},
    {"tweetAddress", &ShareSettings::tweetAddress, Check::kAddress, false},
    {"feedDialogAddress", &ShareSettings::feedDialogAddress, Check::kAddress, false},
    {"shareSubject", &ShareSettings::shareSubject, Check::kText, false},
    {"shareText", &ShareSettings::shareText, Check::kText, false},
    {"tweetText", &ShareSettings::tweetText, Check::kText, false},
    {"tweetLanguage", &ShareSettings::tweetLanguage, Check::kText, false},
    {"caption", &ShareSettings::caption, Check::kText, true},
    {"description", &ShareSettings::description, Check::kText, true},
};

bool IsWebAddress(const std::string& s) {
  return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0;
}

platform::Result<void> ReadShare(const Json& object, ShareSettings& out) {
  if (!object.is_object()) {
    return platform::Failure{std::string("share: expected an object, found ") +
                             JsonTypeName(object)};
  }
  for (const auto& [name, value] : object.items()) {
    const Field* field = nullptr;
    for (const Field& f : kShareFields) {
      if (name == f.name) field = &f;
    }
    const std::string where = "share." + ShownInMessage(name);
    if (!field) return platform::Failure{where + ": there is no such setting"};
    if (!value.is_string()) {
      return platform::Failure{where + ": expected a string, found " + JsonTypeName(value)};
    }
    const std::string text = value.get<std::string>();
    // An empty pictureUrl passes, since the feed link then leaves its picture part out; an empty
    // appUrl goes on to the address test and fails.
    const bool address = field->check == Check::kAddress ||
                         (field->check == Check::kAddressOrEmpty && !text.empty());
    if (address && !IsWebAddress(text)) {
      return platform::Failure{where + ": expected an http:// or https:// address, found " +
                               platform::Excerpt(text)};
    }
    // A caption of "Fun & games" is refused here: in the link the caption would end after "Fun "
    // and the rest would read as another parameter.
    if (field->inFeedLink && text.find_first_of("&#") != std::string::npos) {
      return platform::Failure{
          where + ": the value holds \"" + text[text.find_first_of("&#")] +
          "\", which would cut the feed dialog's link short (it goes in as it stands); write it "
          "without \"&\" and \"#\""};
    }
    out.*(field->member) = text;
  }
  return {};
}

}  // namespace

platform::Result<PublisherSettings> ReadPublisherSettings(std::string_view text) {
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // The parser's e.byte counts from 1, so an error at byte 5 is passed on as offset 4; the test
    // for 0 keeps the unsigned subtraction from wrapping.
    return platform::Failure{platform::LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " +
                             platform::JsonErrorText(e.what())};
  } catch (const Json::exception& e) {  // a number past what a double holds (1e400)
    return platform::Failure{platform::JsonErrorText(e.what())};
  }
  if (!root.is_object()) {
    return platform::Failure{std::string("expected a JSON object, found ") + JsonTypeName(root)};
  }
  PublisherSettings settings;
  for (const auto& [name, value] : root.items()) {
    if (name == "share") {
      if (auto read = ReadShare(value, settings.share); !read) {
        return platform::Failure{read.Error()};
      }
    } else if (name == "ads") {
      if (auto read = ReadAdSettings(value, settings.ads); !read) {
        return platform::Failure{read.Error()};
      }
    } else {
      return platform::Failure{ShownInMessage(name) + ": there is no such group of settings"};
    }
  }
  return settings;
}

PublisherSettings LoadPublisherSettings() {
  const std::string name(kPublisherSettingsResource);
  auto text = platform::LoadText(name);
  if (!text) {
    std::fprintf(stderr, "bantovelle: %s; using the built-in publisher settings\n",
                 text.Error().c_str());
    return {};
  }
  auto settings = ReadPublisherSettings(text.Value());
  // One refused setting drops the whole file, good values included: what is returned is a fresh
  // set of defaults, not the part read so far.
  if (!settings) {
    std::fprintf(stderr, "bantovelle: %s.json: %s; using the built-in publisher settings\n",
                 name.c_str(), settings.Error().c_str());
    return {};
  }
  return settings.Value();
}

void ApplyShareSettings(ShareManager& share, const ShareSettings& s) {
  share.appUrl = s.appUrl;
  share.fbAppID = s.fbAppID;
  share.pictureUrl = s.pictureUrl;
  // The names differ on the two sides: tweetAddress fills titterAddress, and tweetText fills
  // textToDisplay below.
  share.titterAddress = s.tweetAddress;
  share.feedDialogAddress = s.feedDialogAddress;
  share.shareSubject = s.shareSubject;
  share.shareText = s.shareText;
  share.textToDisplay = s.tweetText;
  share.tweetLanguage = s.tweetLanguage;
  share.caption = s.caption;
  share.description = s.description;
}

}  // namespace Zendrix
