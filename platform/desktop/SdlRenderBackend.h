// The drawing backend of the desktop window (internal): each frame clears to black, draws every
// camera's renderers, then the UI tree, then the
// immediate-mode GUI labels in the default font; capture reads the drawn pixels back.
#pragma once

#include <memory>

#include <SDL.h>

#include "platform/desktop/Painter.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderWorld.h"

namespace platform::desktop {

class SdlRenderBackend : public render::RenderBackend {
 public:
  explicit SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer), painter_(renderer) {}
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  void beginFrame(int screenWidth, int screenHeight, const render::RenderSettings& settings) override;
  void drawCamera(const render::Camera& camera, const std::vector<const render::Renderer*>& renderers) override;
  void drawGui(const std::vector<render::GuiElement>& elements) override { gui_ = elements; }
  void endFrame() override;
  std::shared_ptr<Texture2D> captureScreen(int width, int height) override;

  int drawCallsLastFrame() const { return drawCalls_; }

 private:
  void drawGuiLabels();
  // The screen-sized texture a blurred camera draws into first; null where the renderer has no
  // render targets.
  SDL_Texture* blurTarget();
  void radialBlur(const render::Camera& camera, float factor);

  SDL_Renderer* renderer_;
  Painter painter_;
  render::RenderSettings settings_;
  std::vector<render::GuiElement> gui_;
  int width_ = 0, height_ = 0;
  bool first_ = true;
  int frames_ = 0;
  int drawCalls_ = 0;
  SDL_Texture* blurTarget_ = nullptr;
  int blurW_ = 0, blurH_ = 0;
  bool blurUnsupported_ = false;
};

}  // namespace platform::desktop
