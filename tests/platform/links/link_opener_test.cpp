/*
 * Checks how text is escaped for a link and which addresses OpenUrl hands to the opener set on an
 * engine. The fixture puts a RecordingLinkOpener in place of the engine's own, so an accepted
 * address ends up in its list and its listener. The last test covers the opener itself: what an
 * engine starts with, and how setting and clearing one swaps it.
 */
#include "platform/links/link_opener.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

#include <string>
#include <vector>

TEST(EscapeForUrl, FollowsTheTweetLinkRule) {
  struct Case {
    const char* name;
    std::string text;
    std::string escaped;
  };
  // Space becomes + and a literal + becomes %2b, so the two stay apart. The control-byte row gives
  // its length, 5, because the string starts with a NUL.
  const Case cases[] = {
      {"empty", "", ""},
      {"default tweet", "Hey Guys! Check out my score: 0", "Hey+Guys%21+Check+out+my+score%3a+0"},
      {"copied as they are", "AZaz09()*-._~", "AZaz09()*-._~"},
      {"every reserved character", "@&;:<>=?\"'/\\!#%+$,{}|^[]`",
       "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"spaces", "  a b ", "++a+b+"},
      {"control bytes and DEL", std::string("\0\t\n\x1f\x7f", 5), "%00%09%0a%1f%7f"},
      {"UTF-8 bytes, lower-case hex", "caf\xC3\xA9 \xE2\x9C\x93", "caf%c3%a9+%e2%9c%93"},
      {"already escaped text is escaped again", "%2B+", "%252B%2b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::EscapeForUrl(c.text), c.escaped) << c.name;
  }
}

class OpenUrlTest : public testing::Test {
 protected:
  // SetLinkOpener returns the opener set before, which is null on a new engine.
  void SetUp() override { EXPECT_EQ(platform::SetLinkOpener(engine_, &recorder_), nullptr); }

  // Declared before engine_, hence destroyed after it, so the engine's pointer to it stays valid
  // for the engine's whole life.
  platform::RecordingLinkOpener recorder_;
  platform::Engine engine_;
};

TEST_F(OpenUrlTest, WebAddressesReachTheCurrentOpenerAndItsListener) {
  std::vector<std::string> heard;
  recorder_.SetListener([&heard](const std::string& address) { heard.push_back(address); });
  const std::vector<std::string> addresses = {
      "https://example.com/intent/tweet?text=Hey+Guys%21&lang=en",
      "http://example.com/dialog/feed?app_id=1&caption=spaces are passed on",
      "HTTPS://EXAMPLE.COM/",
  };
  for (const std::string& address : addresses) {
    auto opened = platform::OpenUrl(engine_, address);
    EXPECT_TRUE(opened.Ok()) << address << ": " << opened.Error();
  }
  EXPECT_EQ(recorder_.Opened(), addresses);
  EXPECT_EQ(heard, addresses);
}

TEST_F(OpenUrlTest, AnythingButAWebAddressIsRefusedAndNothingOpens) {
  // The last entry passes a length to keep its NUL; read as a plain C string it would stop at an
  // acceptable address.
  const std::string refused[] = {
      "",
      "file:///Levels/1.json",
      "javascript:alert(1)",
      "--help",
      "example.com",
      "https://example.com/\nsecond line",
      std::string("https://example.com/\0after", 25),
  };
  for (const std::string& address : refused) {
    auto opened = platform::OpenUrl(engine_, address);
    EXPECT_FALSE(opened.Ok()) << "opened \"" << address << "\"";
    EXPECT_FALSE(opened.Error().empty());
  }
  EXPECT_TRUE(recorder_.Opened().empty());
}

TEST(LinkOpenerOf, IsARecordingOneOfTheEngineUntilStartUpPicks) {
  platform::Engine one, two;
  auto* own = dynamic_cast<platform::RecordingLinkOpener*>(&platform::LinkOpenerOf(one));
  ASSERT_NE(own, nullptr);
  EXPECT_NE(&platform::LinkOpenerOf(two), own);
  ASSERT_TRUE(platform::OpenUrl(one, "https://example.com/").Ok());
  EXPECT_EQ(own->Opened().size(), 1u);

  platform::RecordingLinkOpener picked;
  EXPECT_EQ(platform::SetLinkOpener(one, &picked), nullptr);
  EXPECT_EQ(&platform::LinkOpenerOf(one), &picked);
  // Clearing returns the picked opener and brings back the engine's own, the same object as
  // before.
  EXPECT_EQ(platform::SetLinkOpener(one, nullptr), &picked);
  EXPECT_EQ(&platform::LinkOpenerOf(one), own);
}
