/*
 * Counts update calls and, once at least half a second has passed, divides them by the elapsed
 * time, so 31 calls in 0.5 s give 62; the GUI pass prints the last result.
 */
#include "devtools/shortcuts/FpsGUI.h"

#include <cmath>

#include "platform/core/Frame.h"
#include "platform/core/Time.h"

namespace {
// The rate is static, so without this hook it would carry over a reset.
const int kResetHook = platform::registerResetHook("FpsGUI", [] { FpsGUI::value = 0; });
}  // namespace

void FpsGUI::update(float) {
  _loop += 1;
  const float now = platform::Time::time();
  const float elapsed = now - _time;
  if (elapsed < kMeasureSeconds) return;
  // nearbyint rounds halves to the even neighbour under the default rounding mode.
  value = static_cast<int>(std::nearbyint(_loop / elapsed));
  _loop = 0;
  _time = now;
}

void FpsGUI::onGUI() {
  platform::render::ImmediateGui::space(static_cast<float>(offsetSpace));
  platform::render::ImmediateGui::label(kLabelPrefix + std::to_string(value));
}
