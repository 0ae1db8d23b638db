/*
 * Hands out the hub's services as references. The asserts vanish when NDEBUG is defined, so the
 * scene has to set each pointer before its getter is first called.
 */
#include "game/services/services_manager.h"

#include <cassert>

namespace Zendrix {

SoundManager& ServicesManager::GetSoundManager() const {
  assert(soundManager && "ServicesManager::soundManager is not set: is the hub's scene complete?");
  return *soundManager;
}

ShareManager& ServicesManager::GetShareManager() const {
  assert(shareManager && "ServicesManager::shareManager is not set: is the hub's scene complete?");
  return *shareManager;
}

AdManager& ServicesManager::GetAdManager() const {
  assert(adManager && "ServicesManager::adManager is not set: is the hub's scene complete?");
  return *adManager;
}

}  // namespace Zendrix
