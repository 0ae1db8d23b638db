/*
 * Enters a drawable in its engine's list with the next join number, from 1 up, and later erases
 * it.
 */
#include "platform/render/drawable.h"

#include <algorithm>

namespace platform {

void Drawable::OnCreated() {
  RenderScene& scene = GetEngine().Service<RenderScene>();
  joinOrder_ = ++scene.joined_;
  scene.drawables_.push_back(this);
}

void Drawable::OnDestroyed() {
  std::erase(GetEngine().Service<RenderScene>().drawables_, this);
}

}  // namespace platform
