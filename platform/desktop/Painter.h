// What the desktop window draws with (internal): the batch, the texture cache and the glyph atlas
// of one renderer, with the shapes every drawer needs: pictures with nine-slice and fills, plain
// rectangles and fans, and lines of text. World drawing (cameras and their renderers) and UI
// drawing (the GRoot tree) are the two users.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/desktop/Draw2D.h"
#include "platform/desktop/FontText.h"
#include "platform/ui/GBasic.h"

namespace platform::render {
class Camera;
class Renderer;
struct RenderSettings;
}  // namespace platform::render
namespace platform::ui {
class GRoot;
}

namespace platform::desktop {

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer) : renderer_(renderer), batch_(renderer), textures_(renderer), glyphs_(renderer) {}
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  Batch& batch() { return batch_; }
  TextureCache& textures() { return textures_; }
  GlyphAtlas& glyphs() { return glyphs_; }

  // The rectangle `src` of a picture (pixels from its top left) onto the local rectangle `dst`
  // (y down) placed by `place`. `slice` (in the picture's pixels) keeps corners at their size
  // scaled by `sliceScale`; flips mirror the picture.
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // the texture's size
    Rect src;
    Rect slice;  // zero size: no nine-slice
    float sliceScale = 1;
    bool flipX = false, flipY = false;
  };
  void picture(const Picture& pic, const Rect& dst, const Affine& place, SDL_Color color);
  // A picture filled in part (UI image fill methods); amount 0..1.
  void filledPicture(const Picture& pic, const Rect& dst, const Affine& place, SDL_Color color, ui::FillMethod method,
                     float amount);
  void rect(const Rect& dst, const Affine& place, SDL_Color color);
  // An outline `width` thick inside dst.
  void frame(const Rect& dst, float width, const Affine& place, SDL_Color color);
  void ellipse(const Rect& dst, const Affine& place, SDL_Color color);

  // One line of text from the pen at (x, baseline) in local units; `size` is the font size in
  // local units. `colorAt` (optional) gives the colour of the character at a byte offset.
  void textLine(const FontFace& face, const std::string& line, float size, Vector2 pen, const Affine& place,
                SDL_Color color, const std::function<SDL_Color(size_t)>& colorAt = {});

  // The whole UI tree over the world.
  void uiTree(ui::GRoot& root);
  // The screen-sized layer a faded component draws into (null where the renderer has no render
  // targets), and that layer drawn onto the screen at `alpha`.
  SDL_Texture* fadeLayer();
  void drawFadeLayer(float alpha);
  // A camera's renderers (back to front) over its viewport; `first` clears the viewport.
  void camera(const render::Camera& camera, const std::vector<const render::Renderer*>& renderers,
              const render::RenderSettings& settings, int screenWidth, int screenHeight, bool first);

 private:
  SDL_Renderer* renderer_;
  Batch batch_;
  TextureCache textures_;
  GlyphAtlas glyphs_;
  SDL_Texture* fadeLayer_ = nullptr;
  int fadeW_ = 0, fadeH_ = 0;
  bool fadeUnsupported_ = false;
  bool fadePremultiplied_ = false;
};

}  // namespace platform::desktop
