// The services hub: the one long-lived object that hands the sound, share and ad services to
// every other part of the game.
//
// The first hub created stays for the whole run and survives every scene load (with the
// services on its object or below it); a hub that comes later, for instance with a scene that
// carries its own copy, destroys its own object at once. The registration is cleared only when
// the registered hub itself goes, at the end of the run.
#pragma once

#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"

namespace Zendrix {

class SoundManager;
class ShareManager;
class AdManager;

class ServicesManager : public platform::Component,
                        public platform::LongLivedInstance<ServicesManager> {
 public:
  /// The sound service; set by the scene.
  SoundManager* soundManager = nullptr;
  /// The share service; set by the scene.
  ShareManager* shareManager = nullptr;
  /// The ad service; set by the scene.
  AdManager* adManager = nullptr;

  /// The sound service (the scene must set it).
  SoundManager& GetSoundManager() const;
  /// The share service (the scene must set it).
  ShareManager& GetShareManager() const;
  /// The ad service (the scene must set it).
  AdManager& GetAdManager() const;

 protected:
  void OnCreated() override { ClaimOrDestroySelf(this); }
  void OnDestroyed() override { ReleaseInstance(this); }
};

}  // namespace Zendrix
