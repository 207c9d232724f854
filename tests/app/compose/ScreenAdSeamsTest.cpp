// The screens' ad hooks as the composition wires them: every one reaches the ad point manager.
#include <any>
#include <memory>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "framework/ui/ScreenAdHooks.h"
#include "platform/ui/GComponent.h"
#include "tests/channel/ads/AdFixture.h"

namespace {

class ScreenAdSeams : public ad_test::AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    compose::installSeams();
    mgrAdv::hotfixVex();
  }
};

TEST_F(ScreenAdSeams, EveryHookReachesTheAdPointManager) {
  auto& ads = ScreenAdHooks::ads();
  auto button = std::make_shared<platform::ui::GComponent>();
  button->setVisible(false);
  ScreenAdHooks::checkAdvUi("plain", button.get());
  EXPECT_TRUE(button->visible());
  ScreenAdHooks::checkAdvUi("missing", button.get());
  EXPECT_FALSE(button->visible());
  ASSERT_EQ(sent("/c/postBulkstat").size(), 1u);  // the offer statistic of "plain"

  EXPECT_TRUE(ads.dispatchAdv("plain", "p", true, false));
  EXPECT_EQ(sent("/c/openAdv").size(), 1u);
  ads.onNativeAdvClick("cell", std::any(AdvUserData{"cell", std::nullopt, false}));
  ads.onNativeAdvClick("cell", std::any());
  auto clicks = sent("/c/clickNativeAdv");
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0]["userData"], R"({"advName":"cell","param":null,"bClick":true})");
  EXPECT_EQ(clicks[1]["userData"], "null");  // no context
  ads.closeAdv("plain");
  EXPECT_EQ(sent("/c/closeAdv").size(), 1u);

  // No local banner screen is open; the cross-promotion view is the channel's.
  EXPECT_EQ(ads.findLocalBanner(), nullptr);
  EXPECT_TRUE(ads.makeJumpSingleView);
}

}  // namespace
