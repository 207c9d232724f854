// What draws the frame. The RenderWorld hands the backend, once per Draw phase, every camera
// with the renderers it sees in drawing order; the backend draws them (the desktop window) or
// records them (NullRenderBackend, the headless default, which tests read). Screen captures come
// from the backend too: headless they are blank pictures of the screen size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/ImmediateGui.h"

namespace platform::render {

class Camera;
class Renderer;
struct RenderSettings;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // One frame: beginFrame, then drawCamera per camera (lowest depth first), then endFrame.
  virtual void beginFrame(int screenWidth, int screenHeight, const RenderSettings& settings) = 0;
  // `renderers` are in drawing order (back to front); valid only during the call.
  virtual void drawCamera(const Camera& camera, const std::vector<const Renderer*>& renderers) = 0;
  // False while the backend neither draws nor lists the renderers: then it gets countCamera
  // instead of drawCamera, and the world skips listing and sorting them.
  virtual bool wantsRenderers() const { return true; }
  // A camera that sees `renderers` renderers (its list not made).
  virtual void countCamera(const Camera& camera, int renderers) { (void)camera, (void)renderers; }
  // The frame's immediate-mode GUI pass (ImmediateGui), after the cameras and before endFrame;
  // `elements` are valid only during the call. The default draws nothing.
  virtual void drawGui(const std::vector<GuiElement>& elements) { (void)elements; }
  virtual void endFrame() = 0;
  // The screen as last drawn.
  virtual std::shared_ptr<Texture2D> captureScreen(int width, int height) = 0;

  // The backend in use (the null backend until the runner installs another); never null.
  static RenderBackend& current();
  // Null restores the null backend.
  static void install(std::shared_ptr<RenderBackend> backend);
};

// Records what it was asked to draw. Counting is always on; the detailed list of the last frame
// (object names and kinds) only while recording is on, so headless runs stay cheap.
class NullRenderBackend : public RenderBackend {
 public:
  struct Call {
    std::string camera;  // the camera's object
    std::string object;  // the renderer's object
    int kind = 0;        // RendererKind
    int sortingOrder = 0;
  };
  // A camera's image effect as the draw would apply it (Camera::imageEffect).
  struct ImageEffect {
    std::string camera;
    std::string shader;
    float factor = 0;
    float centerX = 0, centerY = 0;
  };

  void beginFrame(int screenWidth, int screenHeight, const RenderSettings& settings) override;
  void drawCamera(const Camera& camera, const std::vector<const Renderer*>& renderers) override;
  bool wantsRenderers() const override { return recording_; }
  void countCamera(const Camera& camera, int renderers) override;
  void drawGui(const std::vector<GuiElement>& elements) override { gui_ = elements; }
  void endFrame() override {}
  std::shared_ptr<Texture2D> captureScreen(int width, int height) override;

  // The last frame's GUI pass (always kept: a pass is a handful of elements).
  const std::vector<GuiElement>& lastGuiPass() const { return gui_; }

  void setRecording(bool on) { recording_ = on; }
  // The last frame's calls, in drawing order (recording only).
  const std::vector<Call>& lastFrame() const { return calls_; }
  // The last frame's image effects, camera by camera (always kept: a camera rarely has one).
  const std::vector<ImageEffect>& lastImageEffects() const { return effects_; }
  int framesDrawn() const { return frames_; }
  int camerasLastFrame() const { return cameras_; }
  int renderersLastFrame() const { return renderers_; }
  int captures() const { return captures_; }

  // The null backend installed by default (also while another one is installed).
  static NullRenderBackend& defaultBackend();

 private:
  bool recording_ = false;
  std::vector<Call> calls_;
  std::vector<ImageEffect> effects_;
  std::vector<GuiElement> gui_;
  int frames_ = 0, cameras_ = 0, renderers_ = 0, captures_ = 0;
};

// Screen captures for the end of a frame (after the Draw phase, e.g. from Frame::atEndOfFrame).
class ScreenCapture {
 public:
  // A new picture of the screen's size as the backend drew it (headless: blank).
  static std::shared_ptr<Texture2D> captureScreenshotAsTexture();
};

}  // namespace platform::render
