/*
 * Tests the replay text format and the event log's JSON lines. The replay cases parse text into
 * events, write events back as text, and check which lines are refused and how the errors read.
 * The log cases either install a log on an engine and collect its lines, or build a single line
 * directly, and compare the exact text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/app/event_log.h"
#include "game/app/replay.h"
#include "platform/core/engine.h"

namespace Zendrix {

using app::ParseReplay;
using app::ReplayEvent;
using Kind = platform::PointerEvent::Kind;

TEST(Replay, ReadsEventsCommentsAndBlankLines) {
  // Frame 61 appears twice, so equal frames are accepted in file order; the last line also ends in
  // a carriage return, which must not spoil its Y.
  auto r = ParseReplay("# a shot\n\n60 down 0.5 -2\n61 move 0.5 -3   # aim\n61 up 0.5 -3\r\n");
  ASSERT_TRUE(r) << r.Error();
  std::vector<ReplayEvent> expected = {
      {60, Kind::kDown, {0.5f, -2}}, {61, Kind::kMove, {0.5f, -3}}, {61, Kind::kUp, {0.5f, -3}}};
  EXPECT_EQ(r.Value(), expected);
  // Writing an event out and parsing it again must give an equal event.
  for (const ReplayEvent& e : expected) {
    auto back = ParseReplay(app::FormatReplayLine(e));
    ASSERT_TRUE(back);
    EXPECT_EQ(back.Value().at(0), e);
  }
}

TEST(Replay, ABackLinePressesTheBackKeyAndReadsBackAsWritten) {
  auto r = ParseReplay("12 back\n12 back   # twice\n");
  ASSERT_TRUE(r) << r.Error();
  ASSERT_EQ(r.Value().size(), 2u);
  EXPECT_TRUE(r.Value()[0].back);
  EXPECT_FALSE(r.Value()[0].IsClick());
  EXPECT_EQ(app::FormatReplayLine(r.Value()[0]), "12 back");
  // A back line ends after its keyword, so the extra 3 makes it an error.
  EXPECT_FALSE(ParseReplay("12 back 3"));
}

TEST(Replay, BadLinesNameTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"1 down 0 0\n2 hover 0 0\n", "line 2: the event must be down, move or up"},
      {"x down 0 0", "line 1: the frame must be a whole number"},
      {"-1 down 0 0", "line 1: the frame must be a whole number"},
      {"# c\n1 down 0", "line 2: expected 'FRAME down|move|up X Y'"},
      {"1 down 0 0 0", "line 1: expected"},
      {"1 up a 0", "line 1: X and Y must be numbers"},
      {"1 up nan 0", "line 1: X and Y must be numbers"},
      {"5 down 0 0\n4 up 0 0", "line 2: frame 4 comes before frame 5"},
  };
  for (const Case& c : cases) {
    auto r = ParseReplay(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.Error().find(c.error), std::string::npos) << c.text << " gave: " << r.Error();
  }
}

// A refused line is quoted by a short printable excerpt, however long or binary it is.
TEST(Replay, ErrorsQuoteAShortExcerptOfWhatTheyRefuse) {
  const std::string huge(1 << 20, 'x');
  // The explicit length of 15 carries the fourth string past its embedded zero byte, where a plain
  // literal would stop after three characters.
  const std::string cases[] = {
      "1 " + huge + " 0 0",
      huge,
      "1 down 0 " + huge,
      std::string("1 d\x00wn\x1b[2J\xff 0 0", 15),
      "1 down 0 0 " + std::string(1 << 20, ' ') + "1 2 3",
  };
  for (const std::string& text : cases) {
    auto r = ParseReplay(text);
    ASSERT_FALSE(r);
    EXPECT_LT(r.Error().size(), 200u) << r.Error().substr(0, 300);
    for (char c : r.Error()) {
      ASSERT_TRUE(c >= 0x20 && c < 0x7f) << "unprintable byte in: " << r.Error();
    }
  }
  EXPECT_EQ(platform::Excerpt(std::string("ab\ncd", 5), 40), "'ab\\x0acd'");
  // The limit of 4 cuts the 50 characters, and the total is then given.
  EXPECT_EQ(platform::Excerpt(std::string(50, 'y'), 4), "'yyyy'... (50 bytes in all)");
}

TEST(EventLog, LinesAreCompactJsonWithShortestFloats) {
  std::vector<std::string> lines;
  app::EventLog log([&](const std::string& l) { lines.push_back(l); });
  platform::Engine engine, other;
  app::EventLog::Install(engine, &log);
  // The first step is frame 0, so four steps leave the engine at frame 3, and the later single
  // step gives 4.
  for (int i = 0; i < 4; ++i) engine.Step(1.0f / 60.0f);  // frame 3
  app::LogEvent(engine, "launch", [](app::EventLine& l) {
    l.Num("x", 0.1f).Num("dy", -1.0f).Int("moves_left", 2).Str("id", "a\"b\n");
  });
  app::LogEvent(other, "ignored");  // another engine has no log
  engine.Step(1.0f / 60.0f);
  app::LogEvent(engine, "scene");
  // With the log taken off, the next event adds nothing, so two lines remain.
  app::EventLog::Install(engine, nullptr);
  app::LogEvent(engine, "ignored");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            R"({"frame":3,"event":"launch","x":0.1,"dy":-1,"moves_left":2,"id":"a\"b\n"})");
  EXPECT_EQ(lines[1], R"({"frame":4,"event":"scene"})");
  EXPECT_EQ(app::ShortestFloat(-0.0f), "0");
  EXPECT_EQ(app::ShortestFloat(1e-7f), "1e-07");
}

TEST(EventLog, EveryLineIsValidUtf8JsonWhateverTheTextHolds) {
  // Each byte that is not part of valid UTF-8 becomes one replacement character: the two-byte cut
  // sequence gives two, the surrogate three.
  const struct {
    const char* name;
    std::string text;
    std::string shown;  // what the line holds between the quotes
  } cases[] = {
      {"two-byte character", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"four-byte character", "\xf0\x9f\x8e\xaf", "\xf0\x9f\x8e\xaf"},
      {"lone byte",
       "a\xff"
       "b",
       "a\\ufffdb"},
      {"cut sequence", "\xe2\x82", "\\ufffd\\ufffd"},
      {"overlong slash", "\xc0\xaf", "\\ufffd\\ufffd"},
      {"surrogate", "\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd"},
      {"escape and delete", "\x1b[31m\x7f", "\\u001b[31m\\u007f"},
  };
  for (const auto& c : cases) {
    app::EventLine line(0, "x");
    line.Str("reason", c.text);
    EXPECT_EQ(line.Text(), R"({"frame":0,"event":"x","reason":")" + c.shown + "\"}") << c.name;
    // With exceptions off, a parse failure comes back as a discarded value, which the next check
    // catches.
    auto parsed = nlohmann::json::parse(line.Text(), nullptr, /*allow_exceptions=*/false);
    ASSERT_FALSE(parsed.is_discarded()) << c.name;
    // By default dump throws on a string that is not valid UTF-8.
    EXPECT_NO_THROW((void)parsed.dump()) << c.name << ": the parsed line is valid UTF-8";
  }
}

}  // namespace Zendrix
