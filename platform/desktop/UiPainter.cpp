// The UI tree in child order over the world: each object's placement (position, pivot, scale,
// rotation) and alpha compose down the tree from the root's content scale, a faded component
// drawing as one picture (through a screen-sized layer); a grayed object and
// everything in it draws as a grey copy; a component that clips draws its children only inside
// its rectangle.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/desktop/Painter.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"

namespace platform::desktop {

namespace {

using namespace platform::ui;

// What a node hands down to everything under it. It travels by value, so a change made for one
// object never reaches its siblings.
struct Look {
  float alpha = 1;
  bool grayed = false;
};

// Grey is a weighted sum of the channels, so pure red (1, 0, 0) becomes 0.299 in all three. Alpha
// stays out of that sum and is only multiplied by the inherited fade.
SDL_Color tint(Color c, const Look& look) {
  if (look.grayed) {
    float l = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
    c = {l, l, l, c.a};
  }
  c.a *= look.alpha;
  return toSdl(c);
}

// Read the product from right to left: the pivot moves to the origin, scale and rotation act
// around it, then it lands on the anchor. With width 100, pivotX 0.5 and x 20, the anchor is 70
// and the left edge sits at 20; at scale 2 that edge moves to -30. With pivotAsAnchor the anchor
// is 20 itself.
Affine placementOf(const GObject& o) {
  Vector2 pivot{o.pivotX() * o.width(), o.pivotY() * o.height()};
  Vector2 anchor = o.pivotAsAnchor() ? o.xy() : o.xy() + pivot;
  Affine m = Affine::translate(anchor.x, anchor.y);
  if (o.rotation() != 0) m = m * Affine::rotate(o.rotation());
  if (o.scaleX() != 1 || o.scaleY() != 1) m = m * Affine::scale(o.scaleX(), o.scaleY());
  return m * Affine::translate(-pivot.x, -pivot.y);
}

// Null for a missing item and for an asset that is not a texture; the image and movie clip drawers
// then draw nothing.
const Texture2D* pictureOf(const PackageItem* item) {
  return item ? dynamic_cast<const Texture2D*>(item->asset.get()) : nullptr;
}

// Text with [color=#rrggbb] runs: the colour of each byte of the shown text (markup removed the
// way GRichTextField::displayText removes it).
std::vector<Color> richColours(const std::string& raw, Color base) {
  std::vector<Color> out;
  // The base colour at the bottom is never popped, so back() stays valid even with surplus closing
  // tags.
  std::vector<Color> stack{base};
  for (size_t i = 0; i < raw.size();) {
    if (raw[i] == '[') {
      size_t j = i + 1;
      bool closing = j < raw.size() && raw[j] == '/';
      if (closing) ++j;
      size_t nameStart = j;
      while (j < raw.size() && std::isalpha(static_cast<unsigned char>(raw[j]))) ++j;
      if (j > nameStart) {
        size_t close = raw.find(']', j);
        // Finding a ']' at or after j also proves that raw[j] is readable. A bracket that fails
        // this test is ordinary text and falls through to be shown.
        if (close != std::string::npos && (raw[j] == ']' || raw[j] == '=')) {
          std::string name = raw.substr(nameStart, j - nameStart);
          if (name == "color") {
            if (closing) {
              if (stack.size() > 1) stack.pop_back();
            } else {
              std::string v = raw.substr(j + 1, close - j - 1);
              Color c = stack.back();
              // A value that is not # and six hex digits pushes the current colour again, so its
              // closing tag still has an entry of its own to pop.
              if (v.size() == 7 && v[0] == '#' && v.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                unsigned long n = std::stoul(v.substr(1), nullptr, 16);
                // #ff8000 gives 1, 0.502 and 0. Alpha comes from the base colour, as the tag
                // carries none.
                c = {((n >> 16) & 0xff) / 255.0f, ((n >> 8) & 0xff) / 255.0f, (n & 0xff) / 255.0f, base.a};
              }
              stack.push_back(c);
            }
          }
          i = close + 1;
          continue;
        }
      }
    }
    // One entry per byte, not per character, so the index matches byte offsets in the shown text.
    out.push_back(stack.back());
    ++i;
  }
  return out;
}

// Walks the tree by mutual recursion: children() sets the clip and calls object(), which places
// one node and goes back to children() for a component. The clip and layer flags are shared by the
// whole walk, so whoever changes them must put them back.
class UiDrawer {
 public:
  explicit UiDrawer(Painter& p) : p_(p) {}

