/*
 * Gathers the game's player feedback behind static calls that hand the work to other parts: texts
 * go out as an event, dialogs as a shared context, flashes as temporary graphs on the top layer.
 * Flying icons are borrowed from a pool and put back when their flight ends, whereas the text
 * picture keeps one icon between calls and restarts it. Some screens are reached through
 * replaceable functions, and calling one that is not set only logs a warning.
 */
#include "framework/ui/mgrAlert.h"

#include "framework/core/MSG.h"
#include "framework/core/Pool.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/DialogContext.h"
#include "framework/ui/Director.h"
#include "framework/ui/IconAnim.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/PanelDialog.h"
#include "framework/ui/ToolsUI.h"
#include "framework/ui/ViewTipIcon.h"
#include "platform/assets/Asset.h"
#include "platform/core/Frame.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/ui/GTween.h"

using namespace platform::ui;
using platform::Vector2;
using platform::Vector3;
namespace tw = platform::tween;

platform::Vector2 mgrAlert::currencyWorldPos;
// Created by the first alertDownText and then kept; between showings it is off the layer but still
// held here.
std::shared_ptr<IconAnim> mgrAlert::downTextIcon_;
std::shared_ptr<Timer> mgrAlert::downTextIconTimer;

namespace {
const int kReset = platform::registerResetHook("mgrAlert", [] { mgrAlert::resetForTests(); });
}

void mgrAlert::resetForTests() {
  currencyWorldPos = {};
  gameDebugList = nullptr;
  suitScreen = nullptr;
  numberBar = nullptr;
  downTextIcon_.reset();
  downTextIconTimer.reset();
  Pool::Inst().clearByKey<IconAnim>(IconAnim::kPoolKey);
}

// Nothing is drawn here: the text appears only if a handler for UI_SHOW_TIP is registered, as
// ViewTipItem::init does.
void mgrAlert::alertText(const std::string& text) {
  QFEventDispatcher::DispatchEventImm(BASE_MSG::UI_SHOW_TIP, text);
}

void mgrAlert::alertDialog(const std::string& desc, std::function<void()> onYes, std::function<void()> onNo) {
  alertDialog(desc, std::nullopt, std::nullopt, std::nullopt, std::move(onYes), std::move(onNo));
}

void mgrAlert::alertDialog(const std::string& desc, const std::string& title, std::function<void()> onYes,
                           std::function<void()> onNo) {
  alertDialog(desc, title, std::nullopt, std::nullopt, std::move(onYes), std::move(onNo));
}

// The other overloads end here. The context travels inside std::any as a
// shared_ptr<DialogContext>, so a reader has to cast to exactly that type.
void mgrAlert::alertDialog(const std::string& desc, std::optional<std::string> title,
                           std::optional<std::string> yesText, std::optional<std::string> noText,
                           std::function<void()> onYes, std::function<void()> onNo) {
  auto ctx = std::make_shared<DialogContext>();
  ctx->title = std::move(title);
  ctx->desc = desc;
  ctx->onYes = std::move(onYes);
  ctx->onNo = std::move(onNo);
  ctx->yesText = std::move(yesText);
  ctx->noText = std::move(noText);
  Director::openPanel<PanelDialog>(std::any(ctx), nullptr);
}

namespace {
// Starts fully transparent, so no solid frame appears before the first fade step, and untouchable,
// so input is not blocked. The caller has to fade and dispose it.
std::shared_ptr<GGraph> flashGraph(platform::Color color) {
  auto g = std::make_shared<GGraph>();
  float w = GRoot::inst()->width(), h = GRoot::inst()->height();
  g->setSize(w, h);
  g->drawRect(w, h, 1, color, color);
  g->setAlpha(0);
  g->setTouchable(false);
  Director::getLayer(PANEL_LAYER::TOP)->addChild(g);
  return g;
}
tw::Tween alphaTo(const std::shared_ptr<GGraph>& g, float from, float to, float time) {
  auto h = g->handle<GGraph>();
  return tw::fromTo<float>([h](const float& v) { if (auto gg = h.lock()) gg->setAlpha(v); }, from, to, time);
}
}  // namespace

// Fades to black in 0.3 s, runs the callback while the screen is covered, holds for `time`, then
// fades out in 0.3 s. With time 1 the whole run lasts 1.6 s.
void mgrAlert::playBlackFlash(float time, EmptyCallback startDelayCallback) {
  auto g = flashGraph(platform::Color::black());
  auto seq = tw::sequence();
  seq.append(alphaTo(g, 0, 1, 0.3f));
  seq.appendCallback([cb = std::move(startDelayCallback)] {
    if (cb) cb();
  });
  seq.appendInterval(time);
  seq.append(alphaTo(g, 1, 0, 0.3f));
  seq.appendCallback([g] { g->dispose(); });
  seq.setUnscaled();
}

