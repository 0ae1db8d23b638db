// The share service: its links, the screenshot file, sharing through the sheet; and the
// publisher's settings that fill it.
#include "game/services/share_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/objects/score_script.h"
#include "game/services/publisher_settings.h"
#include "platform/files/files.h"
#include "platform/image/png_encoder.h"
#include "platform/links/link_opener.h"
#include "platform/render/render_system.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/share/share.h"
#include "tests/support/harness.h"

namespace Zendrix {

using Zendrix::ShareManager;

namespace {

// Gives each test an engine with a share service in it, and records both ways out: addresses
// opened as links land in links, and requests to the sheet land in shared. Both stay empty until a
// test shares something, so their sizes count the calls that got through.
struct Fixture {
  testing_support::Harness h;
  platform::RecordingLinkOpener links;
  ShareManager* share = nullptr;
  std::vector<platform::ShareRequest> shared;
  platform::Subscription sharedSubscription;

  Fixture() {
    // The recorder is put in before the service is created, so no link of these tests reaches a
    // real browser.
    platform::SetLinkOpener(h.engine, &links);
    share = &h.engine.CreateObject("Share").AddComponent<ShareManager>();
    // The handler keeps a pointer to this fixture, so a Fixture must stay where it was built: in a
    // copy, the handler would still fill the first one's list.
    sharedSubscription = platform::ShareRequested(h.engine).Subscribe(
        [this](const platform::ShareRequest& r) { shared.push_back(r); });
    h.Step();
  }
  // The destructor's body runs before the members are destroyed, so the handler is gone while the
  // list and the engine it uses still exist.
  ~Fixture() { sharedSubscription.Reset(); }
};

// Returns a value, so it can't use the ASSERT macros, which leave by a bare return. A failure is
// recorded with EXPECT and an empty picture comes back; callers must check that pixels is not
// empty before they index into it.
platform::DecodedPng ReadPng(const std::string& path) {
  auto bytes = platform::ReadTextFile(path, {"a picture", std::size_t{1} << 26});
  EXPECT_TRUE(bytes) << path;
  if (!bytes) return {};
  auto png = platform::DecodePng(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.Value().data()), bytes.Value().size()),
      3);
  EXPECT_TRUE(png);
  return png ? png.Value() : platform::DecodedPng{};
}

// In the tweet link a space becomes "+", "!" becomes "%21" and ":" becomes "%3a", with lower-case
// hex digits. The score, 0 here, follows the text.
TEST(ShareManager, TheTweetLinkEscapesTheDefaultText) {
  Fixture f;
  Zendrix::ApplyShareSettings(*f.share, {});
  f.share->TwitterShare();
  ASSERT_EQ(f.links.Opened().size(), 1u);
  EXPECT_EQ(f.links.Opened()[0],
            "https://twitter.com/intent/tweet?text=Hey+Guys%21+Check+out+my+score%3a+0&lang=en");
}

// Unlike the tweet, this link keeps the spaces and commas of its values unescaped. That is why the
// settings reader below refuses "&" and "#" in the caption: either would end the value early.
TEST(ShareManager, TheFeedDialogLinkPutsItsValuesInAsTheyStand) {
  Fixture f;
  Zendrix::ApplyShareSettings(*f.share, {});
  ScoreScript::scoreValue(f.h.engine) = 40;
  f.share->FacebookShare();
  // With no picture address the whole "&picture=" part must go, rather than stay with an empty
  // value.
  f.share->pictureUrl.clear();
  f.share->FacebookShare();
  ASSERT_EQ(f.links.Opened().size(), 2u);
  const std::string tail =
      "&caption=Check out My New Score: 40&description=Enjoy Fun, free games! Challenge "
      "yourself or share with friends. Fun and easy to use games.";
  EXPECT_EQ(f.links.Opened()[0],
            "https://www.facebook.com/dialog/feed?app_id=0&link=https://bantovelle.example/app"
            "&picture=https://bantovelle.example/share.png" +
                tail);
  EXPECT_EQ(
      f.links.Opened()[1],
      "https://www.facebook.com/dialog/feed?app_id=0&link=https://bantovelle.example/app" + tail);
}

// No settings are applied here, so the text is the component's own, with no space between "!!!"
// and the score 0. The list of files is empty because no screenshot was asked for.
TEST(ShareManager, SharingBeforeAnyScreenshotSharesTheTextAlone) {
  Fixture f;
  f.share->NativeShare();
  ASSERT_EQ(f.shared.size(), 1u);
  EXPECT_TRUE(f.shared[0].files.empty());
  EXPECT_EQ(f.shared[0].subject, "Share With");
  EXPECT_EQ(f.shared[0].text, "Can you beat my score!!!0 https://bantovelle.example/app");
}

