// The share service: screenshots of the game, sharing one with a text through the share
// sheet, the two social web links, and the store page's address for the rate button.
//
// Every text and address is a field that the scene sets (from the publisher's settings); the
// defaults below are the game's own. Three texts are followed by the score, as the score counter
// stands when the player shares (not when the service was made, at start-up, when it is always
// 0). There is one screenshot file in the data folder, each new one replacing it.
#pragma once

#include <filesystem>
#include <future>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/files/result.h"

namespace Zendrix {

/// A screenshot that has been taken (its file is written beside the frames or when first needed).
struct ScreenshotInfo {
  /// The file's name (not its folder).
  std::string file;
  /// Pixels.
  int width = 0;
  int height = 0;
};

class ShareManager : public platform::Component {
 public:
  /// Message of the share sheet; the score follows it when sharing.
  std::string shareText = "Can you beat my score!!!";
  /// Subject of the share sheet.
  std::string shareSubject = "Share With";
  /// The game's store page; the rate button opens it and both links carry it.
  std::string appUrl = "https://bantovelle.example/app";
  /// The tweet composer's address.
  std::string titterAddress = "https://twitter.com/intent/tweet";
  /// Text of the tweet; the score follows it when sharing.
  std::string textToDisplay = "Hey Guys! Check out my score: ";
  /// Language code of the tweet.
  std::string tweetLanguage = "en";
  /// The feed dialog's address.
  std::string feedDialogAddress = "https://www.facebook.com/dialog/feed";
  /// The game's app id at the social network.
  std::string fbAppID = "0";
  /// Caption of the post; the score follows it when sharing.
  std::string caption = "Check out My New Score: ";
  /// Picture of the post; empty for none.
  std::string pictureUrl = "https://bantovelle.example/share.png";
  /// Description of the post.
  std::string description =
      "Enjoy Fun, free games! Challenge yourself or share with friends. Fun and easy to use "
      "games.";
  /// File name of the screenshot in the data folder.
  std::string screenshotName = "screenshot.png";
  /// False: the screenshot goes to the system's temporary folder instead, under a name of the
  /// process's own, and is removed with the service (runs that write nothing into the data
  /// folder).
  bool screenshotInDataFolder = true;
  /// False: CRTakeScreenshot takes none (batch runs such as the solver's, where a picture of
  /// every completed level would cost more than the shot).
  bool takeScreenshots = true;

  /// The store page's address.
  const std::string& AppUrl() const { return appUrl; }
  /// Full path of the last screenshot; empty until the first.
  const std::string& ScreenshotPath() const { return screenshotPath_; }
  /// How many screenshots have been taken.
  int ScreenshotsTaken() const { return screenshotsTaken_; }

  /// Lets a running write finish; removes the run's own screenshot (one kept outside the data
  /// folder).
  ~ShareManager() override;

  /// Once the current frame has been drawn, reads it back at the window's own pixel size (an
  /// off-screen rendering of it at 720 × 1280 where nothing draws) and keeps it to be written
  /// as a PNG to the data folder, replacing the last, without holding up a frame: on a helper
  /// thread where threads run beside a window, else when the file is first needed
  /// (FinishScreenshotFile). A failed write is reported on stderr; the game goes on. Start it on
  /// this service.
  platform::Routine CRTakeScreenshot();
  /// Makes sure the last screenshot's file is on the disk, writing it now or waiting for its
  /// helper; the write's result (success when there has been no screenshot).
  platform::Result<void> FinishScreenshotFile();
  /// Starts CRTakeScreenshot on this service.
  void CreateScreenshot();
  /// Shares the last screenshot (left out when there is none), the subject, and the text and
  /// score followed by the store page through the share sheet.
  void NativeShare();
  /// Opens the tweet composer with the tweet text and score and the language, escaped.
  void TwitterShare();
  /// Opens the feed dialog with the app id, the store page, the picture (when set), the
  /// caption and score and the description, as they stand.
  void FacebookShare();

  /// The score counter as it stands, in decimal: what follows the three texts.
  std::string Score() const;
  /// The tweet composer's address that TwitterShare opens.
  std::string TweetLink() const;
  /// The feed dialog's address that FacebookShare opens.
  std::string FeedDialogLink() const;

  /// Raised in the frame that each screenshot is taken, with the picture's name and size.
  static platform::Event<const ScreenshotInfo&>& ScreenshotTaken(platform::Engine& engine);

 private:
  platform::Result<std::filesystem::path> ScreenshotFile();

  std::string screenshotPath_;
  int screenshotsTaken_ = 0;
  bool ownsScreenshotFile_ = false;
  // The last screenshot's write: running or done on a helper thread, or deferred until asked.
  std::shared_future<platform::Result<void>> pendingWrite_;
};

}  // namespace Zendrix
