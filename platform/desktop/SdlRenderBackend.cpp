#include "platform/desktop/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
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

SdlRenderBackend::~SdlRenderBackend() {
  if (blurTarget_) SDL_DestroyTexture(blurTarget_);
}

void SdlRenderBackend::drawCamera(const render::Camera& camera, const std::vector<const render::Renderer*>& renderers) {
  const auto& fx = camera.imageEffect();
  const float factor = fx && fx->shader == render::Camera::kRadialBlurShader ? fx->getFloat("_Factor") : 0;
  SDL_Texture* target = factor > 0 ? blurTarget() : nullptr;
  if (!target) {
    painter_.camera(camera, renderers, settings_, width_, height_, first_);
    first_ = false;
    return;
  }
  // The camera's image into the target (clear where it draws nothing), then blurred onto the screen.
  painter_.batch().flush();
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  painter_.camera(camera, renderers, settings_, width_, height_, first_);
  painter_.batch().flush();
  SDL_SetRenderTarget(renderer_, nullptr);
  radialBlur(camera, factor);
  first_ = false;
}

SDL_Texture* SdlRenderBackend::blurTarget() {
  if (blurUnsupported_ || width_ <= 0 || height_ <= 0) return nullptr;
  if (blurTarget_ && blurW_ == width_ && blurH_ == height_) return blurTarget_;
  if (blurTarget_) SDL_DestroyTexture(blurTarget_);
  blurTarget_ = SDL_RenderTargetSupported(renderer_)
                    ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_)
                    : nullptr;
  if (!blurTarget_) {
    log::warningf("desktop: no render target for the screen blur ({}); the camera draws unblurred", SDL_GetError());
    blurUnsupported_ = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(blurTarget_, SDL_BLENDMODE_BLEND);
  blurW_ = width_;
  blurH_ = height_;
  return blurTarget_;
}

// A zoom blur: the image drawn again and again, each copy a little larger about the centre and
// weighted so that the result is their mean (each pixel averages the image along the ray from the
// centre through it, `factor` of the way in).
void SdlRenderBackend::radialBlur(const render::Camera& camera, float factor) {
  constexpr int kSamples = 12;
  factor = std::min(factor, 0.9f);
  const Rect& r = camera.rect();
  SDL_Rect vp{static_cast<int>(std::lround(r.x * width_)), static_cast<int>(std::lround(height_ - (r.y + r.height) * height_)),
              static_cast<int>(std::lround(r.width * width_)), static_cast<int>(std::lround(r.height * height_))};
  const auto& fx = camera.imageEffect();
  const float cx = vp.x + fx->getFloat("_StartX") * vp.w;
  const float cy = vp.y + (1 - fx->getFloat("_StartY")) * vp.h;
  SDL_RenderSetClipRect(renderer_, &vp);
  for (int i = 0; i < kSamples; ++i) {
    const float k = 1 / (1 - factor * static_cast<float>(i) / (kSamples - 1));
    SDL_FRect dst{cx - cx * k, cy - cy * k, width_ * k, height_ * k};
    SDL_SetTextureAlphaMod(blurTarget_, static_cast<Uint8>(std::lround(255.0 / (i + 1))));
    SDL_RenderCopyF(renderer_, blurTarget_, nullptr, &dst);
  }
  SDL_SetTextureAlphaMod(blurTarget_, 255);
  SDL_RenderSetClipRect(renderer_, nullptr);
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
