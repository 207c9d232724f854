/*
 * Shows floating damage numbers from a limited pool. init() must have made the container on the
 * bottom layer, or playItem() does nothing. itemList keeps the items in order of use: new ones are
 * created until max_size is reached, then the oldest is taken from the front and reused. Each item
 * builds its tween once in onCreate, and play() restarts it for every number.
 */
#include "battle_ui/widgets/CustomDamageNum.h"

#include <memory>

#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ToolsUI.h"
#include "platform/core/Frame.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"

using namespace platform::ui;
namespace tw = platform::tween;

platform::Ptr<GComponent> CustomDamageNum::centerNode;

namespace {
const int kResetHook = platform::registerResetHook("CustomDamageNum", [] { CustomDamageNum::resetForTests(); });
constexpr float kRiseTime = 0.3f;
constexpr float kFadeTime = 0.3f;
constexpr float kPopScale = 5;
}  // namespace

void CustomDamageNum::init() {
  // A second call keeps the existing container.
  if (centerNode) return;
  auto node = std::make_shared<GComponent>();
  node->setName(kContainerName);
  Director::getLayer(PANEL_LAYER::BOTTOM)->addChild(node);
  auto* root = GRoot::inst();
  // The container's origin lies at the middle of the root.
  node->setXY(root->width() / 2, root->height() / 2);
  centerNode = node;
}

void CustomDamageNum::playItem(const std::string& text, platform::Vector3 worldPos, platform::Color color) {
  auto container = centerNode.lock();
  if (!container) return;
  std::shared_ptr<CustomDamageNum> item;
  // The item at the front was started longest ago. It may still be running, in which case its
  // number is cut short. It is already a child of the container, so only new items are added.
  if (static_cast<int>(itemList.size()) >= max_size) {
    item = itemList.front();
    itemList.pop_front();
  } else {
    item = std::dynamic_pointer_cast<CustomDamageNum>(UIPackage::createObject("main", "CustomDamageNum"));
    // An object of another type or without its text field is dropped before it enters the
    // container or the pool.
    if (!item || !item->textDamage) return;
    container->addChild(item);
  }
  itemList.push_back(item);
  item->textDamage->setText(text);
  item->textDamage->setColor(color);
  item->play();
  auto local = ToolsUI::worldToLocalPoint(container.get(), worldPos);
  // worldToLocalPoint answers in the container's coordinates, which are the item's own; kLift
  // shifts the number along y from that point.
  item->setXY(local.x, local.y - kLift);
}

void CustomDamageNum::resetForTests() {
  centerNode.reset();
  itemList.clear();
}

void CustomDamageNum::getExportNodeNames() { textDamage = ExportViewTool::bindRequired<GTextField>(*this, "textDamage"); }

void CustomDamageNum::onCreate() {
  // Built once and restarted for every number.
  auto h = textDamage->handle<GObject>();
  auto y = [h](const float& v) {
    if (auto t = h.lock()) t->setY(v);
  };
  auto scale = [h](const float& v) {
    if (auto t = h.lock()) t->setScale(v, v);
  };
  auto alpha = [h](const float& v) {
    if (auto t = h.lock()) t->setAlpha(v);
  };
  // append starts a new step and join runs beside it. From 0 to 0.3 s the text moves to offset_y
  // and grows from 0 to 5; from 0.3 to 0.6 s it fades out and shrinks to 0.
  normalTween = tw::sequence();
  normalTween.append(tw::fromTo<float>(y, textDamage->y(), offset_y, kRiseTime));
  normalTween.join(tw::fromTo<float>(scale, 0.0f, kPopScale, kRiseTime));
  normalTween.append(tw::fromTo<float>(alpha, 1.0f, 0.0f, kFadeTime));
  normalTween.join(tw::fromTo<float>(scale, kPopScale, 0.0f, kFadeTime));
  // The finished tween must survive, since play() restarts it for the next number.
  normalTween.setAutoKill(false);
  normalTween.setTarget(platform::Ptr<platform::Object>(handle<GObject>()));
  // The callback locks a handle, so the item does not keep itself alive through its own tween.
  normalTween.onComplete([self = handle<CustomDamageNum>()] {
    if (auto s = self.lock()) s->onActionFinish();
  });
  // Nothing may run or show until the first play().
  normalTween.pause();
  setVisible(false);
}

void CustomDamageNum::play() {
  // The item was taken over before its animation ended, so the tween is halted and the text put
  // back before the restart.
  if (!isDone) {
    normalTween.pause();
    textDamage->setXY(0, 0);
    textDamage->setAlpha(0);
  }
  isDone = false;
  setVisible(true);
  normalTween.restart();
}

void CustomDamageNum::onActionFinish() {
  setVisible(false);
  // Marks a run that ended by itself; the hidden item stays in itemList for reuse.
  isDone = true;
}
