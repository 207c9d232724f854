#include "battle_ui/widgets/CustomDamageNum.h"

#include <memory>

#include "framework/ui/Director.h"
#include "platform/core/Frame.h"
#include "platform/ui/GRoot.h"

platform::Ptr<platform::ui::GComponent> CustomDamageNum::centerNode;

namespace {
const int kResetHook = platform::registerResetHook("CustomDamageNum", [] { CustomDamageNum::resetForTests(); });
}

void CustomDamageNum::init() {
  if (centerNode) return;
  auto node = std::make_shared<platform::ui::GComponent>();
  node->setName(kContainerName);
  Director::getLayer(PANEL_LAYER::BOTTOM)->addChild(node);
  auto* root = platform::ui::GRoot::inst();
  node->setXY(root->width() / 2, root->height() / 2);
  centerNode = node;
}

void CustomDamageNum::playItem(const std::string& text, platform::Vector3 worldPos, platform::Color color) {
  Item& item = played_[static_cast<size_t>(playedCount_ % kMaxItems)];
  item.text = text;
  item.worldPos = worldPos;
  item.color = color;
  ++playedCount_;
}

void CustomDamageNum::resetForTests() {
  centerNode.reset();
  playedCount_ = 0;
}
