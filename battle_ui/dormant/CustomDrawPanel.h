// A drawing pad that no code creates: a touch on its node draws a path of points at least
// `distance` apart as a line mesh, sending "DRAW_START" and "DRAW_STOP".
#pragma once

#include <string>
#include <vector>

#include "framework/ui/CustomComponent.h"
#include "platform/core/Math.h"

namespace platform::ui {
class GGraph;
struct LineMesh;
}  // namespace platform::ui

class CustomDrawPanel : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomDrawPanel";
  static constexpr const char* kDrawStart = "DRAW_START";
  static constexpr const char* kDrawStop = "DRAW_STOP";
  static constexpr const char* kMarkerUrl = "ui://main/draw_circle";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // Wires the touch begin, move and end of the node.
  void onCreate() override;

  void clear();
  // Adds the point, or the points between the last one and it in steps of 2 x distance;
  // whether any was added.
  bool draw(platform::Vector2 p);
  // Refused when an existing point lies closer than `distance`.
  bool addPoint(platform::Vector2 p);
  // The points as world offsets: (-(x - w / 2), y - h / 2, 0) x 0.3 / distance.
  std::vector<platform::Vector3> getWorldPointList() const;

  std::vector<platform::Vector2> pointList;
  float distance = 16;
  platform::ui::LineMesh* lineMesh = nullptr;
  // Markers at each point, for looking at a path by eye.
  static inline bool debug_point = false;
  platform::ui::GGraph* touchNode = nullptr;
};