// The score is read at each call to share, not when the settings are applied: 120 goes into all
// three texts, and 130 into the next one without applying anything again.
TEST(ShareManager, EveryShareCarriesTheScoreAsItStandsWhenSharing) {
  Fixture f;
  // As the shipped settings have it: a space before the score of the sheet's text.
  ShareSettings settings;
  settings.shareText = "Can you beat my score!!! ";
  Zendrix::ApplyShareSettings(*f.share, settings);
  ScoreScript::scoreValue(f.h.engine) = 120;  // scored after the service was made
  f.share->NativeShare();
  f.share->TwitterShare();
  f.share->FacebookShare();
  ASSERT_EQ(f.shared.size(), 1u);
  EXPECT_EQ(f.shared[0].text, "Can you beat my score!!! 120 https://bantovelle.example/app");
  ASSERT_EQ(f.links.Opened().size(), 2u);
  // The closing "&" in the searched text pins the end of the number: a score of 1200 would not
  // match "120&".
  EXPECT_NE(f.links.Opened()[0].find("?text=Hey+Guys%21+Check+out+my+score%3a+120&"),
            std::string::npos)
      << f.links.Opened()[0];
  EXPECT_NE(f.links.Opened()[1].find("&caption=Check out My New Score: 120&"), std::string::npos)
      << f.links.Opened()[1];
  ScoreScript::scoreValue(f.h.engine) = 130;
  f.share->NativeShare();
  EXPECT_EQ(f.shared.back().text, "Can you beat my score!!! 130 https://bantovelle.example/app");
}

TEST(ShareManager, TwoScreenshotsLeaveTheSecondFile) {
  Fixture f;
  // A window of its own shape (405 x 720 pixels), drawn by software, so the frame reads back.
  auto backend = platform::SdlRenderBackend::CreateSoftware(405, 720);
  ASSERT_TRUE(backend) << backend.Error();
  platform::RenderSystem render(*backend.Value());
  render.Attach(f.h.engine);
  auto& sprite = f.h.engine.CreateObject("Fill").AddComponent<platform::Sprite>(
      platform::Sprite::Settings{.size = {20, 20}, .color = {1, 0, 0, 1}});

  // Each request is followed by a step, so that its frame is drawn before the colour changes from
  // red to blue.
  f.share->CreateScreenshot();
  f.h.Step();
  sprite.SetColor({0, 0, 1, 1});
  f.share->CreateScreenshot();
  f.h.Step();
  EXPECT_EQ(f.share->ScreenshotsTaken(), 2);
  // Both were encoded on a helper thread, one after the other.
  ASSERT_TRUE(f.share->FinishScreenshotFile());

  const std::filesystem::path path = f.share->ScreenshotPath();
  EXPECT_EQ(path.filename(), "screenshot.png");
  platform::DecodedPng png = ReadPng(path.string());
  // The window's own pixel size, and the second frame's colour.
  EXPECT_EQ(png.width, 405);
  EXPECT_EQ(png.height, 720);
  ASSERT_FALSE(png.pixels.empty());
  // Row 360 of 720 and column 202 of 405, at three bytes a pixel: (360 * 405 + 202) * 3 = 438006
  // is the offset of the centre's red byte, with blue two bytes on. Red at 0 and blue at 255 can
  // only be the second frame.
  const std::uint8_t* centre = &png.pixels[(360u * 405u + 202u) * 3u];
  EXPECT_EQ(centre[0], 0);
  EXPECT_EQ(centre[2], 255);
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "left behind: " << entry.path();
  }

  // The share carries the file that is there now.
  f.share->NativeShare();
  ASSERT_EQ(f.shared.size(), 1u);
  ASSERT_EQ(f.shared[0].files.size(), 1u);
  EXPECT_EQ(f.shared[0].files[0].path, path.string());
  // The render system was declared after the fixture and so is destroyed before the engine; it is
  // detached first.
  render.Detach();
}

// No render system is attached here, so there is no window to read back. A screenshot is announced
// with the size 720 x 1280, and the picture is made only when a share needs the file.
TEST(ShareManager, HeadlessScreenshotsAreWrittenWhenSharedAndTheLastOneWins) {
  Fixture f;
  std::vector<ScreenshotInfo> taken;
  // The handler writes to taken by reference, so taken is declared first and outlives the
  // subscription.
  platform::Subscription subscription =
      ShareManager::ScreenshotTaken(f.h.engine).Subscribe([&](const ScreenshotInfo& info) {
        taken.push_back(info);
      });
  auto& sprite = f.h.engine.CreateObject("Fill").AddComponent<platform::Sprite>(
      platform::Sprite::Settings{.size = {20, 20}, .color = {1, 0, 0, 1}});
  f.share->CreateScreenshot();
  f.h.Step();
  // Taken in its frame, with its size, but not encoded: nothing has needed the file yet.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].file, "screenshot.png");
  EXPECT_EQ(taken[0].width, 720);
  EXPECT_EQ(taken[0].height, 1280);
  const std::filesystem::path path = f.share->ScreenshotPath();
  // Clears any file an earlier test or run left at this path; removing a missing file is no error.
  // Only then does the later check that the path is still empty prove that nothing was written.
  std::filesystem::remove(path);
  sprite.SetColor({0, 1, 0, 1});
  f.share->CreateScreenshot();
  f.h.Step();
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(path));

  // Sharing writes the newer picture, the scene drawn at 720 x 1280, and hands it on.
  f.share->NativeShare();
  ASSERT_EQ(f.shared.size(), 1u);
  ASSERT_EQ(f.shared[0].files.size(), 1u);
  platform::DecodedPng png = ReadPng(path.string());
  EXPECT_EQ(png.width, 720);
  EXPECT_EQ(png.height, 1280);
  ASSERT_FALSE(png.pixels.empty());
  // The centre, row 640 and column 360: green at 255 with red at 0 shows the second colour, not
  // the red of the first screenshot.
  const std::uint8_t* centre = &png.pixels[(640u * 720u + 360u) * 3u];
  EXPECT_EQ(centre[0], 0);
  EXPECT_EQ(centre[1], 255);
  // Along the bottom, the game's dark band over the scene.
  const std::uint8_t* band = &png.pixels[(1275u * 720u + 360u) * 3u];
  EXPECT_LT(band[1], 80);
  // Asking again once the file is written still reports success.
  EXPECT_TRUE(f.share->FinishScreenshotFile());
  subscription.Reset();
}

