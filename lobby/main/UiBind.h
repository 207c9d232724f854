// Binding of exported "cc_" children by name: the child when it is of the asked kind, else null.
#pragma once

#include <string>

#include "platform/ui/GComponent.h"

namespace lobby {

template <class T>
T* bindChild(platform::ui::GComponent* root, const std::string& name) {
  return root ? dynamic_cast<T*>(root->getChild(name)) : nullptr;
}

inline void setShown(platform::ui::GObject* obj, bool shown) {
  if (obj) obj->setVisible(shown);
}

}  // namespace lobby
