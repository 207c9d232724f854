/*
 * Applies configuration tables to screens: cross-promotion view, interstitial, banner and duration
 * statistics. install puts the four adapt functions into PanelHooks, and each of them does nothing
 * until CfgLoader::loaded is set. The table row is found by the screen's view name, and calls into
 * the ad code go through the functions in ads(). One banner id is kept for the whole game, while a
 * per-frame check started by adaptBannerAdv shows or hides the screen's own banner button.
 */
#include "framework/ui/ScreenAdHooks.h"

#include <algorithm>
#include <vector>

#include "framework/app/StartupSeams.h"
#include "framework/core/Timer.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/db.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/PanelBase.h"
#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "platform/ui/GButton.h"
#include "platform/ui/UIPackage.h"

using namespace platform::ui;

namespace {
const int kResetHook = platform::registerResetHook("ScreenAdHooks", [] { ScreenAdHooks::resetForTests(); });

// Buttons that already carry the banner click handler (one tap reports one click).
std::vector<platform::Ptr<GObject>>& clickBound() {
  static std::vector<platform::Ptr<GObject>> v;
  return v;
}

bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Matches a substring among direct children and returns the first in child order, so
// buttonNativeBannerGo also finds CC_LB_buttonNativeBannerGo; null without a root or a match.
GObject* firstChildNamed(GComponent* root, const std::string& part) {
  if (!root) return nullptr;
  for (int i = 0; i < root->numChildren(); ++i) {
    GObject* c = root->getChildAt(i);
    if (c && c->name().find(part) != std::string::npos) return c;
  }
  return nullptr;
}

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// The per-frame check of a screen's native banner button.
struct BannerButtonCheck {
  platform::Ptr<PanelBase> panel;
  bool searched = false;
  platform::Ptr<GButton> button;

  // Runs each frame until it stops itself: the panel is gone, it has no such button, or
  // configuration turns the button off. While the panel is still loading it waits, as there is no
  // root to search.
  void tick(Timer& t) {
    if (!panel) return t.stop();
    if (!panel->isLoaded()) return;
    if (!searched) {
      searched = true;
      GObject* c = firstChildNamed(panel->resTransform(), "buttonNativeBannerGo");
      if (auto* b = dynamic_cast<GButton*>(c)) {
        button = b->handle<GButton>();
        if (startsWith(b->name(), "CC_LB")) ObjExtentions::WidgetBottom(b);
      }
    }
    if (!button) return t.stop();
    std::string viewName = ScreenAdHooks::viewNameOf(*panel);
    auto row = db::get_ad_banner_int_ui_db_map().get(viewName);
    const auto& switches = db::vex_db::ad_banner_switchs;
    const auto& ratios = db::vex_db::ad_banner_ratios;
    bool enabled = false;
    if (row) {
      auto it = std::find(switches.begin(), switches.end(), row->index);
      // The position of the row's index in switches picks the ratio: for index 7, switches 3, 7
      // and ratios 0, 5 the position is 1 and the ratio 5, so the button is enabled. An unlisted
      // index leaves it off.
      if (it != switches.end()) {
        size_t pos = static_cast<size_t>(it - switches.begin());
        // The lists are parallel; a shorter ratio list leaves the button off instead of reading past it.
        enabled = pos < ratios.size() && ratios[pos] > 0;
      }
    }
    if (!enabled) {
      button->setVisible(false);
      return t.stop();
    }
    auto& ads = ScreenAdHooks::ads();
    PanelBase* banner = ads.findLocalBanner ? ads.findLocalBanner() : nullptr;
    auto& bound = clickBound();
    bound.erase(std::remove_if(bound.begin(), bound.end(), [](const platform::Ptr<GObject>& p) { return !p; }),
                bound.end());
    platform::Ptr<GObject> asObj(button);
    // adaptBannerAdv makes a new check at each call, so several checks can meet the same button;
    // the shared list keeps them from adding a second click handler.
    bool has = std::any_of(bound.begin(), bound.end(), [&](const platform::Ptr<GObject>& p) { return p.sameAs(asObj); });
    if (banner && !has) {
      bound.push_back(asObj);
      // Captures nothing and looks the banner up at click time, so the id and data are those
      // current then; without a banner the data is empty.
      button->onClick().add([] {
        auto& a = ScreenAdHooks::ads();
        PanelBase* b = a.findLocalBanner ? a.findLocalBanner() : nullptr;
        std::any userData = (b && a.bannerUserData) ? a.bannerUserData(*b) : std::any();
        if (a.onNativeAdvClick) a.onNativeAdvClick(ScreenAdHooks::showingBannerAdvId, userData);
      });
    }
    bool shown = banner && banner->visible() && banner->resTransform() && banner->resTransform()->visible();
    button->setVisible(shown);
  }
};
}  // namespace

ScreenAdHooks::Ads& ScreenAdHooks::ads() {
  static Ads a;
  return a;
}

void ScreenAdHooks::install() {
  (void)kResetHook;
  PanelHooks::adaptJumpOtherGame = [](PanelBase& p) { adaptJumpOtherGame(p); };
  PanelHooks::adaptInsertAdv = [](PanelBase& p) { adaptInsertAdv(p); };
  PanelHooks::adaptBannerAdv = [](PanelBase& p, bool f) { adaptBannerAdv(p, f); };
  PanelHooks::adaptStatisDuration = [](PanelBase& p, bool f) { adaptStatisDuration(p, f); };
}

