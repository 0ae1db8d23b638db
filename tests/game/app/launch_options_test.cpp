/*
 * Feeds command lines to ParseLaunchOptions and checks what it refuses, in which words, and what
 * it takes at the limits. Parse builds an argv, captures stderr during the call and unpacks the
 * result into options or an exit status. One test runs a table of bad command lines through it,
 * the other reads values back from good ones.
 */
#include "game/app/launch_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zendrix {

namespace {

// Parses `args` (after the program's name); the exit status and what was said on stderr when
// the options were refused.
struct Parsed {
  // Set only when the parse returned options; otherwise status holds the number it returned.
  std::optional<app::LaunchOptions> options;
  int status = 0;
  std::string said;
};

Parsed Parse(std::vector<std::string> args) {
  // Must come before the pointers are gathered: argv points into these strings, and an insert can
  // move them.
  args.insert(args.begin(), "bantovelle");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStderr();
  app::ParsedLaunch parsed = app::ParseLaunchOptions(static_cast<int>(argv.size()), argv.data());
  Parsed out;
  out.said = testing::internal::GetCapturedStderr();
  if (auto* options = std::get_if<app::LaunchOptions>(&parsed)) {
    out.options = *options;
  } else {
    out.status = std::get<int>(parsed);
  }
  return out;
}

}  // namespace

// Every refused value is told in one form: the option, what it accepts in plain words, and
// what it got; numbers must be finite, in range and fit the option's type.
TEST(LaunchOptions, RefusedValuesSayWhatTheOptionAccepts) {
  // The expected text is searched for within the output, so a case may give only a fragment of the
  // message.
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Some rows sit just past a limit: 9223372036854775808 is one more than a signed 64-bit integer
  // holds. 1e999 overflows a double but must be told as too large, with its own spelling kept. The
  // escape byte in the scene name must come back as the visible characters \x1b.
  const Case cases[] = {
      {{"--level", "0"}, "--level: a level number from 1 up, got 0\n"},
      {{"--level", "abc"}, "--level: a level number from 1 up, got abc\n"},
      {{"--level", "99999999999"},
       "--level: a level number from 1 up, got 99999999999 (the most is 2147483647)\n"},
      {{"--level", "1.5"}, "--level: a level number from 1 up, got 1.5\n"},
      {{"--level="}, "--level: a level number from 1 up, got nothing\n"},
      {{"--seconds", "nan"}, "--seconds: a number of seconds from 0 up, got nan\n"},
      {{"--seconds", "inf"}, "--seconds: a number of seconds from 0 up, got inf\n"},
      {{"--seconds", "-1"}, "--seconds: a number of seconds from 0 up, got -1\n"},
      {{"--seconds", "1e300"},
       "--seconds: a number of seconds from 0 up, got 1e300 (the most is 1000000000000000)\n"},
      {{"--seconds", "1e999"}, "got 1e999 (the most is 1000000000000000)\n"},
      {{"--frames", "9223372036854775808"},
       "--frames: a number of frames from 0 up, got 9223372036854775808 (the most is "
       "9223372036854775807)\n"},
      {{"--frames", "-1"}, "--frames: a number of frames from 0 up, got -1\n"},
      {{"--data-dir", ""}, "--data-dir: a folder for saved progress, got nothing\n"},
      {{"--record", ""}, "--record: a file to write the replay to, got nothing\n"},
      {{"--level-file", "/no/such.json"},
       "--level-file: a level file, got /no/such.json (no such file)\n"},
      {{"--replay", "/"}, "--replay: a replay file, got / (a folder)\n"},
      {{"--resources", "/no/such"},
       "--resources: a folder of resources, got /no/such (no such folder)\n"},
      {{"--ads", "sometimes"}, "--ads: on, off, ready or never, got sometimes\n"},
      {{"--scene", "Ingame\x1b[2J"}, "--scene: Home, Loading or Ingame, got 'Ingame\\x1b[2J'\n"},
      {{"--seconds", "1", "--frames", "2"}, "--seconds and --frames cannot be used together\n"},
      {{std::string(100000, 'x')}, "The following argument was not expected: xxx"},
      {{"--headless", "--screenshot-at", "-3", "shot.png"},
       "--screenshot-at: a frame number from 0 up, then a PNG file, got -3\n"},
  };
  for (const Case& c : cases) {
    // Cut to 40 characters because one case's argument is 100000 letters long; that case also has
    // no second argument, hence the size check.
    SCOPED_TRACE(c.args[0].substr(0, 40) + " " + (c.args.size() > 1 ? c.args[1] : ""));
    Parsed p = Parse(c.args);
    EXPECT_FALSE(p.options);
    EXPECT_EQ(p.status, 2);
    EXPECT_NE(p.said.find(c.says), std::string::npos) << p.said;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(p.said.rfind("bantovelle: ", 0), 0u) << p.said;
    // Holds for the 100000-letter argument too, so the message has to shorten what it quotes.
    EXPECT_LT(p.said.size(), 200u) << p.said;
  }
}

TEST(LaunchOptions, ValuesAtTheEdgesOfTheirRangeAreTaken) {
  Parsed p = Parse({"--level", "2147483647", "--frames", "9223372036854775807"});
  // Stops the test here on a refusal, since the lines below dereference the options.
  ASSERT_TRUE(p.options) << p.said;
  EXPECT_EQ(p.options->level, 2147483647);
  EXPECT_EQ(p.options->frames, 9223372036854775807LL);
  // 1e15 is the maximum the refusal message names, so the bound is inclusive; a double holds it
  // exactly, which lets the check use plain equality.
  p = Parse({"--seconds", "1e15", "--data-dir", "d"});
  ASSERT_TRUE(p.options) << p.said;
  EXPECT_EQ(p.options->seconds, 1e15);
  EXPECT_EQ(p.options->dataDir, "d");
  // Zero is the inclusive lower end, while the table above refuses -1.
  p = Parse({"--seconds", "0"});
  ASSERT_TRUE(p.options) << p.said;
  EXPECT_EQ(p.options->seconds, 0.0);
}

}  // namespace Zendrix
