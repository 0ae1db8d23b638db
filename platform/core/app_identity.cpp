#include "platform/core/app_identity.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Both start out constant, so the identity can be set before any other global is made (a test
// binary sets the game's in a global of its own). Written once, under the flag, then only
// read; never freed, since a note may come at any moment up to the very end.
std::once_flag g_fixed;
const AppIdentity* g_identity = nullptr;

}  // namespace

Result<void> SetAppIdentity(AppIdentity identity) {
  bool set = false;
  std::call_once(g_fixed, [&] {
    g_identity = new AppIdentity(std::move(identity));
    set = true;
  });
  if (!set) return Failure{"the program's identity cannot change once it is in use"};
  return {};
}

const AppIdentity& RunningApp() {
  std::call_once(g_fixed, [] { g_identity = new AppIdentity(); });
  return *g_identity;
}

void PrintNote(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  // One write for the whole line, so lines of two threads do not mix.
  const std::string& name = RunningApp().name;
  if (name.empty()) {
    std::fprintf(stderr, "%s\n", text.data());
  } else {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), text.data());
  }
}

}  // namespace platform
