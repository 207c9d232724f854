// The currency bar of the lobby screens: the icon and the amount held of one item, following
// every change of that amount.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "framework/core/IEventListener.h"
#include "platform/ui/GComponent.h"

namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomCoinBar : public platform::ui::GComponent, public IEventListener {
 public:
  static constexpr const char* URL = "ui://main/CustomCoinBar";
  static constexpr const char* kCoinItemId = "2";

  // How much of an item the player holds, and the item id and new amount an "ITEM_CHANGE"
  // payload carries; filled by the inventory manager (0 and nothing until then).
  static inline std::function<int(const std::string& itemId)> itemAmount;
  static inline std::function<std::optional<std::pair<std::string, int>>(const std::any& payload)> readItemChange;

  void constructFromResource() override;
  bool isListenerValid() override { return !isDisposed(); }

  const std::string& itemId() const { return itemId_; }
  // Stores the id, writes the amount held and shows the item's icon.
  void setItemId(const std::string& id);

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GTextField* textValue = nullptr;

 private:
  std::string itemId_;
};
