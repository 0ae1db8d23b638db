// A modal layer: a root rect of the interface drawn above every other, on which sheets, ads
// and pause views open. It is open while any of its children is active; while it is open it
// takes every press (see Ui), so neither a button below it nor the game under the interface
// sees one.
//
//   SceneObject& modal = root.CreateChild("ModalLayer");
//   modal.AddComponent<UiRect>(UiRect::Settings{.anchorMin = {0, 0}, .anchorMax = {1, 1},
//                                               .size = {0, 0}});
//   modal.AddComponent<UiModalLayer>();
//   SceneObject& sheet = modal.CreateChild("ShareSheet");  // SetActive(true) opens it
#pragma once

#include "platform/core/scene_object.h"

namespace platform {

class UiModalLayer : public Component {
 public:
  /// True while the layer is active and something on it (a child) is active.
  bool IsOpen() const;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace platform
