/*
 * Ties a renderer's life to the world's list: enabling joins the current world, while disabling
 * and destruction leave the one it joined, if that still exists.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderWorld.h"
#include "platform/scene/ComponentFields.h"

namespace platform::render {

void Renderer::setFields(const nlohmann::ordered_json& f) {
  fields::read(f, "sortingLayer", sortingLayer_);
  fields::read(f, "sortingOrder", sortingOrder_);
}

void Renderer::onEnable() { RenderWorld::current()->add(this); }

void Renderer::onDisable() {
  if (auto w = state_->world.lock()) w->remove(this, true);
}

Renderer::~Renderer() {
  if (auto w = state_->world.lock()) w->remove(this, false);
}

}  // namespace platform::render
