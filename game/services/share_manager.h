// The share service: screenshots of the game and sharing them.
//
// For now only the screenshot routine's shape is here: it waits for the end of the frame and
// counts that it ran. Reading back the frame, the share sheet and the links come with sharing.
#pragma once

#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace Zendrix {

class ShareManager : public platform::Component {
 public:
  /// Takes a screenshot once the current frame has been drawn; start it on this service.
  platform::Routine CRTakeScreenshot();

  /// How many screenshot routines have reached the end of their frame.
  int ScreenshotsTaken() const { return screenshotsTaken_; }

 private:
  int screenshotsTaken_ = 0;
};

}  // namespace Zendrix
