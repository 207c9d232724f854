// Fixture of the guide tests: the progression managers' fixture with the UI root at the design
// size (1024 x 576), the director's layers and the shipped guide package.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/Director.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "progression/guide/PanelGuide.h"
#include "tests/support/ProgressionFixture.h"
#include "tests/support/UiDriver.h"

namespace guide_test {

class GuideTest : public testing_support::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
    Director::init();
    ASSERT_NE(testing_support::UiDriver::addShippedPackage("PanelGuide"), nullptr);
  }

  // A plain w x h node at (x, y) of the bottom screen layer (or of `parent`).
  static platform::ui::GGraph* addNode(const std::string& name, float x, float y, float w, float h,
                                       platform::ui::GComponent* parent = nullptr) {
    auto node = std::make_shared<platform::ui::GGraph>();
    node->setName(name);
    node->drawRect(w, h, 0, platform::Color::clear(), platform::Color::white());
    node->setXY(x, y);
    (parent ? parent : Director::getLayer(PANEL_LAYER::BOTTOM))->addChild(node);
    return node.get();
  }

  static std::shared_ptr<PanelGuide> guideScreen() { return Director::findPanel<PanelGuide>(); }
};

}  // namespace guide_test