// Three requests, one shown. The first loses its missing file but still has text; the second has
// nothing left without its file; the third holds only empty strings, which count as nothing.
TEST(Share, MissingFilesAreLeftOutAndAnEmptyRequestShowsNothing) {
  Fixture f;
  platform::Share(f.h.engine,
                  platform::ShareRequest{}.AddFile("/no/such/file.png").SetText("just text"));
  platform::Share(f.h.engine, platform::ShareRequest{}.AddFile("/no/such/file.png"));
  platform::Share(f.h.engine, platform::ShareRequest{}.SetSubject("").SetText(""));
  ASSERT_EQ(f.shared.size(), 1u);
  EXPECT_TRUE(f.shared[0].files.empty());
  EXPECT_EQ(f.shared[0].text, "just text");
}

TEST(PublisherSettings, TheShippedFileReadsAndRefusalsNameTheSetting) {
  auto shipped = platform::LoadText(std::string(Zendrix::kPublisherSettingsResource));
  ASSERT_TRUE(shipped) << shipped.Error();
  auto read = Zendrix::ReadPublisherSettings(shipped.Value());
  ASSERT_TRUE(read) << read.Error();
  EXPECT_EQ(read.Value().share.caption, "Check out My New Score: ");
  // Searching backwards from position 0 can match only at position 0, so this tests how the
  // address begins.
  EXPECT_EQ(read.Value().share.appUrl.rfind("https://", 0), 0u);

  // Each error is a fragment to be found in the message, mostly the path of the setting. The
  // misspelt "captoin" shows that an unknown name is refused, not ignored. The script address
  // needs the raw string delimiter j, because its text contains a parenthesis followed by a quote,
  // which would end a plain raw string.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"share":{"caption":"Fish & chips"}})", "share.caption: the value holds \"&\""},
      {R"({"share":{"description":"#1 game"}})", "share.description: the value holds \"#\""},
      {R"({"share":{"appUrl":"https://x.example/?a=1&b=2"}})", "share.appUrl: the value holds"},
      {R"j({"share":{"appUrl":"javascript:alert(1)"}})j", "share.appUrl: expected an http"},
      {R"({"share":{"captoin":"x"}})", "share.captoin: there is no such setting"},
      {R"({"share":{"fbAppID":12}})", "share.fbAppID: expected a string, found a number"},
      {R"({"sharing":{}})", "sharing: there is no such group"},
      {R"([1])", "expected a JSON object, found an array"},
      {"{\n  \"share\": {\"caption\": }\n}", "line 2"},
  };
  for (const Case& c : cases) {
    auto r = Zendrix::ReadPublisherSettings(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.Error().find(c.error), std::string::npos) << c.text << " gave: " << r.Error();
  }
  // Names and values of any length are quoted short.
  const std::string huge(100000, 'x');
  // The long text stands in turn as a value, as a setting's name and as a group's name, since a
  // message may quote any of them.
  for (const std::string& text :
       {"{\"share\":{\"appUrl\":\"" + huge + "\"}}", "{\"share\":{\"" + huge + "\":\"x\"}}",
        "{\"" + huge + "\":{}}"}) {
    auto r = Zendrix::ReadPublisherSettings(text);
    ASSERT_FALSE(r);
    EXPECT_LT(r.Error().size(), 200u) << r.Error().substr(0, 300);
  }
  // "&" and "#" are fine where the value is escaped (the tweet) or not in a link at all.
  auto tweet = Zendrix::ReadPublisherSettings(
      R"({"share":{"tweetText":"Tom & Jerry #1: ","shareText":"a&b","pictureUrl":""}})");
  ASSERT_TRUE(tweet) << tweet.Error();
  EXPECT_EQ(tweet.Value().share.tweetText, "Tom & Jerry #1: ");
  // An empty picture address is accepted: it is the value that leaves the picture out of the feed
  // link.
  EXPECT_EQ(tweet.Value().share.pictureUrl, "");
}

}  // namespace

}  // namespace Zendrix