std::string ScreenAdHooks::viewNameOf(PanelBase& panel) {
  std::string pkg, item;
  if (UIPackage::splitURL(panel.getSourceName(), pkg, item)) return item;
  return panel.viewName;
}

// A non-zero switch allows the ad whatever the guides do. With 0 they must be finished and none
// running; an unset function does not block.
bool ScreenAdHooks::guidesAllow(int remoteSwitch) {
  if (remoteSwitch != 0) return true;
  bool finished = StartupSeams::isAllGuideFinished ? StartupSeams::isAllGuideFinished() : true;
  bool guiding = ads().isGuiding ? ads().isGuiding() : false;
  return finished && !guiding;
}

void ScreenAdHooks::adaptJumpOtherGame(PanelBase& panel) {
  if (!CfgLoader::loaded) return;
  auto row = db::get_jump_point_event_db_map().get(panel.viewName);
  bool finished = StartupSeams::isAllGuideFinished ? StartupSeams::isAllGuideFinished() : true;
  if (!row || !finished) return;
  GObject* child = firstChildNamed(panel.resTransform(), "comJumpSingle");
  if (!child) return;
  if (startsWith(child->name(), "CC_LLT")) ObjExtentions::WidgetLeftTop(child);
  auto* com = dynamic_cast<GComponent*>(child);
  if (!contains(db::vex_db::jump_single_switchs, row->index) || !com) return;
  if (!ads().makeJumpSingleView) return;
  auto view = ads().makeJumpSingleView();
  if (!view) return;
  com->addChild(view);
  view->setXY(com->width() / 2, com->height() / 2);
}

void ScreenAdHooks::adaptInsertAdv(PanelBase& panel) {
  if (!CfgLoader::loaded) return;
  auto row = db::get_ad_banner_int_ui_db_map().get(panel.viewName);
  if (!row || !guidesAllow(db::vex_db::b_inst_in_guide)) return;
  if (ads().dispatchAdv) ads().dispatchAdv(row->intEventId, std::nullopt, false, false);
}

void ScreenAdHooks::adaptBannerAdv(PanelBase& panel, bool focus) {
  if (!CfgLoader::loaded) return;
  panel.viewName = viewNameOf(panel);
  NATIVE_BANNER_REFRESH_INTERVALE = static_cast<float>(db::vex_db::ad_banner_refresh_cd);
  auto check = std::make_shared<BannerButtonCheck>();
  check->panel = panel.handle<PanelBase>();
  // Started before the focus and layer test below, so it also runs for screens that never request
  // a banner.
  Timer::callLoopFrame([check](Timer& t) { check->tick(t); }, &panel);

  // Losing the focus leaves the banner up: only a focused screen on layer 1 or 2 with a table row
  // can replace or close it here.
  if (!focus || (panel.panelLayer != 1 && panel.panelLayer != 2)) return;
  auto row = db::get_ad_banner_int_ui_db_map().get(panel.viewName);
  if (!row) return;
  auto& a = ads();
  bool active = a.checkActive && a.checkActive(row->bannerEventId, false);
  if (guidesAllow(db::vex_db::b_banner_in_guide) && active) {
    float now = platform::Time::time();
    // With an interval of 30 and a banner requested at 100, a focus at 120 keeps it, while one at
    // 130 closes it and requests the next.
    if (!showingBannerAdvId.empty() && now - lastShowingNativeBannerTime < NATIVE_BANNER_REFRESH_INTERVALE) return;
    if (!showingBannerAdvId.empty()) {
      if (a.closeAdv) a.closeAdv(showingBannerAdvId);
      showingBannerAdvId.clear();
    }
    // The id is recorded only when the dispatch succeeds; after a refusal it stays empty, so the
    // next eligible focus asks again without waiting.
    if (a.dispatchAdv && a.dispatchAdv(row->bannerEventId, std::nullopt, true, false)) {
      showingBannerAdvId = row->bannerEventId;
      lastShowingNativeBannerTime = now;
    }
    return;
  }
  if (!showingBannerAdvId.empty()) {
    if (a.closeAdv) a.closeAdv(showingBannerAdvId);
    showingBannerAdvId.clear();
  }
}

void ScreenAdHooks::adaptStatisDuration(PanelBase& panel, bool focus) {
  if (!CfgLoader::loaded) return;
  panel.viewName = viewNameOf(panel);
  auto row = db::get_ui_statis_duration_db_map().get(panel.viewName);
  if (!row) return;
  // The row index is the stage id for both start and end, which pairs the two reports.
  std::string stage = std::to_string(row->index);
  if (focus) {
    if (StartupSeams::stageStart) StartupSeams::stageStart(stage, "0");
  } else if (StartupSeams::stageEnd) {
    StartupSeams::stageEnd(stage, false, "0");
  }
}

void ScreenAdHooks::checkAdvUi(const std::string& advName, GObject* ui) {
  if (!ui) return;
  if (!(ads().checkActive && ads().checkActive(advName, false))) {
    ui->setVisible(false);
    return;
  }
  ui->setVisible(true);
  if (ads().statisVideoShow) ads().statisVideoShow(advName);
}

// A fresh Ads drops the functions set before; the PanelHooks slots filled by install stay as they
// are.
void ScreenAdHooks::resetForTests() {
  ads() = Ads{};
  showingBannerAdvId.clear();
  lastShowingNativeBannerTime = 0;
  NATIVE_BANNER_REFRESH_INTERVALE = 0;
  clickBound().clear();
}