void mgrAlert::playPhotoFlash() {
  auto g = flashGraph(platform::Color::white());
  auto seq = tw::sequence();
  seq.append(alphaTo(g, 0, 1, 0.08f));
  seq.append(alphaTo(g, 1, 0, 0.5f));
  seq.appendCallback([g] { g->dispose(); });
  seq.setUnscaled();
}

void mgrAlert::alertCoinToCurrency(float time, GObject* from, int count) {
  if (!from) return;
  Vector2 p = ObjExtentions::GetGlobalPosition(from);
  alertCoinToCurrency(time, p.x, p.y, count);
}

// Each coin is a separate icon flight to currencyWorldPos, read at the time of the call. A count
// of zero or less, a missing item row or an empty icon shows nothing.
void mgrAlert::alertCoinToCurrency(float time, float fromX, float fromY, int count) {
  auto row = db::get_item_db(kCoinItemId);
  if (!row || row->icon.empty()) return;
  for (int i = 0; i < count; ++i)
    burstOutAndJumpTo(row->icon, time, {fromX, fromY, 0}, {currencyWorldPos.x, currencyWorldPos.y, 0}, 0.5f);
}

std::shared_ptr<IconAnim> mgrAlert::takeIcon() { return Pool::Inst().getByKey<IconAnim>(IconAnim::kPoolKey); }

// Scale and alpha are reset first because a pooled icon keeps what its last flight left. The z of
// both points is dropped.
void mgrAlert::burstOutAndJumpTo(const std::string& url, float time, Vector3 from, Vector3 to, float scale,
                                 EmptyCallback callback) {
  auto icon = takeIcon();
  icon->setUrl(url);
  icon->setScale(1, 1);
  icon->setAlpha(1);
  Director::getLayer(PANEL_LAYER::UI_TOP)->addChild(icon);
  icon->burstOutAndJumpTo(time, {from.x, from.y}, {to.x, to.y}, scale, [icon, callback] {
    // Off the layer before it enters the pool, and the caller's callback comes last, so a flight
    // started there can already reuse this icon.
    icon->removeFromParent();
    Pool::Inst().putByKey<IconAnim>(IconAnim::kPoolKey, icon);
    if (callback) callback();
  });
}

// Borrows and returns an icon like burstOutAndJumpTo, but `scale` is not passed to the flight: a
// separate tween of the same duration takes the icon from 1 to it.
void mgrAlert::bezierTo(const std::string& url, float time, Vector3 from, Vector3 to, float scale,
                        EmptyCallback callback) {
  auto icon = takeIcon();
  icon->setUrl(url);
  icon->setScale(1, 1);
  icon->setAlpha(1);
  Director::getLayer(PANEL_LAYER::UI_TOP)->addChild(icon);
  icon->bezierTo(time, from, to, 0.5f, [icon, callback] {
    ObjExtentions::RemoveSelf(icon.get());
    Pool::Inst().putByKey<IconAnim>(IconAnim::kPoolKey, icon);
    if (callback) callback();
  });
  auto h = icon->handle<IconAnim>();
  tw::fromTo<float>([h](const float& v) { if (auto i = h.lock()) i->setScale(v, v); }, 1.0f, scale, time);
}

void mgrAlert::alertGameDebug() {
  if (!gameDebugList) {
    platform::log::warning("mgrAlert.alertGameDebug: no developer cheat list installed");
    return;
  }
  gameDebugList();
}

void mgrAlert::alertSuit(const std::string& suitId) {
  if (!suitScreen) {
    platform::log::warning("mgrAlert.alertSuit: no item offer screen installed");
    return;
  }
  suitScreen(suitId);
}

void mgrAlert::alertNumber(platform::Vector2 screenPos) {
  if (!numberBar) {
    platform::log::warning("mgrAlert.alertNumber: no number bar installed");
    return;
  }
  // The number is drawn only when a bar is set, so a call without one does not advance the shared
  // random sequence.
  numberBar(screenPos, platform::Random::range(1000, 10000));
}

