// The shop screens in a tower-defence battle with its HUD (map 201): daybreak of the third day
// opens the unlock notice; from then a free-time tap on the shop opens the recruit screen, and
// after a recruit the skill shop.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle/world/CameraController.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle_ui/shop/CustomShopRoleItem.h"
#include "battle_ui/shop/Panel_gongxijiesuo.h"
#include "battle_ui/shop/Panel_shop.h"
#include "battle_ui/shop/Panel_shop_juese.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrRole.h"
#include "tests/battle_ui/shop/ShopFixture.h"

namespace {

// The test plays one tower-defence battle from the first day to a shop visit, with taps going from
// a world position through the camera and pointer into the HUD. Day changes are forced through
// monCreaterDayNight and free time through monCreater, so no real wave has to be fought. The steps
// build on each other: the notice must be confirmed before the shop is tapped, and a recruit must
// be made before the same tap leads to the skill shop.
constexpr platform::Vector2 kShopAt{6, 4};

class TowerDefenceShopsInBattle : public shop_test::ShopTest {
 protected:
  // A tap on the world point, through the HUD's click handling.
  void tapWorld(platform::Vector2 at) {
    // The camera can move during the battle, so the screen position is worked out at each tap
    // instead of being stored.
    auto* cam = GameManager::Inst->cameraCtrl->cam.get();
    const auto s = cam->worldToScreenPoint({at.x, at.y, 0});
    platform::input::Pointer::press(0, {s.x, s.y});
    runFrames(1);
    // Press and release fall on different frames, so the input code sees the pointer down and then
    // up, at one spot, as a click and not a drag.
    platform::input::Pointer::release(0, {s.x, s.y});
    runFrames(1);
  }
  static void freeTime() { GameManager::Inst->monCreater->nextWave(true); }
};

TEST_F(TowerDefenceShopsInBattle, TheThirdDayOpensTheNoticeThenTheShopTapRecruitsAndThenSells) {
  setUpBattle();
  auto hud = openHud("201");
  auto& days = *GameManager::Inst->monCreaterDayNight;
  // The first change of day must stay without a notice; the second brings dayIndex() to 2, which
  // is the third day because the index counts from zero.
  days.nextWave();
  runFrames(30);
  EXPECT_FALSE(isOpen<Panel_gongxijiesuo>());
  days.nextWave();
  ASSERT_EQ(GameManager::dayIndex(), 2);
  auto notice = built<Panel_gongxijiesuo>();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->textName->text(), ObjExtentions::Lang(Panel_gongxijiesuo::kShopOpenTextId));
  runFrames(40);
  ASSERT_NO_FATAL_FAILURE(press(notice->buttonOk, 40));
  EXPECT_FALSE(isOpen<Panel_gongxijiesuo>());

  freeTime();
  ASSERT_TRUE(GameManager::Inst->isFreeTime());
  // A fixed offer makes sure that role "310", the free one, is among the cards the tap brings up.
  mgrRole::zhaomuRoleList = std::vector<std::string>{"310", "311"};
  tapWorld(kShopAt);
  auto recruit = built<Panel_shop_juese>();
  ASSERT_TRUE(recruit);
  runFrames(40);
  CustomShopRoleItem* free = nullptr;
  for (int i = 0; i < recruit->listRole->numChildren(); ++i)
    if (auto* c = dynamic_cast<CustomShopRoleItem*>(recruit->listRole->getChildAt(i)); c && c->roleDb && c->roleDb->id == "310")
      free = c;
  ASSERT_TRUE(free);
  // 60 frames cover both the close of the screen and the hero switch, which ends after the tap.
  ASSERT_NO_FATAL_FAILURE(press(free->buttonStart, 60));
  EXPECT_EQ(GameManager::heroId, "310");
  EXPECT_FALSE(isOpen<Panel_shop_juese>());

  // The recruit must not have used up the free time, as the second tap needs it as well.
  ASSERT_TRUE(GameManager::Inst->isFreeTime());
  tapWorld(kShopAt);
  auto shop = built<Panel_shop>();
  ASSERT_TRUE(shop);
  EXPECT_TRUE(isOpen<Panel_shop>());
  EXPECT_FALSE(isOpen<Panel_shop_juese>());
}

}  // namespace
