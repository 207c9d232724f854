// A lobby popup with a native ad slot (`ad`: the slot's bound nodes and the placed ad). The popup
// places the ad for its own point and decides how its close button reports the close; disposing
// the popup always closes the ad as not closed by the player.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"
#include "lobby/common/NativeAdCard.h"

class NativeAdPopup : public PanelBase {
 public:
  void Dispose() override;

  NativeAdCard ad;

 protected:
  explicit NativeAdPopup(bool closeButtonByPlayer) : closeButtonByPlayer(closeButtonByPlayer) {}
  // Binds the slot's nodes; a missing one throws BindError.
  void bindNativeAdNodes() { ad.bindInPopup(*this, closeButtonByPlayer); }
  // Places the ad of the point unless one is placed. An inactive point hides the slot. True when
  // this call placed it.
  bool placeNativeAdv(const std::string& advName);

 private:
  const bool closeButtonByPlayer;
};
