// Any bytes into the level reader: it must never crash, every refusal must say why, and
// whatever it accepts must survive writing and reading again unchanged (write, read, write
// gives the same text).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/level/level_data.h"
#include "game/level/level_json.h"
#include "game/level/utilities.h"

namespace Zendrix {

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "level_reader_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)Zendrix::Utilities::HexToColor(text.substr(0, 12));

  platform::Result<LevelData> first = ReadLevel(text);
  if (!first) {
    if (first.Error().empty()) Fail("a refusal without a message", std::string(text));
    return 0;
  }
  (void)CheckLevel(first.Value());

  platform::Result<std::string> written = WriteLevel(first.Value());
  if (!written) Fail("an accepted level cannot be written", written.Error());
  platform::Result<LevelData> second = ReadLevel(written.Value());
  if (!second) Fail("the written text does not read", second.Error() + "\n" + written.Value());
  if (!(second.Value() == first.Value())) Fail("the level changed on the way", written.Value());
  platform::Result<std::string> again = WriteLevel(second.Value());
  if (!again || again.Value() != written.Value()) {
    Fail("writing again gives another text", written.Value() + "\n" + again.Value());
  }
  return 0;
}

}  // namespace Zendrix
