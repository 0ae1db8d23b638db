// Any bytes into the replay reader: it must never crash or hang; a refusal names its line in a
// short printable message; whatever it accepts is written back by FormatReplayLine into a text
// that reads as the same events and writes as the same text again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/app/replay.h"

namespace Zendrix {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "replay_reader_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

std::string Written(const std::vector<app::ReplayEvent>& events) {
  std::string text;
  for (const app::ReplayEvent& e : events) text += app::FormatReplayLine(e) + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::Result<std::vector<app::ReplayEvent>> read = app::ParseReplay(text);
  if (!read) {
    const std::string& message = read.Error();
    if (message.rfind("line ", 0) != 0) Fail("a refusal that names no line", message);
    if (message.size() > 300) Fail("a refusal longer than a short excerpt", message);
    for (char c : message) {
      if (c < 0x20 || c >= 0x7f) Fail("an unprintable byte in a refusal", message);
    }
    return 0;
  }
  const std::vector<app::ReplayEvent>& events = read.Value();
  for (size_t i = 1; i < events.size(); ++i) {
    if (events[i].frame < events[i - 1].frame) Fail("frames go back", std::string(text));
  }
  const std::string written = Written(events);
  platform::Result<std::vector<app::ReplayEvent>> again = app::ParseReplay(written);
  if (!again) Fail("the written replay does not read", again.Error() + "\n" + written);
  if (!(again.Value() == events)) Fail("the events changed on the way", written);
  if (Written(again.Value()) != written) Fail("writing again gives another text", written);
  return 0;
}

}  // namespace Zendrix
