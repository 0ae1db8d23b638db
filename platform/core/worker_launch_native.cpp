/*
 * Selects threaded std::async, whose last future waits for the work when destroyed.
 */
#include "platform/core/worker_launch.h"

namespace platform {

std::launch WorkerLaunch() {
  return std::launch::async;
}

}  // namespace platform
