// The one way the game gives the player feedback: text tips, yes/no dialogs, full-screen
// flashes, icons that fly across the interface, item tips, "not enough" tips, the pulsing text
// picture and waiting for an asset behind the wait indicator. Positions are interface coordinates
// of the full-screen layers (origin top-left, y down).
#pragma once

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Timer.h"
#include "framework/ui/ItemInfo.h"
#include "platform/codec/Format.h"
#include "platform/core/Math.h"

class IconAnim;
namespace platform::ui {
class GObject;
}

using EmptyCallback = std::function<void()>;

class mgrAlert {
 public:
  static constexpr const char* kCoinItemId = "2";
  static constexpr const char* kNoEnoughTextId = "47";
  static constexpr const char* kItemTextId = "48";
  static constexpr const char* kWaitLoadRes = "load_res";

  // Where alertCoinToCurrency flies coins; (0, 0) until a screen sets it.
  static platform::Vector2 currencyWorldPos;

  static void alertText(const std::string& text);
  template <class... A>
  static void alertFmtText(std::string_view format, const A&... args) {
    alertText(platform::codec::formatText(format, args...));
  }
  static void alertDialog(const std::string& desc, std::function<void()> onYes, std::function<void()> onNo);
  static void alertDialog(const std::string& desc, const std::string& title, std::function<void()> onYes,
                          std::function<void()> onNo);
  // Absent texts leave the dialog's own.
  static void alertDialog(const std::string& desc, std::optional<std::string> title, std::optional<std::string> yesText,
                          std::optional<std::string> noText, std::function<void()> onYes, std::function<void()> onNo);

  static void playBlackFlash(float time, EmptyCallback startDelayCallback);
  static void playPhotoFlash();

  static void alertCoinToCurrency(float time, platform::ui::GObject* from, int count);
  static void alertCoinToCurrency(float time, float fromX, float fromY, int count);
  static void burstOutAndJumpTo(const std::string& url, float time, platform::Vector3 from, platform::Vector3 to,
                                float scale, EmptyCallback callback = nullptr);
  static void bezierTo(const std::string& url, float time, platform::Vector3 from, platform::Vector3 to, float scale,
                       EmptyCallback callback = nullptr);

  static void alertNoEnough(const std::string& itemId);
  static void alertDownText(int textIdx);
  // (0, 0) places it at the centre of the root.
  static void alertItemTipIcon(const std::string& itemId, int amount, float x, float y);
  // The callbacks are not called.
  static void alertItemByText(const ItemInfo& item, EmptyCallback callback = nullptr);
  static void alertItemsByText(const std::vector<ItemInfo>* items, EmptyCallback callback = nullptr);

  // Always hides the wait reason and calls back, also when the template failed to load.
  static void alertWaitPrefab(const std::string& url, EmptyCallback callback);
  // A copy of a cached view template at a world position for `time` seconds; nothing when not cached.
  static void alertEffect(const std::string& path, float x, float y, float z, float time);

  // The developer cheat list over the battle (the developer tools fill it); unfilled: a warning.
  static inline std::function<void()> gameDebugList;
  static void alertGameDebug();

  // The item offer screen with the item (the battle interface fills it); nothing calls it.
  static inline std::function<void(const std::string& suitId)> suitScreen;
  static void alertSuit(const std::string& suitId);
  // A rising "+value" number on the top layer at the screen point, value 1000 to 9999 drawn from
  // the shared generator (the battle interface fills it); nothing calls it.
  static inline std::function<void(platform::Vector2 screenPos, int value)> numberBar;
  static void alertNumber(platform::Vector2 screenPos);

  static IconAnim* downTextIcon() { return downTextIcon_.get(); }
  static void resetForTests();

 private:
  static std::shared_ptr<IconAnim> takeIcon();
  static std::shared_ptr<IconAnim> downTextIcon_;
  static std::shared_ptr<Timer> downTextIconTimer;
};
