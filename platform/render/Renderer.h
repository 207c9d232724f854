// Base of every drawn component: the enabled switch, the sorting order, the world box it covers
// and its visibility to the cameras. The scene's RenderWorld lists the enabled renderers of active
// objects; each Draw phase it hands them to the backend and tells the components of an object
// when its renderer becomes visible (onBecameVisible) or stops being visible (onBecameInvisible).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform::render {

class RenderWorld;

enum class RendererKind { Sprite, Line, Trail, Particles, Text, Tilemap };

class Renderer : public Component {
 public:
  virtual RendererKind kind() const = 0;
  // World box on the x-y plane; a zero size draws nothing and is never visible.
  virtual Rect bounds() const = 0;

  // Drawn by sorting layer (higher layers in front), then by order (higher orders later, in
  // front), then in the order of enabling.
  int sortingLayer() const { return sortingLayer_; }
  void setSortingLayer(int layer) { sortingLayer_ = layer; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // Seen by at least one camera in the last Draw phase; false while disabled.
  bool isVisible() const { return state_->visible; }

  // "sortingLayer", "sortingOrder"; derived types read theirs and call this.
  void setFields(const nlohmann::ordered_json& fields) override;

 protected:
  Renderer() = default;
  Renderer(const Renderer&) = default;
  void onEnable() override;
  void onDisable() override;

 public:
  ~Renderer() override;

 private:
  friend class RenderWorld;
  struct State {
    bool visible = false;
    int index = -1;  // place in the world's list
    int64_t order = 0;  // enabling order, the tie-break of equal sorting orders
    std::weak_ptr<RenderWorld> world;
  };
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
  NotCopied<State> state_;
};

}  // namespace platform::render