  void object(GObject& o, const Affine& parent, Look look) {
    if (!o.internalVisible()) return;
    look.alpha *= o.alpha();
    look.grayed = look.grayed || o.grayed();
    // Alpha multiplies down the tree, so a node this faint is skipped together with everything in
    // it.
    if (look.alpha <= 0.002f) return;
    Affine m = parent * placementOf(o);
    // The first matching cast wins, so a class derived from another one listed here must be tested
    // before its base.
    if (auto* img = dynamic_cast<GImage*>(&o)) return image(*img, m, look);
    if (auto* clip = dynamic_cast<GMovieClip*>(&o)) return movieClip(*clip, m, look);
    if (auto* g = dynamic_cast<GGraph*>(&o)) return graph(*g, m, look);
    if (auto* t = dynamic_cast<GTextField*>(&o)) return text(*t, m, look);
    if (auto* l = dynamic_cast<GLoader*>(&o)) return loader(*l, m, look);
    if (auto* c = dynamic_cast<GComponent*>(&o)) {
      // The test uses the component's own alpha, not the inherited one: an opaque component in a
      // faded parent needs no layer of its own. Within a layer, a further fade is just multiplied
      // into the children.
      if (o.alpha() < kOpaque && !inLayer_) return fadedComponent(*c, m, look);
      children(*c, m, look);
    }
  }

  // A faded component (a screen fading in) draws as one picture: its children at their own
  // strength into a layer, then the layer at the component's alpha, so that its parts do not show
  // through one another and what lies behind shows only as much as the fade lets it.
  void fadedComponent(GComponent& c, const Affine& m, const Look& look) {
    SDL_Texture* layer = p_.fadeLayer();
    if (!layer) return children(c, m, look);
    SDL_Renderer* r = p_.renderer();
    // Quads still waiting belong to the current target and must be drawn before the switch, or
    // they would land in the layer.
    p_.batch().flush();
    SDL_Texture* screen = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, layer);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    // The layer is reused, so what an earlier faded component left in it has to go. SDL clears the
    // whole target whatever the clip.
    SDL_RenderClear(r);
    // SDL does not carry the clip over to a new target, so it is set after each switch. The layer
    // has the size of the output, so the same pixel rectangle fits both.
    p_.batch().setClip(clipOn_ ? &clip_ : nullptr);
    inLayer_ = true;
    // Alpha restarts at 1 because the inherited fade is applied once, when the layer is drawn;
    // passing it here too would fade the parts twice. Grey must go down, since it is applied to
    // each part.
    children(c, m, Look{1, look.grayed});
    inLayer_ = false;
    p_.batch().flush();
    SDL_SetRenderTarget(r, screen);
    p_.batch().setClip(clipOn_ ? &clip_ : nullptr);
    p_.drawFadeLayer(look.alpha);
  }

