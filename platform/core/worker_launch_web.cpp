// The page has no threads: std::async with launch::async would never start its work.
#include "platform/core/worker_launch.h"

namespace platform {

std::launch WorkerLaunch() {
  return std::launch::deferred;
}

}  // namespace platform
