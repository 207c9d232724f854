// Text of the desktop window: fonts read with stb_truetype (the shipped .ttc named .ttf works),
// their measure for the UI's layout, and glyphs rasterised once into atlas pages that the draw
// batches. A font is asked for by the UI's name; the game's registered fonts come first, and
// without one a fallback file is read, so texts show from the first frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/core/Math.h"

namespace platform::desktop {

// One font face at every size. Sizes are the UI's font sizes: the em square in units.
class FontFace {
 public:
  // Null (logged) when the bytes are not a font.
  static std::shared_ptr<FontFace> fromBytes(std::string bytes, const std::string& name);
  ~FontFace();

  // Width of the widest line ('\n' breaks lines), in the same units as the size.
  float textWidth(const std::string& utf8, float size) const;
  float lineHeight(float size) const;
  float ascent(float size) const;
  float advance(uint32_t codepoint, float size) const;
  const std::string& name() const { return name_; }

  // Rasterised glyph: coverage into `out` (width x height), placed at (x0, y0) from the pen on the
  // baseline, y down. False for an empty glyph (a space).
  bool rasterise(uint32_t codepoint, float pixelSize, std::vector<uint8_t>& out, int& width, int& height, int& x0,
                 int& y0) const;

 private:
  FontFace() = default;
  float scale(float size) const;
  int glyphIndex(uint32_t codepoint) const;
  std::string name_;
  std::string bytes_;
  struct Info;
  std::unique_ptr<Info> info_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // font units
  mutable std::unordered_map<uint32_t, std::pair<int, float>> glyphs_;  // codepoint -> (index, advance in units)
};

// Decodes one code point from utf8 at i (advancing it); invalid bytes read as U+FFFD.
uint32_t nextCodepoint(const std::string& utf8, size_t& i);

// Fonts by UI name: the game's registered ones (FontManager) and the fallback file.
class FontLibrary {
 public:
  // The face for a text field's font name ("" : the UI's default font); never null while the
  // fallback file reads; null when no font at all can be had (texts are then not drawn).
  static std::shared_ptr<FontFace> face(const std::string& name = {});
  // The fallback file (default: the build's font file).
  static void setFallbackFile(std::string path);
  // Installs the default face's measure as the UI's text measure (platform/ui/GObject.h).
  static void installMeasure();
  static void resetForTests();
};

// Glyphs in atlas pages (white with coverage as alpha), rasterised on first use.
class GlyphAtlas {
 public:
  struct Glyph {
    SDL_Texture* page = nullptr;  // null: nothing to draw (a space)
    Rect uv;                      // in the page, 0..1
    float x0 = 0, y0 = 0, width = 0, height = 0;  // pixels from the pen on the baseline, y down
  };

  explicit GlyphAtlas(SDL_Renderer* renderer);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph at a pixel size (kept to quarter pixels).
  const Glyph& glyph(const FontFace& face, uint32_t codepoint, float pixelSize);
  int pageCount() const { return static_cast<int>(pages_.size()); }

 private:
  struct Page {
    SDL_Texture* texture = nullptr;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };
  bool place(int width, int height, Page*& page, int& x, int& y);
  void clear();
  SDL_Renderer* renderer_;
  std::vector<Page> pages_;
  std::map<std::tuple<const FontFace*, uint32_t, int>, Glyph> glyphs_;
};

}  // namespace platform::desktop
