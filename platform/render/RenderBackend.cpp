/*
 * Keeps one process-wide slot for the installed backend and falls back to the null backend while
 * the slot is empty. Callers look the backend up through current() on each use, so an install
 * takes effect from the next lookup. The null backend draws nothing: it counts cameras and
 * renderers per frame, and lists single draws only while recording.
 */
#include "platform/render/RenderBackend.h"

#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"

namespace platform::render {

namespace {
std::shared_ptr<RenderBackend>& installed() {
  static std::shared_ptr<RenderBackend> b;
  return b;
}
}  // namespace

RenderBackend& RenderBackend::current() {
  auto& b = installed();
  return b ? *b : NullRenderBackend::defaultBackend();
}

void RenderBackend::install(std::shared_ptr<RenderBackend> backend) { installed() = std::move(backend); }

NullRenderBackend& NullRenderBackend::defaultBackend() {
  static NullRenderBackend b;
  return b;
}

namespace {
const int kResetHook = registerResetHook("render backend", [] {
  installed().reset();
  // Assigning a fresh object, not making another, keeps references from defaultBackend() valid
  // while counters, lists and the recording flag return to their defaults.
  NullRenderBackend::defaultBackend() = NullRenderBackend{};
});
}  // namespace

void NullRenderBackend::beginFrame(int, int, const RenderSettings&) {
  ++frames_;
  // These counts belong to one frame, while frames_ and captures_ run on until a reset.
  cameras_ = renderers_ = 0;
  calls_.clear();
  effects_.clear();
}

void NullRenderBackend::countCamera(const Camera& camera, int renderers) {
  ++cameras_;
  renderers_ += renderers;
  if (const auto& fx = camera.imageEffect())
    effects_.push_back({camera.gameObject() ? camera.gameObject()->name() : "", fx->shader, fx->getFloat("_Factor"),
                        fx->getFloat("_StartX"), fx->getFloat("_StartY")});
}

void NullRenderBackend::drawCamera(const Camera& camera, const std::vector<const Renderer*>& renderers) {
  // Counting goes through the same method the world calls directly when not recording, so the
  // totals agree in both modes.
  countCamera(camera, static_cast<int>(renderers.size()));
  if (!recording_) return;
  std::string cam = camera.gameObject() ? camera.gameObject()->name() : "";
  for (const Renderer* r : renderers)
    calls_.push_back({cam, r->gameObject() ? r->gameObject()->name() : "", static_cast<int>(r->kind()), r->sortingOrder()});
}

std::shared_ptr<Texture2D> NullRenderBackend::captureScreen(int width, int height) {
  ++captures_;
  return std::make_shared<Texture2D>("ScreenCapture", width, height);
}

std::shared_ptr<Texture2D> ScreenCapture::captureScreenshotAsTexture() {
  return RenderBackend::current().captureScreen(Screen::width(), Screen::height());
}

}  // namespace platform::render