void mgrAlert::alertNoEnough(const std::string& itemId) {
  auto row = db::get_item_db(itemId);
  // An unknown item gives no tip at all, whereas alertItemByText falls back to showing the raw id.
  if (!row) return;
  alertText(platform::codec::formatText(ObjExtentions::Lang(kNoEnoughTextId), ObjExtentions::Lang(row->name)));
}

void mgrAlert::alertItemByText(const ItemInfo& item, EmptyCallback) {
  auto row = db::get_item_db(item.itemId);
  std::string name = row ? ObjExtentions::Lang(row->name) : item.itemId;
  alertText(platform::codec::formatText(ObjExtentions::Lang(kItemTextId), name, item.count));
}

void mgrAlert::alertItemsByText(const std::vector<ItemInfo>* items, EmptyCallback) {
  if (!items) return;
  // One tip per entry, in order. The toast stack holds four, so with six different texts the last
  // two take over the toasts of the first two.
  for (const auto& it : *items) alertItemByText(it);
}

void mgrAlert::alertDownText(int textIdx) {
  // Assembled at run time: one picture per text index.
  std::string url = std::string("ui://main/") + "mark_0" + std::to_string(textIdx);
  if (downTextIcon_) {
    platform::ui::GTween::kill(downTextIcon_.get());
    tw::kill(platform::Ptr<platform::Object>(downTextIcon_));
    // The punch reads the current scale as its starting value, so an interrupted one would
    // otherwise leave its distorted size as the new base.
    downTextIcon_->setScale(1, 1);
    // The earlier timer would take the restarted picture away too soon.
    if (downTextIconTimer) downTextIconTimer->stop();
  } else {
    downTextIcon_ = takeIcon();
    Vector2 c = ToolsUI::getOffsetCenter(0, -200);
    downTextIcon_->setXY(c.x, c.y);
    downTextIcon_->setScale(1, 1);
    downTextIcon_->setAlpha(1);
  }
  downTextIcon_->setUrl(url);
  // Needed on every call, since the timer below takes the icon off the layer without releasing it.
  Director::getLayer(PANEL_LAYER::UI_TOP)->addChild(downTextIcon_);
  auto h = downTextIcon_->handle<IconAnim>();
  // The target set here is what lets the tw::kill above find this tween on the next call.
  tw::punch([h] { auto i = h.lock(); return i ? Vector3{i->scaleX(), i->scaleY(), 1} : Vector3{1, 1, 1}; },
            [h](const Vector3& v) { if (auto i = h.lock()) i->setScale(v.x, v.y); }, {0.5f, -0.4f, 0}, 1.0f, 5, 1)
      .setTarget(platform::Ptr<platform::Object>(downTextIcon_))
      .setUnscaled();
  // Fires 0.3 s after the one-second punch has ended.
  downTextIconTimer = Timer::callLater(1.3f, [] {
    downTextIconTimer.reset();
    if (downTextIcon_) ObjExtentions::RemoveSelf(downTextIcon_.get());
  });
}

void mgrAlert::alertItemTipIcon(const std::string& itemId, int amount, float x, float y) {
  if (x == 0 && y == 0) {
    x = GRoot::inst()->width() * 0.5f;
    y = GRoot::inst()->height() * 0.5f;
  }
  auto view = std::make_shared<ViewTipIcon>();
  // The lambda's copy keeps the view alive while it is being built. The data is filled in only
  // afterwards, because fillData skips nodes that are not bound yet.
  view->create([view, itemId, amount, x, y](bool ok) {
    if (!ok) return;
    Director::getLayer(PANEL_LAYER::TOP)->addChild(view);
    view->setXY(x, y);
    view->fillData(itemId, amount);
  });
}

void mgrAlert::alertWaitPrefab(const std::string& url, EmptyCallback callback) {
  // Shown before the load starts, so that a load finishing at once still hides it afterwards.
  Director::showWait(kWaitLoadRes);
  ResLoader::loadRes<platform::PrefabAsset>(url, [callback](std::shared_ptr<platform::PrefabAsset>) {
    Director::hideWait(kWaitLoadRes);
    if (callback) callback();
  });
}

void mgrAlert::alertEffect(const std::string& path, float x, float y, float z, float time) {
  auto tpl = ResLoader::getCache<platform::PrefabAsset>(path);
  if (!tpl) return;
  auto inst = platform::instantiate(*tpl);
  if (!inst) return;
  inst->transform()->setPosition({x, y, z});
  // The instance may be gone before the time is up, so the handle is checked again when the timer
  // fires.
  Timer::callLater(time, [inst] {
    if (auto go = inst.get()) platform::GameObject::destroyImmediate(go);
  });
}