  void children(GComponent& c, const Affine& m, const Look& look) {
    bool clips = c.clipsChildren();
    SDL_Rect saved = clip_;
    bool savedOn = clipOn_;
    if (clips) {
      Vector2 a = m.apply({0, 0}), b = m.apply({c.width(), 0}), d = m.apply({0, c.height()}),
              e = m.apply({c.width(), c.height()});
      float x0 = std::min({a.x, b.x, d.x, e.x}), x1 = std::max({a.x, b.x, d.x, e.x});
      float y0 = std::min({a.y, b.y, d.y, e.y}), y1 = std::max({a.y, b.y, d.y, e.y});
      // Clipping uses the upright box around the four transformed corners, so a rotated component
      // clips to its bounds. Edges are rounded, not the size: 10.4 to 20.6 becomes 10 to 21, and
      // two areas sharing an edge meet without a gap.
      SDL_Rect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                 static_cast<int>(std::lround(x1) - std::lround(x0)), static_cast<int>(std::lround(y1) - std::lround(y0))};
      // A nested clip can only narrow the one around it. No overlap gives an empty rectangle,
      // which ends the call below.
      if (clipOn_) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&r, &clip_, &both)) both = {r.x, r.y, 0, 0};
        r = both;
      }
      // Leaving here is fine without restoring anything, as neither clip_ nor the batch has been
      // changed yet.
      if (r.w <= 0 || r.h <= 0) return;
      clip_ = r;
      clipOn_ = true;
      p_.batch().setClip(&clip_);
    }
    for (const auto& child : c.children())
      if (child && !child->isDisposed()) object(*child, m, look);
    if (clips) {
      clip_ = saved;
      clipOn_ = savedOn;
      p_.batch().setClip(clipOn_ ? &clip_ : nullptr);
    }
  }

 private:
  // Starts with the whole texture, unsliced and unflipped; callers then narrow src or set slice
  // and flips. A grey look needs the grey copy as well as tint(), because a tint only multiplies
  // the picture's colours.
  Painter::Picture pictureFor(const Texture2D& tex, bool grey) {
    Painter::Picture pic;
    pic.texture = p_.textures().get(tex, grey);
    pic.width = tex.width();
    pic.height = tex.height();
    pic.src = {0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())};
    return pic;
  }

  void image(GImage& img, const Affine& m, const Look& look) {
    const PackageItem* item = img.packageItem();
    const Texture2D* tex = pictureOf(item);
    Rect dst{0, 0, img.width(), img.height()};
    if (!tex) return;
    Painter::Picture pic = pictureFor(*tex, look.grayed);
    // A texture was found, so item cannot be null here.
    pic.slice = item->nineSlice;
    pic.flipX = img.flipX;
    pic.flipY = img.flipY;
    p_.filledPicture(pic, dst, m, tint(img.color(), look), img.fillMethod(), img.fillAmount());
  }

  void movieClip(GMovieClip& clip, const Affine& m, const Look& look) {
    const Texture2D* tex = pictureOf(clip.packageItem());
    if (!tex) return;
    Painter::Picture pic = pictureFor(*tex, look.grayed);
    // Frames are equal cells of the picture, left to right.
    float cell = static_cast<float>(tex->width()) / std::max(1, clip.frameCount());
    // A picture 256 wide with 4 frames has cells of 64, so frame 2 starts at 128.
    pic.src = {cell * clip.frame(), 0, cell, static_cast<float>(tex->height())};
    p_.picture(pic, {0, 0, clip.width(), clip.height()}, m, tint(clip.color, look));
  }

  void graph(GGraph& g, const Affine& m, const Look& look) {
    Rect box{0, 0, g.width(), g.height()};
    if (g.shape() == ShapeType::Rect) {
      p_.rect(box, m, tint(g.color(), look));
      p_.frame(box, g.lineSize(), m, tint(g.lineColor(), look));
    } else if (g.shape() == ShapeType::Ellipse) {
      p_.ellipse(box, m, tint(g.color(), look));
    }
  }

  void loader(GLoader& l, const Affine& m, const Look& look) {
    GObject* content = l.content();
    const Texture2D* tex = dynamic_cast<const Texture2D*>(l.texture().get());
    auto* img = dynamic_cast<GImage*>(content);
    // The loader's own texture wins over the picture of its content.
    if (img && !tex) tex = pictureOf(img->packageItem());
    float cw = tex ? static_cast<float>(tex->width()) : content ? content->width() : 0;
    float ch = tex ? static_cast<float>(tex->height()) : content ? content->height() : 0;
    // An image content sets the size to fit, even when the pixels come from the loader's texture.
    if (img) {
      cw = img->width();
      ch = img->height();
    }
    // Also keeps the divisions below from dividing by zero.
    if (cw <= 0 || ch <= 0) return;
    float sx = 1, sy = 1, w = l.width(), h = l.height();
    // For content of 200 x 100 in a loader of 100 x 100, Scale picks 0.5 and shows 100 x 50, while
    // ScaleNoBorder picks 1 and reaches past the sides.
    switch (l.fill) {
      case LoaderFill::None: break;
      case LoaderFill::Scale: sx = sy = std::min(w / cw, h / ch); break;
      case LoaderFill::ScaleMatchHeight: sx = sy = h / ch; break;
      case LoaderFill::ScaleMatchWidth: sx = sy = w / cw; break;
      case LoaderFill::ScaleFree: sx = w / cw; sy = h / ch; break;
      case LoaderFill::ScaleNoBorder: sx = sy = std::max(w / cw, h / ch); break;
    }
    float dw = cw * sx, dh = ch * sy;
    // Center applies to both axes; the other alignments keep the content at the top. Oversized
    // centred content gets a negative offset: 200 in 100 starts at -50.
    float x = l.align == AlignType::Center ? (w - dw) / 2 : l.align == AlignType::Right ? w - dw : 0;
    float y = l.align == AlignType::Center ? (h - dh) / 2 : 0;
    if (tex) {
      Painter::Picture pic = pictureFor(*tex, look.grayed);
      if (img) {
        pic.slice = img->packageItem()->nineSlice;
        Color c = img->color();
        c = {c.r * l.color.r, c.g * l.color.g, c.b * l.color.b, c.a * l.color.a};
        p_.filledPicture(pic, {x, y, dw, dh}, m, tint(c, look), img->fillMethod(), img->fillAmount());
      } else {
        p_.picture(pic, {x, y, dw, dh}, m, tint(l.color, look));
      }
      return;
    }
    // Reached only without a picture. Going through object() keeps the content's own placement,
    // alpha and grey in force.
    if (content) {
      // The content as if it were a child of the loader, fitted.
      object(*content, m * Affine::translate(x, y) * Affine::scale(sx, sy), look);
    }
  }

  void text(GTextField& t, const Affine& m, const Look& look) {
    auto face = FontLibrary::face(t.font());
    if (!face) return;
    Color colour = t.color();
    std::vector<std::string> lines;
    std::vector<Color> colours;
    std::string shown;
    auto* input = dynamic_cast<GTextInput*>(&t);
    if (input && t.text().empty() && !input->promptText.empty()) {
      // The prompt shows in a softer tone until something is typed.
      lines = wrapTextLines(input->promptText, t.fontSize(), t.wraps() ? t.width() : 0);
      colour.a *= 0.5f;
    } else if (input && input->password) {
      std::string stars;
      for (size_t i = 0; i < t.text().size();) {
        // Moves i past one whole character, so a multi-byte character gives a single star.
        nextCodepoint(t.text(), i);
        stars += '*';
      }
      lines = {stars};
    } else {
      lines = t.displayLines();
      // Colours stay empty for all other text, which the loop below takes as one colour
      // throughout.
      if (auto* rich = dynamic_cast<GRichTextField*>(&t); rich && rich->ubbEnabled) {
        shown = t.displayText();
        colours = richColours(t.text(), colour);
      }
    }
    float size = t.fontSize();
    if (t.autoSize() == AutoSizeType::Shrink) {
      float widest = 0;
      for (const auto& line : lines) widest = std::max(widest, measureTextWidth(line, size));
      float tall = lines.size() * lineHeightOf(size);
      // The tighter of the two ratios wins: a width of 200 in 100 gives 0.5 even if the height
      // fits. Text that fits keeps ratio 1 and is never enlarged. The lines keep their breaks.
      float k = std::min(widest > t.width() && widest > 0 ? t.width() / widest : 1.0f,
                         tall > t.height() && tall > 0 ? t.height() / tall : 1.0f);
      size *= k;
    }
    float lineHeight = lineHeightOf(size);
    float total = lineHeight * static_cast<float>(lines.size());
    float top = t.verticalAlign() == VertAlignType::Middle   ? (t.height() - total) / 2
                : t.verticalAlign() == VertAlignType::Bottom ? t.height() - total
                                                             : 0;
    SDL_Color base = tint(colour, look);
    size_t cursor = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      float w = measureTextWidth(line, size);
      float x = t.align() == AlignType::Center ? (t.width() - w) / 2 : t.align() == AlignType::Right ? t.width() - w : 0;
      float baseline = top + lineHeight * static_cast<float>(i) + face->ascent(size);
      std::function<SDL_Color(size_t)> colourAt;
      if (!colours.empty()) {
        // The lines carry no offsets, so each is looked up in the shown text. Searching from the
        // end of the previous one keeps two equal lines from both taking the first one's colours.
        size_t at = shown.find(line, cursor);
        if (at == std::string::npos) at = cursor;
        cursor = at + line.size();
        // The start is captured by value because it goes out of scope before textLine() runs; the
        // rest outlives the call.
        colourAt = [&, at](size_t offset) {
          size_t k = at + offset;
          return k < colours.size() ? tint(colours[k], look) : base;
        };
      }
      p_.textLine(*face, line, size, {x, baseline}, m, base, colourAt);
      // The line goes through the middle of the small letters.
      if (t.strikethrough && w > 0) {
        // One fourteenth of the size, so 28 gives 2, but never thinner than one local unit.
        float thick = std::max(1.0f, size / 14);
        p_.rect({x, baseline - face->ascent(size) * 0.33f - thick / 2, w, thick}, m, base);
      }
    }
  }

  static constexpr float kOpaque = 0.998f;
  Painter& p_;
  // In output pixels, and meaningful only while clipOn_ is set.
  SDL_Rect clip_{};
  bool clipOn_ = false;
  bool inLayer_ = false;  // one layer at a time: a faded component inside one draws plainly
};

}  // namespace

