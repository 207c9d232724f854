/*
 * Shows short texts as a stack of reusable toasts. A tip event reaches playItem, which pulses a
 * live toast with the same text, or else creates one, or takes over the last list entry once the
 * list is full. The chosen toast moves to the front, plays as soon as its view is loaded, and
 * layout restacks the column. Both animations end in onActionFinish, which marks the toast done
 * but leaves it in the list for reuse.
 */
#include "framework/ui/ViewTipItem.h"

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"

using namespace platform::ui;
namespace tw = platform::tween;

std::shared_ptr<GComponent> ViewTipItem::centerNode;
std::vector<std::shared_ptr<ViewTipItem>> ViewTipItem::itemList;

namespace {
const int kReset = platform::registerResetHook("ViewTipItem", [] { ViewTipItem::resetForTests(); });
}

void ViewTipItem::resetForTests() {
  itemList.clear();
  centerNode.reset();
}

void ViewTipItem::init() {
  // The container doubles as the "already set up" flag, so the handler is not registered a second
  // time.
  if (centerNode) return;
  centerNode = std::make_shared<GComponent>();
  centerNode->setName(kCenterNodeName);
  centerNode->setOpaque(false);
  centerNode->setTouchable(false);
  Director::getLayer(PANEL_LAYER::TOP)->addChild(centerNode);
  centerNode->setXY(GRoot::inst()->width() * 0.5f, GRoot::inst()->height() * 0.5f);
  QFEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP, [](const std::any& e) { onMsgUiShowTip(e); });
}

// The pointer form of any_cast yields null on a type mismatch instead of throwing. A null C string
// or another payload type shows an empty tip.
void ViewTipItem::onMsgUiShowTip(const std::any& payload) {
  if (auto* s = std::any_cast<std::string>(&payload)) return playItem(*s);
  if (auto* c = std::any_cast<const char*>(&payload); c && *c) return playItem(*c);
  playItem("");
}

void ViewTipItem::playItem(const std::string& message) {
  if (!centerNode) init();
  // Finished toasts have their text cleared, so without the isDone test an empty message would
  // match one of them.
  for (auto& item : itemList)
    if (!item->isDone && item->equals(message)) {
      item->keepAnim();
      return;
    }
  std::shared_ptr<ViewTipItem> item;
  if (static_cast<int>(itemList.size()) >= max_size) {
    item = itemList.back();
    itemList.pop_back();
  } else {
    item = std::make_shared<ViewTipItem>();
    centerNode->addChild(item);
    // Built at once when the base package is loaded; otherwise it shows once it is (a failed
    // build is logged by the view and the text dropped).
    item->create([message](bool ok) {
      if (!ok) platform::log::warning("ViewTipItem: tip dropped, the toast could not be built: " + message);
    });
  }
  itemList.insert(itemList.begin(), item);
  // Stored before the view is loaded, so a repeat of the text finds this toast and the callback
  // below can tell whether it was reused.
  item->m_text = message;
  item->isDone = false;
  std::weak_ptr<ViewTipItem> weak = item;
  item->callIfLoaded([weak, message] {
    auto it = weak.lock();
    // Reused for another text meanwhile: that text wins.
    if (!it || it->m_text != message) return;
    it->setText(message);
    it->play();
  });
  layout();
}

// Newest lowest: four live toasts sit at y -50, -120, -190 and -260 from the container.
void ViewTipItem::layout() {
  float y = start_y;
  for (auto& item : itemList) {
    if (item->isDone) break;
    item->setY(y);
    y += delta_y;
  }
}

void ViewTipItem::getExportNodeNames() {
  animNode = ExportViewTool::bind<GObject>(*this, "animNode");
  textLabel = ExportViewTool::bind<GObject>(*this, "textLabel");
}

// Builds the normal run once: 0.2 s rise with fade-in, 2 s hold, 0.2 s fade-out.
void ViewTipItem::onCreate() {
  if (!animNode) return;
  auto node = animNode->handle<GObject>();
  std::weak_ptr<ViewTipItem> weak = std::dynamic_pointer_cast<ViewTipItem>(shared_from_this());
  normalTween = tw::sequence();
  normalTween.append(tw::fromTo<float>([node](const float& v) { if (auto n = node.lock()) n->setY(v); }, 0.0f, offset_y, 0.2f));
  normalTween.join(tw::fromTo<float>([node](const float& v) { if (auto n = node.lock()) n->setAlpha(v); }, 0.0f, 1.0f, 0.15f));
  normalTween.appendInterval(2.0f);
  normalTween.append(tw::fromTo<float>([node](const float& v) { if (auto n = node.lock()) n->setAlpha(v); }, 1.0f, 0.0f, 0.2f));
  normalTween.appendCallback([weak] {
    if (auto it = weak.lock()) it->onActionFinish();
  });
  // Kept after it ends, because play() restarts the same sequence.
  normalTween.setAutoKill(false).setUnscaled();
  normalTween.pause();
}

void ViewTipItem::setText(const std::string& text) {
  m_text = text;
  auto* label = textLabel;
  if (!label) return;
  label->setText(text);
  float rootW = GRoot::inst()->width();
  float w = label->width();
  if (auto* tf = dynamic_cast<GTextField*>(label)) w = tf->textWidth();
  // Shrinks text wider than the root: root 750 and text 1000 give 0.75. The w > 0 test prevents a
  // division by zero.
  float s = (w >= rootW && w > 0) ? rootW / w : 1.0f;
  label->setScale(s, s);
}

void ViewTipItem::play() {
  if (!animNode) return;
  // A pulse left running would fight over the alpha and then hide the toast through
  // onActionFinish.
  if (!isDone && keepTween) keepTween.pause();
  isDone = false;
  setVisible(true);
  animNode->setXY(0, 0);
  animNode->setAlpha(0);
  animNode->setScale(1, 1);
  normalTween.restart();
}

void ViewTipItem::keepAnim() {
  if (!animNode) return;
  // Otherwise the first run's end callback would hide the toast in the middle of the pulse.
  normalTween.pause();
  animNode->setAlpha(1);
  animNode->setY(offset_y);
  animNode->setScale(0, 0);
  if (!keepTween) {
    auto node = animNode->handle<GObject>();
    std::weak_ptr<ViewTipItem> weak = std::dynamic_pointer_cast<ViewTipItem>(shared_from_this());
    keepTween = tw::sequence();
    keepTween.append(tw::fromTo<float>([node](const float& v) { if (auto n = node.lock()) n->setScale(v, v); }, 0.0f, 1.0f, 0.2f));
    keepTween.appendInterval(2.0f);
    keepTween.append(tw::fromTo<float>([node](const float& v) { if (auto n = node.lock()) n->setAlpha(v); }, 1.0f, 0.0f, 0.2f));
    keepTween.appendCallback([weak] {
      if (auto it = weak.lock()) it->onActionFinish();
    });
    keepTween.setAutoKill(false).setUnscaled();
  }
  keepTween.restart();
  setText(m_text);
}

void ViewTipItem::onActionFinish() {
  setVisible(false);
  isDone = true;
  m_text.clear();
}
