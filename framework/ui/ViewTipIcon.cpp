#include "framework/ui/ViewTipIcon.h"

#include <fmt/format.h>

#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Frame.h"
#include "platform/ui/Transition.h"

using namespace platform::ui;

void ViewTipIcon::getExportNodeNames() {
  comNode = ExportViewTool::bind<GComponent>(*this, "comNode");
  loaderIcon = ExportViewTool::bind<GLoader>(*this, "loaderIcon");
  labelAmount = ExportViewTool::bind<GObject>(*this, "labelAmount");
}

void ViewTipIcon::onCreate() {
  auto weak = handle<ViewTipIcon>();
  auto* in = GetResTransition("in");
  if (!in) {
    // Nothing to play: gone at the end of the frame, as after an empty animation.
    platform::Frame::atEndOfFrame([weak] {
      if (weak) weak->dispose();
    });
    return;
  }
  in->play([weak] {
    if (weak) weak->dispose();
  });
}

void ViewTipIcon::fillData(const std::string& itemId, int amount) {
  if (auto row = db::get_item_db(itemId); row && loaderIcon) loaderIcon->setURL(row->icon);
  // Signed, so the smallest int keeps its sign too.
  if (labelAmount) labelAmount->setText(fmt::format("{:+d}", amount));
}