// The SDL renderer must outlive the painter, as destroying a renderer frees its textures too.
Painter::~Painter() {
  if (fadeLayer_) SDL_DestroyTexture(fadeLayer_);
}

// The painter keeps ownership and rebuilds the layer when the output size changes. Callers must
// clear it, since old contents remain.
SDL_Texture* Painter::fadeLayer() {
  if (fadeUnsupported_) return nullptr;
  int w = 0, h = 0;
  // A size that cannot be had gives null without marking layers unsupported, so the next call
  // tries again.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  if (fadeLayer_ && fadeW_ == w && fadeH_ == h) return fadeLayer_;
  if (fadeLayer_) SDL_DestroyTexture(fadeLayer_);
  fadeLayer_ = SDL_RenderTargetSupported(renderer_)
                   ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                   : nullptr;
  if (!fadeLayer_) {
    log::warningf("desktop: no render target for fading screens ({}); their parts fade one by one", SDL_GetError());
    // Remembered for good, so the warning appears once and creation is not retried for every faded
    // component.
    fadeUnsupported_ = true;
    return nullptr;
  }
  // The layer holds colours already weighted by their coverage: drawn with "one, one minus
  // source alpha" where the renderer offers it, else with plain blending (the soft edges of a
  // fading picture are then a little darker).
  const SDL_BlendMode premultiplied =
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  // White at half strength drawn on the clear layer is stored as 0.5 with alpha 0.5. Plain
  // blending would multiply by alpha again and add only 0.25. Setting the mode fails where the
  // renderer cannot do it.
  fadePremultiplied_ = SDL_SetTextureBlendMode(fadeLayer_, premultiplied) == 0;
  if (!fadePremultiplied_) SDL_SetTextureBlendMode(fadeLayer_, SDL_BLENDMODE_BLEND);
  fadeW_ = w;
  fadeH_ = h;
  return fadeLayer_;
}

void Painter::drawFadeLayer(float alpha) {
  if (!fadeLayer_) return;
  const auto a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
  // The premultiplied mode takes source colours at full weight, so alpha alone would not dim them;
  // colour and alpha have to shrink together.
  if (fadePremultiplied_) SDL_SetTextureColorMod(fadeLayer_, a, a, a);
  SDL_SetTextureAlphaMod(fadeLayer_, a);
  SDL_RenderCopy(renderer_, fadeLayer_, nullptr, nullptr);
  // The modulation stays with the texture, so it is put back to neutral for the next use.
  SDL_SetTextureColorMod(fadeLayer_, 255, 255, 255);
  SDL_SetTextureAlphaMod(fadeLayer_, 255);
}

void Painter::uiTree(GRoot& root) {
  UiDrawer drawer(*this);
  float s = root.contentScaleFactor();
  // The root enters through children(), not object(): its position and visibility are not
  // consulted, and its alpha is multiplied into the children without a layer.
  drawer.children(root, Affine::scale(s, s), Look{root.alpha(), root.grayed()});
  batch_.flush();
}

}  // namespace platform::desktop
