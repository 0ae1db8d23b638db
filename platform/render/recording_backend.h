// A drawing backend that draws nothing and keeps what it was asked to draw: for tests, and for
// tools that want to know what a frame holds without a display.
#pragma once

#include <vector>

#include "platform/input/pointer_state.h"
#include "platform/render/render_backend.h"

namespace platform {

class RecordingBackend final : public RenderBackend {
 public:
  struct Draw {
    const Texture* texture = nullptr;
    size_t firstVertex = 0;  ///< into Vertices()
    size_t vertexCount = 0;
    size_t indexCount = 0;
  };

  explicit RecordingBackend(Vec2 targetSize = {kScreenWidth, kScreenHeight},
                            float outputScale = 1.0f)
      : size_(targetSize), scale_(outputScale) {
    vertices_.reserve(4096);
    draws_.reserve(256);
  }

  /// Forgets what was drawn (a Clear does too).
  void Reset() {
    vertices_.clear();
    draws_.clear();
  }
  /// Every vertex drawn since the last clear, in order.
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<Draw>& Draws() const { return draws_; }
  int ClearCount() const { return clears_; }
  Rgba LastClearColor() const { return clearColor_; }
  void SetOutputScale(float scale) { scale_ = scale; }

  Vec2 TargetSize() const override { return offscreen_ ? offscreenSize_ : size_; }
  float OutputScale() const override { return offscreen_ ? 1.0f : scale_; }
  void Clear(Rgba color) override {
    ++clears_;
    clearColor_ = color;
    Reset();
  }
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                     std::span<const int> indices) override {
    draws_.push_back({texture, vertices_.size(), vertices.size(), indices.size()});
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  }
  Result<Image> ReadPixels(int channels) override {
    Image image;
    image.width = static_cast<int>(TargetSize().x);
    image.height = static_cast<int>(TargetSize().y);
    image.channels = channels;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * channels, 0);
    return image;
  }
  Result<void> BeginOffscreen(int width, int height) override {
    offscreen_ = true;
    offscreenSize_ = {static_cast<float>(width), static_cast<float>(height)};
    return {};
  }
  void EndOffscreen() override { offscreen_ = false; }

 private:
  Vec2 size_;
  float scale_;
  bool offscreen_ = false;
  Vec2 offscreenSize_;
  std::vector<Vertex> vertices_;
  std::vector<Draw> draws_;
  int clears_ = 0;
  Rgba clearColor_;
};

}  // namespace platform
