/*
 * Plays a score number through one tween sequence, built on creation and restarted for each
 * accepted play. play() places the bar and restarts the sequence; the completion handler clears
 * isPlaying, returns the bar to the pool and lowers the shared scoreCount that play() raised. The
 * tween callbacks hold a handle and check it, so they do nothing once the bar is gone.
 */
#include "battle_ui/dormant/CustomScoreBar.h"

#include "framework/core/Pool.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"

namespace tw = platform::tween;

void CustomScoreBar::getExportNodeNames() { score = ExportViewTool::bindRequired<platform::ui::GTextField>(*this, "score"); }

void CustomScoreBar::onCreate() {
  auto self = handle<CustomScoreBar>();
  auto scaleTo = tw::to<float>([self] { auto b = self.lock(); return b ? b->scaleX() : 1.0f; },
                               [self](const float& v) { if (auto b = self.lock()) b->setScale(v, v); }, 1.0f, 0.2f)
                     .setEase(tw::Ease::OutBack);
  // The setter reads startX at each step, so the one sequence serves plays at different points.
  auto rise = tw::to<float>([self] { auto b = self.lock(); return b ? b->y() : 0.0f; },
                            [self](const float& v) { if (auto b = self.lock()) b->setXY(b->startX, v); }, 0.0f, 0.3f);
  tween = tw::sequence();
  // The finished sequence is kept for the next restart. Growth ends at 0.2 s and the rise runs
  // from 0.4 s to 0.7 s, so the number rests for 0.2 s in between.
  tween.append(scaleTo).insert(0.4f, rise).setAutoKill(false).setUnscaled();
  tween.onComplete([self] {
    auto b = self.lock();
    if (!b) return;
    b->isPlaying = false;
    Pool::Inst().putByKey<CustomScoreBar>(kPoolKey, b);
    --scoreCount;
  });
  tween.pause();
}

void CustomScoreBar::dispose() {
  tween.kill();
  CustomComponent::dispose();
}

void CustomScoreBar::play(float x, float y, int value) {
  if (isPlaying) {
    platform::log::warning(kBusyWarning);
    return;
  }
  startX = x;
  startY = y;
  tween.pause();
  setXY(x, y);
  setScale(0, 0);
  setAlpha(1);
  isPlaying = true;
  tween.restart();
  score->setText("+" + std::to_string(value));
  ++scoreCount;
}
