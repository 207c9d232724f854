// Binding of a view's exported children and their clicks. Every screen, view and widget names
// the children it uses "cc_<field>" (a few "CC_<field>"); its getExportNodeNames finds them with
// the helpers below, and each button gets its click handler through bindClickFunc, which adds the
// per-node debounce, the click sound and stops the click from reaching the parents.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"

class ScaleButton;

// A child the binding needs is missing; the message names the child ("cc_" + field).
class BindError : public std::runtime_error {
 public:
  explicit BindError(const std::string& childName)
      : std::runtime_error("bound child not found: " + childName), childName_(childName) {}
  const std::string& childName() const { return childName_; }

 private:
  std::string childName_;
};

// The base widget or view does not implement an operation its class must provide.
class NotImplementedError : public std::logic_error {
 public:
  explicit NotImplementedError(const std::string& what) : std::logic_error(what + " is not implemented") {}
};

class ExportViewTool {
 public:
  static constexpr const char* NO_CLICK_SOUND = "NO_CLICK_SOUND";
  static constexpr const char* kDefaultClickSound = "click";
  static constexpr const char* kLanguageController = "i18n";

  // "click" until the splash scene sets "btn.ogg".
  static std::string default_click_sound;

  // Plays the click sound; empty means the sound manager (tests put a recorder here).
  static std::function<void(const std::string& sound)> playSound;

  // Adds a click handler with the node's debounce (clickDeltaTime) and click sound; an accepted
  // click does not reach the node's parents. A null node is ignored.
  static void bindClickFunc(platform::ui::GObject* node, std::function<void()> callback);
  // Selects the page of the "i18n" controller for the current language (0 simplified Chinese,
  // 1 English, 2 traditional Chinese) when the controller has that page.
  static void checkLanguage(platform::ui::GComponent* com);
  static void setDefaultClickSound(const std::string& soundName);

  // The exported child of `field` below `self`: "cc_" + field, else "CC_" + field; null when none.
  static platform::ui::GObject* findExport(const platform::ui::GComponent& self, std::string_view field);
  // The child converted to T; null when missing or of another type.
  template <class T>
  static T* bind(const platform::ui::GComponent& self, std::string_view field) {
    return dynamic_cast<T*>(findExport(self, field));
  }
  // The child converted to T; a missing one, or one of another type, throws BindError.
  template <class T>
  static T* bindRequired(const platform::ui::GComponent& self, std::string_view field) {
    T* child = bind<T>(self, field);
    if (!child) throw BindError("cc_" + std::string(field));
    return child;
  }
  // A button child with its click handler; a missing one throws BindError (the build fails).
  template <class T = platform::ui::GButton>
  static T* bindButton(const platform::ui::GComponent& self, std::string_view field, std::function<void()> onClick) {
    T* btn = bind<T>(self, field);
    if (!btn) throw BindError("cc_" + std::string(field));
    bindClickFunc(btn, std::move(onClick));
    return btn;
  }
  // A press-feedback child: a new ScaleButton on it, plus its click handler; missing throws BindError.
  static std::shared_ptr<ScaleButton> bindScaleButton(const platform::ui::GComponent& self, std::string_view field,
                                                      std::function<void()> onClick);

  // Runs a binding; a BindError (or any other exception) is logged and answers false.
  static bool tryBind(const std::string& owner, const std::function<void()>& binding);

  static void resetForTests();
};
