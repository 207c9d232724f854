/*
 * Turns font bytes into measured and drawable glyphs. FontLibrary::face picks a FontFace by UI
 * name, rebuilds it when the registered font object changes, and turns to a fallback file when the
 * name gives no usable face. The face keeps its figures in font units and scales them to the asked
 * size. GlyphAtlas takes coverage from the face, packs it into page textures and remembers the
 * result per face, code point and quarter-pixel size. Faces live in one static Library; the pages
 * belong to their atlas and are dropped together.
 */
#include "platform/desktop/FontText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/assets/Asset.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/ui/FontManager.h"
#include "platform/ui/GObject.h"
#include "platform/ui/UIPackage.h"

#ifndef GAME_FALLBACK_FONT_FILE
#define GAME_FALLBACK_FONT_FILE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace platform::desktop {

struct FontFace::Info {
  stbtt_fontinfo font;
};

// The lead byte gives the length and the first bits, each following byte six more: C3 A9 gives 3,
// then 3 << 6 | 0x29 = 0xE9. Needs i < s.size(). A bad or cut-off sequence moves i by one byte
// only, so a caller's loop still ends and can pick up at the next valid character.
uint32_t nextCodepoint(const std::string& s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    auto n = static_cast<unsigned char>(s[i + k]);
    if ((n & 0xc0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (n & 0x3f);
  }
  i += len;
  return cp;
}

std::shared_ptr<FontFace> FontFace::fromBytes(std::string bytes, const std::string& name) {
  std::shared_ptr<FontFace> f(new FontFace());
  f->name_ = name;
  // Moved into place before stb_truetype sees the data: the font info keeps this address for later
  // lookups, so bytes_ must not change afterwards.
  f->bytes_ = std::move(bytes);
  f->info_ = std::make_unique<Info>();
  const auto* data = reinterpret_cast<const unsigned char*>(f->bytes_.data());
  // A collection (.ttc) holds several faces: the first is ours.
  int offset = f->bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&f->info_->font, data, offset)) {
    log::errorf("desktop: font {} cannot be read", name);
    return nullptr;
  }
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&f->info_->font, &a, &d, &g);
  f->ascent_ = static_cast<float>(a);
  f->descent_ = static_cast<float>(d);
  f->lineGap_ = static_cast<float>(g);
  return f;
}

FontFace::~FontFace() = default;

// Maps the em square to the size: with 2048 units per em, size 16 gives 16 / 2048, and an advance
// of 1024 units becomes 8.
float FontFace::scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info_->font, size); }

// Looks up index and advance once per code point and keeps both unscaled, so one entry serves
// every size. A code point the font lacks gets index 0, its missing-glyph shape.
int FontFace::glyphIndex(uint32_t cp) const {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second.first;
  int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp));
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&info_->font, index, &adv, &lsb);
  glyphs_[cp] = {index, static_cast<float>(adv)};
  return index;
}

float FontFace::advance(uint32_t cp, float size) const {
  // Fills glyphs_[cp] first; otherwise operator[] would insert an empty entry that later lookups
  // take for a known glyph.
  glyphIndex(cp);
  return glyphs_[cp].second * scale(size);
}

// Adds up advances in font units and scales once at the end. Control characters add no width, just
// as Painter::textLine skips them; an empty text gives 0.
float FontFace::textWidth(const std::string& s, float size) const {
  float widest = 0, line = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = nextCodepoint(s, i);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
    } else if (cp >= 0x20) {
      glyphIndex(cp);
      line += glyphs_[cp].second;
    }
  }
  return std::max(widest, line) * scale(size);
}

float FontFace::lineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * scale(size); }
float FontFace::ascent(float size) const { return ascent_ * scale(size); }

bool FontFace::rasterise(uint32_t cp, float pixelSize, std::vector<uint8_t>& out, int& w, int& h, int& x0,
                         int& y0) const {
  int index = glyphIndex(cp);
  float s = scale(pixelSize);
  int x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_->font, index, s, s, &x0, &y0, &x1, &y1);
  w = x1 - x0;
  h = y1 - y0;
  if (w <= 0 || h <= 0) return false;
  out.assign(static_cast<size_t>(w) * h, 0);
  stbtt_MakeGlyphBitmap(&info_->font, out.data(), w, h, w, s, s, index);
  return true;
}

// ---- FontLibrary

namespace {
struct Library {
  std::string fallbackFile = GAME_FALLBACK_FONT_FILE;
  std::shared_ptr<FontFace> fallback;
  bool fallbackTried = false;
  struct Known {
    std::weak_ptr<Object> source;
    std::shared_ptr<FontFace> face;
  };
  std::map<std::string, Known> byName;
};
Library& lib() {
  static Library l;
  return l;
}
const int kResetHook = registerResetHook("desktop fonts", [] { FontLibrary::resetForTests(); });

std::shared_ptr<FontFace> fallbackFace() {
  auto& l = lib();
  if (!l.fallbackTried) {
    // Set before the read, so a missing or bad file is logged once and not opened again for each
    // text until setFallbackFile clears the flag.
    l.fallbackTried = true;
    std::ifstream in(l.fallbackFile, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in) log::errorf("desktop: fallback font {} cannot be read; texts without a font are not drawn", l.fallbackFile);
    else l.fallback = FontFace::fromBytes(bytes.str(), l.fallbackFile);
  }
  return l.fallback;
}
}  // namespace

