// Progress bars and sliders: a "bar" child stretched to the value's share of its full width and a
// "title" child showing the value; a slider also takes the value from touches on it.
#pragma once

#include "platform/ui/GComponent.h"

namespace platform::ui {

enum class ProgressTitleType { Percent, ValueAndMax, Value, Max };

class GProgressBar : public GComponent {
 public:
  double value() const { return value_; }
  void setValue(double v);
  double min() const { return min_; }
  void setMin(double v);
  double max() const { return max_; }
  void setMax(double v);
  ProgressTitleType titleType = ProgressTitleType::Percent;
  // Animates the value to v in `duration` seconds (a UI tween).
  void tweenValue(double v, float duration);
  // Share of the value between min and max, 0..1.
  float percent() const;

 protected:
  void constructExtension() override;
  void setupFromDescription(const DescReader& entry) override;
  void update();
  double value_ = 50;
  double min_ = 0;
  double max_ = 100;
  GObject* bar_ = nullptr;
  GObject* barV_ = nullptr;
  GObject* title_ = nullptr;
  float barMaxWidth_ = 0;
  float barMaxHeight_ = 0;
};

class GSlider : public GProgressBar {
 public:
  GSlider();
  bool changeOnClick = true;
  bool wholeNumbers = false;
  EventListener& onChanged() { return listener(kEventChanged); }

 private:
  void valueFromPoint(Vector2 rootPoint);
};

}  // namespace platform::ui
