/*
 * Turns a touch into a path of spaced points, drawn as a line mesh on touchNode. A touch begin
 * wipes the old path, moves inside the node extend the new one through draw, and the end only
 * sends its event. The finished path therefore stays readable through getWorldPointList until the
 * next touch or clear().
 */
#include "battle_ui/dormant/CustomDrawPanel.h"

#include <cmath>

#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/UIEvents.h"
#include "platform/ui/UIPackage.h"

using namespace platform::ui;
using platform::Vector2;

void CustomDrawPanel::getExportNodeNames() { touchNode = ExportViewTool::bindRequired<GGraph>(*this, "touchNode"); }

void CustomDrawPanel::onCreate() {
  touchNode->onTouchBegin().add([this](EventContext& ctx) {
    clear();
    ctx.captureTouch();
    // After clear() the first point is never refused, so each touch begin sends the event.
    if (draw(touchNode->rootToLocal({ctx.inputEvent.x, ctx.inputEvent.y}))) QFEventDispatcher::DispatchEventImm(kDrawStart);
  });
  touchNode->onTouchMove().add([this](EventContext& ctx) {
    const Vector2 p = touchNode->rootToLocal({ctx.inputEvent.x, ctx.inputEvent.y});
    if (p.x >= 0 && p.x <= touchNode->width() && p.y >= 0 && p.y <= touchNode->height()) draw(p);
  });
  touchNode->onTouchEnd().add([](EventContext&) { QFEventDispatcher::DispatchEventImm(kDrawStop); });
}

void CustomDrawPanel::clear() {
  if (debug_point)
    for (int i = numChildren() - 1; i >= 1; --i) getChildAt(i)->dispose();
  pointList.clear();
  if (lineMesh) lineMesh->setPoints({});
}

bool CustomDrawPanel::draw(Vector2 p) {
  if (pointList.empty()) return addPoint(p);
  const Vector2 last = pointList.back();
  const Vector2 d = p - last;
  // Halves go to the even count, as the engine rounds.
  const int n = static_cast<int>(std::nearbyint(std::sqrt(d.x * d.x + d.y * d.y) / (2 * distance)));
  bool added = false;
  // At distance 16 a move of 100 gives 100 / 32, so n is 3 and the points lie 33.3 apart, ending
  // on p; a move of 16 or less gives n = 0 and adds nothing.
  for (int g = 1; g <= n; ++g) {
    const float t = static_cast<float>(g) / static_cast<float>(n);
    added = addPoint(last + d * t) || added;
  }
  return added;
}

bool CustomDrawPanel::addPoint(Vector2 p) {
  // Checked against the whole path, so a stroke can't add points where it crosses itself.
  for (const Vector2& q : pointList) {
    const Vector2 d = p - q;
    if (std::sqrt(d.x * d.x + d.y * d.y) < distance) return false;
  }
  if (debug_point) {
    if (auto marker = UIPackage::createObjectFromURL(kMarkerUrl)) {
      marker->setSize(distance, distance);
      marker->setXY(p.x - distance / 2, p.y - distance / 2);
      addChild(marker);
    }
  }
  if (!lineMesh) {
    lineMesh = &touchNode->lineMesh();
    lineMesh->lineWidth = distance;
    lineMesh->roundEnds = true;
    touchNode->setColor(platform::Color{1, 0, 0, 1});
  }
  pointList.push_back(p);
  lineMesh->setPoints(pointList);
  return true;
}

std::vector<platform::Vector3> CustomDrawPanel::getWorldPointList() const {
  std::vector<platform::Vector3> out;
  const float w = touchNode->width();
  const float h = touchNode->height();
  // With a 320 x 320 node and distance 16 the factor is 0.01875, so the corner (0, 0) becomes (3,
  // -3, 0).
  for (const Vector2& p : pointList)
    out.push_back(platform::Vector3{-(p.x - w / 2), p.y - h / 2, 0} * (0.3f / distance));
  return out;
}
