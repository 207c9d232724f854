/*
 * Keeps one process-wide map from name to shared font, filled by registerFont, read by getFont and
 * emptied through a reset hook.
 */
#include "platform/ui/FontManager.h"

#include <map>

#include "platform/core/Frame.h"

namespace platform::ui {

namespace {
// The map is built on first use, so a call made during static initialisation finds it ready.
std::map<std::string, std::shared_ptr<platform::Object>>& fonts() {
  static std::map<std::string, std::shared_ptr<platform::Object>> f;
  return f;
}
const int kResetHook = registerResetHook("ui.FontManager", [] { FontManager::resetForTests(); });
}  // namespace

void FontManager::registerFont(const std::string& name, std::shared_ptr<platform::Object> font) {
  (void)kResetHook;
  fonts()[name] = std::move(font);
}

std::shared_ptr<platform::Object> FontManager::getFont(const std::string& name) {
  auto it = fonts().find(name);
  return it == fonts().end() ? nullptr : it->second;
}

void FontManager::resetForTests() { fonts().clear(); }

}  // namespace platform::ui
