// How work meant to run beside the frames is launched: on its own thread on the desktop; in the
// browser, which runs the page without threads, deferred until its result is first asked for.
//
//   auto done = std::async(platform::WorkerLaunch(), Convert, clip).share();
#pragma once

#include <future>

namespace platform {

/// std::launch::async where threads run, std::launch::deferred where they do not.
std::launch WorkerLaunch();

}  // namespace platform
