/*
 * Finds a view's exported children by name, adds debounced clicks with sound to them, and turns a
 * failed binding into a logged false. The binders look the child up first and throw before a
 * handler is added, so tryBind is the place where a missing child ends the attempt. The default
 * sound and the sound hook are static and read at click time, so changing either also affects
 * handlers that are already bound.
 */
#include "framework/ui/ExportViewTool.h"

#include "framework/audio/mgrLanguage.h"
#include "framework/audio/mgrSound.h"
#include "framework/ui/ScaleButton.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Controller.h"

using namespace platform::ui;

std::string ExportViewTool::default_click_sound = ExportViewTool::kDefaultClickSound;
std::function<void(const std::string&)> ExportViewTool::playSound;

namespace {
const int kReset = platform::registerResetHook("ExportViewTool", [] { ExportViewTool::resetForTests(); });
}

void ExportViewTool::resetForTests() {
  default_click_sound = kDefaultClickSound;
  playSound = nullptr;
}

void ExportViewTool::setDefaultClickSound(const std::string& soundName) { default_click_sound = soundName; }

void ExportViewTool::bindClickFunc(GObject* node, std::function<void()> callback) {
  if (!node) return;
  // Per binding: the earliest engine time at which the next click is accepted.
  auto nextAccepted = std::make_shared<float>(0.0f);
  // The time sits behind a shared pointer because the lambda's captures are const and copies of
  // the handler must share one limit.
  node->onClick().add([nextAccepted, callback = std::move(callback)](EventContext& ctx) {
    GObject* self = ctx.sender;
    if (!self) return;
    // With clickDeltaTime 0.5, a click at 10.0 moves the limit to 10.5: one at 10.3 is dropped
    // without sound or callback, one at 10.5 is accepted. Zero or less turns the debounce off.
    if (self->clickDeltaTime > 0) {
      float now = platform::Time::time();
      if (now < *nextAccepted) return;
      *nextAccepted = now + self->clickDeltaTime;
    }
    if (self->clickSound != NO_CLICK_SOUND) {
      const std::string& sound = self->clickSound.empty() ? default_click_sound : self->clickSound;
      if (playSound)
        playSound(sound);
      else
        mgrSound::playSound(sound);
    }
    if (callback) callback();
    ctx.stopPropagation();
  });
}

void ExportViewTool::checkLanguage(GComponent* com) {
  if (!com) return;
  Controller* c = com->getController(kLanguageController);
  if (!c) return;
  int lang = static_cast<int>(mgrLanguage::language);
  // The language number is used directly as the page index. With a two-page controller, language 2
  // leaves the selected page as it was.
  if (lang >= 0 && lang < c->pageCount()) c->setSelectedIndex(lang);
}

GObject* ExportViewTool::findExport(const GComponent& self, std::string_view field) {
  std::string f(field);
  if (GObject* o = self.findChild("cc_" + f)) return o;
  return self.findChild("CC_" + f);
}

std::shared_ptr<ScaleButton> ExportViewTool::bindScaleButton(const GComponent& self, std::string_view field,
                                                             std::function<void()> onClick) {
  GObject* node = findExport(self, field);
  if (!node) throw BindError("cc_" + std::string(field));
  auto sb = ScaleButton::attach(node);
  bindClickFunc(node, std::move(onClick));
  return sb;
}

bool ExportViewTool::tryBind(const std::string& owner, const std::function<void()>& binding) {
  // BindError is itself a std::exception, so its handler has to come first. Handlers that the
  // binding added before it threw stay on their nodes.
  try {
    binding();
    return true;
  } catch (const BindError& e) {
    platform::log::errorf("{}: {}", owner, e.what());
  } catch (const std::exception& e) {
    platform::log::errorf("{}: binding failed: {}", owner, e.what());
  }
  return false;
}
