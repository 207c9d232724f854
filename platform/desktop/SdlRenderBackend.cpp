#include "platform/desktop/SdlRenderBackend.h"

#include "platform/core/Log.h"
#include "platform/ui/GRoot.h"

namespace platform::desktop {

void SdlRenderBackend::beginFrame(int screenWidth, int screenHeight, const render::RenderSettings& settings) {
  width_ = screenWidth;
  height_ = screenHeight;
  settings_ = settings;
  first_ = true;
  painter_.batch().resetCounters();
  // Pictures the game let go of free their textures now and then, not every frame.
  if (++frames_ % 120 == 0) painter_.textures().collect();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderBackend::drawCamera(const render::Camera& camera, const std::vector<const render::Renderer*>& renderers) {
  painter_.camera(camera, renderers, settings_, width_, height_, first_);
  first_ = false;
}

void SdlRenderBackend::endFrame() {
  painter_.uiTree(*ui::GRoot::inst());
  if (!gui_.empty()) drawGuiLabels();
  painter_.batch().flush();
  drawCalls_ = painter_.batch().drawCalls();
}

// In window pixels, over everything else, white on the screen as the GUI pass laid it out.
void SdlRenderBackend::drawGuiLabels() {
  auto face = FontLibrary::face();
  if (!face) return;
  const float size = render::ImmediateGui::kLabelFontSize;
  for (const auto& e : gui_) {
    if (e.kind != render::GuiElement::Kind::Label) continue;
    painter_.textLine(*face, e.text, size, {e.x, e.y + face->ascent(size)}, Affine{}, SDL_Color{255, 255, 255, 255});
  }
}

std::shared_ptr<Texture2D> SdlRenderBackend::captureScreen(int width, int height) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 0);
  if (w > 0 && h > 0 && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0)
    log::errorf("desktop: the screen cannot be read back: {}", SDL_GetError());
  // Opaque as the screen is.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  if (w != width || h != height) log::warningf("desktop: capture of {} x {} asked; the screen is {} x {}", width, height, w, h);
  return std::make_shared<Texture2D>("ScreenCapture", w, h, std::move(rgba));
}

}  // namespace platform::desktop
