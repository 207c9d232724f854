// Turns a card's or popup's sub-component into a native ad cell for one ad point: the node stays
// hidden from construction until the point's native content arrives, then shows its picture,
// title and description. The owner decides beforehand whether the point is active (the cell tests
// nothing) and calls close(false) when it is disposed, close(true) from its native close button.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/core/IEventListener.h"
#include "platform/core/Object.h"

namespace platform::ui {
class GObject;
class GComponent;
class GLoader;
}  // namespace platform::ui

class ComNativeAd final : public IEventListener {
 public:
  // Binds the cell and requests its ad at once. buttonPanel and buttonDownload (either may be
  // null) get onClick as their only click handler.
  ComNativeAd(const std::string& advName, platform::ui::GComponent* node, platform::ui::GLoader* advIcon,
              platform::ui::GObject* advTitle, platform::ui::GObject* advDesc, platform::ui::GObject* buttonPanel,
              platform::ui::GObject* buttonDownload);
  ComNativeAd(const ComNativeAd&) = delete;
  ComNativeAd& operator=(const ComNativeAd&) = delete;

  // Hides the node and closes the point's ad and native ad; ends the cell. Later calls do nothing.
  void close(bool bManualClose);
  // Shows the content, or hides the node when there is none.
  void fillIcon(const std::optional<mgrAdv::NativeData>& nativeData);
  void fillEmpty();
  void loadFromData(const std::optional<mgrAdv::NativeData>& nativeData) { fillIcon(nativeData); }
  // Reports a click while the content is shown.
  void onClick();
  // The node is set and still exists.
  bool isListenerValid() override;

  // Called whenever the cell shows (content arrived) or hides (no content, closed): a list card
  // that holds the cell takes no place while it is hidden.
  std::function<void(bool shown)> onShown;

  const std::string& advName() const { return _advName; }
  const std::optional<AdvUserData>& userData() const { return _userData; }

 private:
  void init();
  void show(bool shown);

  std::string _advName;
  std::optional<AdvUserData> _userData;
  bool _closed = false;
  platform::Ptr<platform::ui::GComponent> node;  // reads false once disposed or closed
  platform::Ptr<platform::ui::GLoader> advIcon;
  platform::Ptr<platform::ui::GObject> advTitle;
  platform::Ptr<platform::ui::GObject> advDesc;
};
