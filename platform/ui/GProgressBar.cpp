/*
 * Turns a value within a range into a visible share, and for sliders a touch position back into a
 * value. The setters store their field and call update(), which pushes percent() into whichever
 * bar and title children exist. Full bar sizes are taken at construction, and a slider drag ends
 * in setValue() before it announces the change.
 */
#include "platform/ui/GProgressBar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ui/DescReader.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTween.h"
#include "platform/ui/UIPackage.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

void GProgressBar::setValue(double v) {
  value_ = v;
  update();
}

void GProgressBar::setMin(double v) {
  min_ = v;
  update();
}

void GProgressBar::setMax(double v) {
  max_ = v;
  update();
}

// An empty or inverted range gives 0, which also avoids dividing by zero. With min 0, max 200 and
// value 50 the share is 0.25.
float GProgressBar::percent() const {
  if (max_ <= min_) return 0;
  return static_cast<float>(std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0));
}

void GProgressBar::tweenValue(double v, float duration) {
  // None matches tweens of every property on this bar, so a running move or fade ends here too,
  // without its completion callback. The new tween starts from the value reached so far.
  GTween::kill(this, false, TweenProp::None);
  GTween::to(static_cast<float>(value_), static_cast<float>(v), duration)
      .setTarget(this)
      .setEase(EaseType::Linear)
      .onUpdate([this](GTweener& t) { setValue(t.value()); });
}

void GProgressBar::update() {
  float p = percent();
  if (bar_) {
    if (auto* img = dynamic_cast<GImage*>(bar_); img && img->fillMethod() != FillMethod::None)
      img->setFillAmount(p);
    else
      bar_->setSize(std::round(barMaxWidth_ * p), bar_->height(), true);
  }
  if (barV_) barV_->setSize(barV_->width(), std::round(barMaxHeight_ * p), true);
  if (title_) {
    std::string t;
    switch (titleType) {
      case ProgressTitleType::Percent: t = fmt::format("{}%", static_cast<int>(std::floor(p * 100))); break;
      case ProgressTitleType::ValueAndMax: t = fmt::format("{}/{}", std::round(value_), std::round(max_)); break;
      case ProgressTitleType::Value: t = fmt::format("{}", std::round(value_)); break;
      case ProgressTitleType::Max: t = fmt::format("{}", std::round(max_)); break;
    }
    title_->setText(t);
  }
}

void GProgressBar::constructExtension() {
  bar_ = getChild("bar");
  barV_ = getChild("bar_v");
  title_ = getChild("title");
  // The full sizes must be read before update() shrinks the bars, or the shrunken size would count
  // as 100%.
  if (bar_) barMaxWidth_ = bar_->width();
  if (barV_) barMaxHeight_ = barV_->height();
  if (packageItem_) {
    // In the order of ProgressTitleType.
    static const char* const types[] = {"percent", "valueAndMax", "value", "max"};
    titleType = static_cast<ProgressTitleType>(DescReader::ofItem(*packageItem_).sub("progressBar").choice("titleType", types, 0));
  }
  update();
}

void GProgressBar::setupFromDescription(const DescReader& e) {
  GComponent::setupFromDescription(e);
  min_ = e.real("min", min_);
  max_ = e.real("max", max_);
  value_ = e.real("value", value_);
  update();
}

GSlider::GSlider() {
  onTouchBegin().add([this](EventContext& ctx) {
    if (!changeOnClick) return;
    // Capturing keeps the moves coming after the finger slides off the slider.
    ctx.captureTouch();
    valueFromPoint({ctx.inputEvent.x, ctx.inputEvent.y});
  });
  onTouchMove().add([this](EventContext& ctx) { valueFromPoint({ctx.inputEvent.x, ctx.inputEvent.y}); });
}

// With a bar starting at x 10, a full width of 200 and a range of 0 to 100, a touch at local x 60
// gives (60 - 10) / 200 = 0.25, so 25. An unchanged result sends no event.
void GSlider::valueFromPoint(Vector2 rootPoint) {
  Vector2 local = rootToLocal(rootPoint);
  float full = barMaxWidth_ > 0 ? barMaxWidth_ : width_;
  float startX = bar_ ? bar_->x() : 0;
  double p = full > 0 ? std::clamp((local.x - startX) / full, 0.0f, 1.0f) : 0.0;
  double v = min_ + (max_ - min_) * p;
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  setValue(v);
  dispatchSimple(kEventChanged);
}

}  // namespace platform::ui