std::shared_ptr<FontFace> FontLibrary::face(const std::string& requested) {
  (void)kResetHook;
  const std::string& name = requested.empty() ? ui::UIConfig::defaultFont : requested;
  if (name.empty()) return fallbackFace();
  auto source = ui::FontManager::getFont(name);
  auto* font = dynamic_cast<Font*>(source.get());
  if (!font) return fallbackFace();
  auto& known = lib().byName[name];
  // Differs when the name is new or now maps to another font object. The source is stored even if
  // the bytes cannot be read, so a bad font is tried and logged once, not on every call.
  if (known.source.lock() != source) {
    known.source = source;
    known.face = FontFace::fromBytes(font->bytes(), name);
  }
  return known.face ? known.face : fallbackFace();
}

void FontLibrary::setFallbackFile(std::string path) {
  lib().fallbackFile = std::move(path);
  lib().fallbackTried = false;
  lib().fallback.reset();
}

void FontLibrary::installMeasure() {
  ui::setTextMeasure({[](const std::string& text, float size) {
                        auto f = face();
                        return f ? f->textWidth(text, size) : ui::deterministicTextWidth(text, size);
                      },
                      [](float size) {
                        auto f = face();
                        return f ? f->lineHeight(size) : ui::deterministicLineHeight(size);
                      }});
}

void FontLibrary::resetForTests() {
  std::string file = GAME_FALLBACK_FONT_FILE;
  lib().byName.clear();
  // The fallback face stays read: it is the same file in every test.
  if (lib().fallbackFile != file) setFallbackFile(file);
}

// ---- GlyphAtlas

namespace {
constexpr int kPageSize = 1024;
constexpr int kMaxPages = 8;
}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}

GlyphAtlas::~GlyphAtlas() { clear(); }

void GlyphAtlas::clear() {
  for (auto& p : pages_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  pages_.clear();
  glyphs_.clear();
}

// Fills shelves from left to right and downwards, on the last page only, with one-pixel gaps that
// keep neighbours out of filtered edges. A 20 x 30 glyph on a new page lands at (1, 1) and leaves
// shelfX 21 and shelfHeight 31; the next starts at x 22. May call clear(), which ends page
// pointers and glyph references taken earlier.
bool GlyphAtlas::place(int w, int h, Page*& page, int& x, int& y) {
  // A glyph that passes fits an empty page, so the second attempt succeeds once a page could be
  // made.
  if (w + 2 > kPageSize || h + 2 > kPageSize) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!pages_.empty()) {
      Page& p = pages_.back();
      if (p.shelfX + w + 1 > kPageSize) {
        p.shelfX = 0;
        p.shelfY += p.shelfHeight + 1;
        p.shelfHeight = 0;
      }
      if (p.shelfY + h + 1 <= kPageSize) {
        x = p.shelfX + 1;
        y = p.shelfY + 1;
        p.shelfX += w + 1;
        p.shelfHeight = std::max(p.shelfHeight, h + 1);
        page = &p;
        return true;
      }
    }
    // Full: a new page, or start over when there are many (glyphs come back on use).
    if (static_cast<int>(pages_.size()) >= kMaxPages) clear();
    Page np;
    np.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!np.texture) return false;
    std::vector<uint8_t> blank(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    SDL_UpdateTexture(np.texture, nullptr, blank.data(), kPageSize * 4);
    SDL_SetTextureBlendMode(np.texture, SDL_BLENDMODE_BLEND);
    pages_.push_back(np);
  }
  return false;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(const FontFace& face, uint32_t cp, float pixelSize) {
  // Nearly equal sizes share an entry: 16.1 gives 64 and is rasterised at 16.0. The minimum of 1
  // keeps the size above zero.
  int quarter = std::max(1, static_cast<int>(std::lround(pixelSize * 4)));
  auto key = std::make_tuple(&face, cp, quarter);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  std::vector<uint8_t> coverage;
  int w = 0, h = 0, x0 = 0, y0 = 0;
  if (face.rasterise(cp, quarter / 4.0f, coverage, w, h, x0, y0)) {
    Page* page = nullptr;
    int x = 0, y = 0;
    size_t before = pages_.size();
    if (place(w, h, page, x, y)) {
      // A cleared atlas dropped every glyph; look ours up again afterwards.
      if (pages_.size() < before) glyphs_.clear();
      std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
      for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
      SDL_Rect r{x, y, w, h};
      SDL_UpdateTexture(page->texture, &r, rgba.data(), w * 4);
      g.page = page->texture;
      g.uv = {static_cast<float>(x) / kPageSize, static_cast<float>(y) / kPageSize, static_cast<float>(w) / kPageSize,
              static_cast<float>(h) / kPageSize};
      g.x0 = static_cast<float>(x0);
      g.y0 = static_cast<float>(y0);
      g.width = static_cast<float>(w);
      g.height = static_cast<float>(h);
    }
  }
  // Glyphs without pixels or without a place are stored too, with a null page. The reference holds
  // until the atlas is cleared, which a later call may do.
  return glyphs_[key] = g;
}

}  // namespace platform::desktop
