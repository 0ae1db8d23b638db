/*
 * Keeps the two watcher events together in one engine service, so each engine has its own pair and
 * both accessors reach the same stored object.
 */
#include "game/views/view_trace.h"

namespace Zendrix {

namespace {
struct ViewTraceEvents {
  platform::Event<float> reviveCount;
  platform::Event<bool> hint;
};
}  // namespace

platform::Event<float>& ViewTrace::ReviveCountWritten(platform::Engine& engine) {
  return engine.Service<ViewTraceEvents>().reviveCount;
}

platform::Event<bool>& ViewTrace::HintVisibilityChanged(platform::Engine& engine) {
  return engine.Service<ViewTraceEvents>().hint;
}

}  // namespace Zendrix
