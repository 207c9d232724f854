// The building popups on the wall map 201 with the tower-defence hero: the build menu of a spot or
// vehicle base (groups, rows, greying, paying only once built), the upgrade popup (costs, levels,
// the recycle refund, following taps, the boat), the repair popup, and the taps of the battle
// that open them.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/BattleSeams.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/entity/EntityTower.h"
#include "battle/world/CameraController.h"
#include "battle_ui/buildings/BuildingPopup.h"
#include "battle_ui/buildings/CustomBuildingItem.h"
#include "battle_ui/buildings/CustomCostItem.h"
#include "battle_ui/buildings/Panel_jianzao.h"
#include "battle_ui/buildings/Panel_jianzhushengji.h"
#include "battle_ui/buildings/Panel_jianzhuxiufu.h"
#include "battle_ui/hud/HudSeams.h"
#include "channel/records/AdvUserData.h"
#include "combat/tower/VehicleTowers.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/MSG.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ScaleButton.h"
#include "framework/ui/PanelDialog.h"
#include "framework/data/vex_db.h"
#include "channel/ads/mgrAdv.h"
#include "platform/scene/GameObject.h"
#include "framework/ui/ToolsUI.h"
#include "combat/skill/mgrSkill.h"
#include "progression/maps/mgrMap.h"
#include "platform/codec/Format.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/MessageLog.h"
#include "tests/support/UiDriver.h"

namespace {

using platform::Json;
using testing_support::MessageLog;
using testing_support::UiDriver;

// Expected texts go through the same language table as the screens, so the tests compare by text
// id and hold for whatever wording is configured.
std::string lang(const char* id) { return mgrLanguage::get(id); }

// Builds one level row for a building_up_db patch. idx starts at 0, so level 1 reads idx 0 and
// level 2 reads idx 1. A merge patch replaces arrays whole, so a patched table must list every
// level the test needs. An item cost is a pair of strings, id then count: {"2", "1"} is one piece
// of item 2.
Json upRow(const std::string& id, int idx, int costExp, Json item1 = Json::array(), const std::string& skill = "",
           int fixCost = 10) {
  return {{"id", id},     {"idx", idx},         {"hp", 200},  {"costExp", costExp}, {"costItem1", item1},
          {"costItem2", Json::array()}, {"skillId", skill}, {"radius", 0.5}, {"fixCost", fixCost},
          {"normalAnim", "normal"}, {"deadAnim", "dead"}};
}

// Fixture for the building popups. A test calls openMap() first, since gm is null until then, and
// opens popups through BattleSeams or through real taps. The helpers run enough frames for loading
// and animation before they look a panel up. GameManager::curExp is static and openMap() does not
// set it, so a test that checks a payment sets it itself.
class BuildingScreens : public hud_test::HudTest {
 protected:
  // The HUD on map 201 (or `mapId`) with the tower-defence hero, in free time.
  void openMap(const Json& patch = Json::object(), const std::string& mapId = "201") {
    // The patch has to be installed before prepareBattle(), because the battle is built from the
    // configuration in force at that moment.
    setUpBattle(patch);
    compose::BattleStart s;
    s.mapId = mapId;
    s.heroId = "300";
    // ASSERT_ macros return from the current function only and need it to be void, which is why
    // the setup reports through them instead of returning a result.
    ASSERT_TRUE(compose::prepareBattle(s));
    hud = Director::openPanel<PanelGame>();
    runFrames(10);
    ASSERT_TRUE(hud->isLoaded());
    gm = GameManager::Inst;
    // The order matters: freeTime() comes after the wave call, so its flag and countdown overwrite
    // what the wave left there.
    gm->monCreater->nextWave(true);
    freeTime();
    runFrames(30);
  }
  // Free time again, longer than any test (a first tower built starts the defence).
  void freeTime() {
    gm->monCreater->isFreeTime = true;
    gm->monCreater->leftNextWaveTime = 1000;
    // Asks the battle's own query rather than the flag just written, so a broken setup shows up
    // here and not later as a popup that did not open.
    ASSERT_TRUE(gm->isFreeTime());
  }
  // Buildings of one role id, in the order of buildingList. Empty entries and buildings without
  // role data are skipped. The result is a copy holding shared pointers, so it stays valid when
  // the battle adds or removes buildings.
  std::vector<std::shared_ptr<EntityBuilding>> all(const std::string& id) const {
    std::vector<std::shared_ptr<EntityBuilding>> out;
    for (auto& b : gm->buildingList)
      if (b && b->roleDb && b->roleDb->id == id) out.push_back(b);
    return out;
  }
  // Null when the map has no such building; tests that depend on one assert the result before
  // using it.
  std::shared_ptr<EntityBuilding> first(const std::string& id) const {
    auto list = all(id);
    return list.empty() ? nullptr : list.front();
  }
  // A tower of `id` built at `at` and brought to `level`.
  std::shared_ptr<EntityBuilding> tower(const std::string& id, platform::Vector2 at = {3, -3}, int level = 1) {
    // The position is set after creation and a few frames run before the levels are raised. Levels
    // go up by direct onLvup() calls, two of them for level 3, without the popup. The loop ends
    // only when the level is reached, so ask for one the building can have.
    auto t = gm->createTower(id);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(t);
    t->setBornPosition(at);
    runFrames(5);
    while (t->level < level) t->onLvup();
    return t;
  }
  // The panel if it is ready for use: found, loaded and not on its way out. Otherwise null, so a
  // test can assert the result directly.
  template <class T>
  std::shared_ptr<T> open() {
    auto p = Director::findPanel<T>();
    return p && !p->isClosing() && p->isLoaded() ? p : nullptr;
  }
  // Weaker than open(): a panel that is still loading counts as shown. That makes
  // EXPECT_FALSE(shown<T>()) the stricter check that nothing was opened.
  template <class T>
  static bool shown() {
    auto p = Director::findPanel<T>();
    return p && !p->isClosing();
  }
  // Goes in through the seam the battle uses, without a tap. The 40 frames cover loading and the
  // opening animation; the helpers for the other two popups wait equally long.
  std::shared_ptr<Panel_jianzao> openMenu(EntityBuilding& at) {
    BattleSeams::openBuildMenu(at);
    runFrames(40);
    return open<Panel_jianzao>();
  }
  std::shared_ptr<Panel_jianzhushengji> openUpgrade(EntityBuilding& b) {
    BattleSeams::openBuildingUpgrade(b);
    runFrames(40);
    return open<Panel_jianzhushengji>();
  }
  // Gives null for a building that still stands, since the repair popup then closes by itself
  // within these frames.
  std::shared_ptr<Panel_jianzhuxiufu> openRepair(EntityBuilding& b) {
    BattleSeams::openBuildingRepair(b);
    runFrames(40);
    return open<Panel_jianzhuxiufu>();
  }
  // Finds the row by the id of the building it offers, not by position, so the tests do not depend
  // on the order of the menu. Null when the menu has no such row.
  static CustomBuildingItem* row(Panel_jianzao& menu, const std::string& id) {
    for (int i = 0; i < menu.listBuilding->numChildren(); ++i)
      if (auto* r = dynamic_cast<CustomBuildingItem*>(menu.listBuilding->getChildAt(i)); r && r->buildDb && r->buildDb->id == id)
        return r;
    return nullptr;
  }
  static std::vector<std::string> costTexts(platform::ui::GList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.numChildren(); ++i)
      if (auto* c = dynamic_cast<CustomCostItem*>(list.getChildAt(i)))
        out.push_back(c->spriteIcon->url() + " " + c->textCount->text());
    return out;
  }
  // Clicks through the UI driver, so a node that cannot be clicked fails the test. The ASSERT ends
  // only this function; a caller that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
  static void press(platform::ui::GObject* node) { ASSERT_TRUE(UiDriver::click(node)) << node->name(); }
  // A tap on the battle at world point `at` through the pointer, handled by the HUD.
  void tapWorld(platform::Vector2 at) {
    // Projects the world point with the battle camera, so the tap lands on the building wherever
    // the camera stands. Press and release fall in separate frames to be seen as two events.
    auto* cam = gm->cameraCtrl->cam.get();
    auto s = cam->worldToScreenPoint({at.x, at.y, 0});
    platform::input::Pointer::press(0, {s.x, s.y});
    runFrames(1);
    platform::input::Pointer::release(0, {s.x, s.y});
    runFrames(1);
    // The seam takes no position, so it has to run after the pointer events above. It may be
    // unset, hence the test before the call.
    if (HudSeams::clickBuilding) HudSeams::clickBuilding();
    runFrames(40);
  }

  std::shared_ptr<PanelGame> hud;
  // Not owned; set by openMap() once the HUD has loaded.
  GameManager* gm = nullptr;
};

// ---- the build menu ------------------------------------------------------------------------------

TEST_F(BuildingScreens, BuildMenuScreen_TheContextChoosesTheGroup) {
  // groupOf() is static and needs no battle, so it is checked before the map opens. 5 shares group
  // 1 with 1, while 10 and 13 have groups of their own.
  EXPECT_EQ(Panel_jianzao::groupOf(1), 1);
  EXPECT_EQ(Panel_jianzao::groupOf(10), 2);
  EXPECT_EQ(Panel_jianzao::groupOf(13), 3);
  EXPECT_EQ(Panel_jianzao::groupOf(5), 1);
  openMap();
  // Built after openMap(), because the first case takes its expected list from the installed map
  // configuration.
  struct Case {
    const char* context;
    std::vector<std::string> offered;
  } cases[] = {{"921", mgrMap::getAllBuildTower("201", 1)}, {"3601", {"3602"}}};
  for (const auto& c : cases) {
    auto at = first(c.context);
    ASSERT_TRUE(at) << c.context;
    auto menu = openMenu(*at);
    ASSERT_TRUE(menu) << c.context;
    EXPECT_EQ(menu->ids, c.offered) << c.context;
    EXPECT_EQ(menu->listBuilding->numChildren(), static_cast<int>(c.offered.size()));
    // The menu is closed and given time to go before the next case, so that the next lookup cannot
    // find this one.
    press(menu->buttonClose);
    runFrames(30);
    EXPECT_FALSE(shown<Panel_jianzao>());
  }
}

TEST_F(BuildingScreens, BuildMenuScreen_RowsShowSkillsCostsAndGreying) {
  openMap();
  // 12 lies between the prices: enough for 3110, which costs 10, and too little for 3121.
  GameManager::curExp = 12;
  auto spot = first("921");
  ASSERT_TRUE(spot);
  auto menu = openMenu(*spot);
  ASSERT_TRUE(menu);
  // Experience cost, a skill, affordable.
  auto* r3110 = row(*menu, "3110");
  ASSERT_TRUE(r3110);
  EXPECT_EQ(costTexts(*r3110->listCostItem), std::vector<std::string>{"ui://main/Gem1 10"});
  EXPECT_FALSE(r3110->grayed());
  EXPECT_EQ(r3110->textDesc->text(), ObjExtentions::Lang(mgrSkill::getSkill("3110")->desc));
  EXPECT_EQ(r3110->textName->text(), ObjExtentions::Lang("role_name_3110"));
  // No skill on its first level: an empty description; too dear: greyed.
  auto* r3121 = row(*menu, "3121");
  ASSERT_TRUE(r3121);
  EXPECT_EQ(r3121->textDesc->text(), "");
  EXPECT_TRUE(r3121->grayed());
  // No experience cost: only the item row, greyed without the coins.
  auto* r3113 = row(*menu, "3113");
  ASSERT_TRUE(r3113);
  EXPECT_EQ(costTexts(*r3113->listCostItem), std::vector<std::string>{"ui://icon/item_2 2"});
  EXPECT_TRUE(r3113->grayed());
  // The prerequisite skill the new hero lacks.
  auto* r3112 = row(*menu, "3112");
  ASSERT_TRUE(r3112);
  EXPECT_TRUE(r3112->grayed());
  // The hint about the missing skill takes the place of the row's description.
  EXPECT_EQ(r3112->textDesc->text(), lang("7"));
}

TEST_F(BuildingScreens, BuildMenuScreen_BuildingOnASpotPaysAndReplacesTheSpot) {
  openMap();
  MessageLog tips{BASE_MSG::UI_SHOW_TIP};
  // Count and position are taken before building, because the spot is gone afterwards.
  const size_t spots = all("921").size();
  auto spot = first("921");
  const auto at = spot->bornPosition();
  GameManager::curExp = 12;
  auto menu = openMenu(*spot);
  ASSERT_TRUE(menu);
  // A missing prerequisite tips "7" and pays nothing.
  menu->onClickItem(*row(*menu, "3112"));
  EXPECT_EQ(tips.texts(BASE_MSG::UI_SHOW_TIP), std::vector<std::string>{lang("7")});
  EXPECT_FLOAT_EQ(GameManager::curExp, 12);
  // Too little experience tips "21" and builds nothing.
  tips.clear();
  // Calls the menu's handler directly, so the refusal is checked in the handler itself and does
  // not rest on the greyed look of the row. The tips were cleared first, so only this click's
  // message is compared.
  menu->onClickItem(*row(*menu, "3121"));
  EXPECT_EQ(tips.texts(BASE_MSG::UI_SHOW_TIP), std::vector<std::string>{lang("21")});
  EXPECT_TRUE(all("3121").empty());
  EXPECT_TRUE(shown<Panel_jianzao>());

  ASSERT_NO_FATAL_FAILURE(press(row(*menu, "3110")));
  runFrames(30);
  auto built = first("3110");
  ASSERT_TRUE(built);
  EXPECT_EQ(built->bornPosition(), at);
  // 12 in hand less the price of 10 leaves 2.
  EXPECT_FLOAT_EQ(GameManager::curExp, 2);
  EXPECT_EQ(all("921").size(), spots - 1);
  // The test still holds the old spot, so its address cannot be reused by a new building and the
  // search by pointer is exact.
  EXPECT_EQ(std::find(gm->buildingList.begin(), gm->buildingList.end(), spot), gm->buildingList.end());
  EXPECT_FALSE(shown<Panel_jianzao>());
}

TEST_F(BuildingScreens, BuildMenuScreen_ARowThatBuildsNothingKeepsThePayment) {
  // A tower whose class has no kind: the build fails, logged, and nothing is paid.
  openMap({{"role_db", {{"3110", {{"classId", 99}}}}}});
  // Far more than the price of 10, so the build cannot be turned down for lack of experience and
  // the failed creation is what gets tested.
  GameManager::curExp = 50;
  auto spot = first("921");
  auto menu = openMenu(*spot);
  ASSERT_TRUE(menu);
  menu->onClickItem(*row(*menu, "3110"));
  EXPECT_FLOAT_EQ(GameManager::curExp, 50);
  // The spot must also survive the failed build, or the player would lose the place to build on.
  EXPECT_NE(std::find(gm->buildingList.begin(), gm->buildingList.end(), spot), gm->buildingList.end());
}

TEST_F(BuildingScreens, BuildMenuScreen_ABoatBuiltOnItsBaseLeavesTheBase) {
  openMap(Json::object(), "202");
  auto base = first("3701");
  ASSERT_TRUE(base);
  GameManager::curExp = 100;
  auto menu = openMenu(*base);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->ids, std::vector<std::string>{"3702"});
  menu->onClickItem(*row(*menu, "3702"));
  runFrames(30);
  auto boat = std::dynamic_pointer_cast<TowerBoat>(first("3702"));
  ASSERT_TRUE(boat);
  EXPECT_EQ(boat->bornPosition(), base->bornPosition());
  EXPECT_EQ(boat->parent(), base->parent());
  EXPECT_EQ(first("3701"), base) << "the base stays under its boat";
  // The boat costs 20: 100 less 20 leaves 80.
  EXPECT_FLOAT_EQ(GameManager::curExp, 80);
}

TEST_F(BuildingScreens, BuildMenuScreen_OpeningClosesAnOpenUpgradePopup) {
  openMap();
  auto t = tower("3110");
  ASSERT_TRUE(openUpgrade(*t));
  ASSERT_TRUE(openMenu(*first("921")));
  runFrames(30);
  EXPECT_FALSE(shown<Panel_jianzhushengji>());
  // Read after the upgrade popup has finished closing, so that close must have left the flag of
  // the open menu standing.
  EXPECT_TRUE(BattleSeams::shopOrBuildOpening());
}

// ---- the upgrade popup ---------------------------------------------------------------------------

TEST_F(BuildingScreens, BuildingUpgradeScreen_CostRowsOfALevelRow) {
  using C = Panel_jianzhushengji::CostItem;
  // The rules of a cost list: old entries are dropped, experience comes first under an empty id
  // and only when above 0, and an item counts only with exactly two fields, id and count. So {"2"}
  // and {"5", "1", "9"} add nothing, and the third case keeps just the 10 experience.
  struct Case {
    int exp;
    std::vector<std::string> item1, item2;
    std::vector<C> rows;
  } cases[] = {
      {0, {"2", "3"}, {}, {{"2", 3}}},
      {10, {"2", "3"}, {"5", "1"}, {{"", 10}, {"2", 3}, {"5", 1}}},
      {10, {"2"}, {"5", "1", "9"}, {{"", 10}}},
      {0, {}, {}, {}},
  };
  for (const auto& c : cases) {
    db_d::building_up_db r;
    r.costExp = c.exp;
    r.costItem1 = c.item1;
    r.costItem2 = c.item2;
    std::vector<C> list{{"old", 1}};
    Panel_jianzhushengji::resetItems(list, r);
    EXPECT_EQ(list, c.rows) << c.exp;
  }
}

TEST_F(BuildingScreens, BuildingUpgradeScreen_UpgradingPaysAndShowsTheNextLevelUpToTheLast) {
  openMap();
  auto t = tower("3111");
  auto up = openUpgrade(*t);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->textName->text(), platform::codec::formatText(lang("49"), 1, ObjExtentions::Lang("role_name_3111")));
  // The popup lists the price of the step to level 2, not what level 1 cost.
  EXPECT_EQ(costTexts(*up->listCostItem), (std::vector<std::string>{"ui://main/Gem1 25", "ui://icon/item_2 1"}));
  EXPECT_EQ(up->textDesc->text(), "") << "the next row has no skill";
  EXPECT_TRUE(up->buttonLvup->visible());

  MessageLog tips{BASE_MSG::UI_SHOW_TIP};
  // 10 is below the price of 25: the press brings a tip and leaves the level alone.
  GameManager::curExp = 10;
  press(up->buttonLvup);
  EXPECT_EQ(tips.texts(BASE_MSG::UI_SHOW_TIP), std::vector<std::string>{lang("21")});
  EXPECT_EQ(t->level, 1);

  // Exactly one item 2 and 30 experience: after the upgrade 30 - 25 = 5 experience and no item
  // remain.
  GameManager::curExp = 30;
  gm->addItem("2", 1);
  press(up->buttonLvup);
  EXPECT_EQ(t->level, 2);
  EXPECT_FLOAT_EQ(GameManager::curExp, 5);
  EXPECT_EQ(gm->getItemCount("2"), 0);
  // The last level: no upgrade, no cost rows, the current skill.
  EXPECT_FALSE(up->buttonLvup->visible());
  EXPECT_EQ(up->listCostItem->numItems(), 0);
  EXPECT_EQ(up->textName->text(), platform::codec::formatText(lang("49"), 2, ObjExtentions::Lang("role_name_3111")));
  EXPECT_EQ(up->textDesc->text(), "");
  EXPECT_TRUE(shown<Panel_jianzhushengji>());
}

TEST_F(BuildingScreens, BuildingUpgradeScreen_TheLastLevelDescribesItsOwnSkill) {
  // The patch replaces the tower's rows with a single one, so level 1 is already the last level
  // and the text has to come from the row in use instead of the next one.
  openMap({{"building_up_db", {{"3110", Json::array({upRow("3110", 0, 10, Json::array(), "3110")})}}}});
  auto t = tower("3110");
  auto up = openUpgrade(*t);
  ASSERT_TRUE(up);
  EXPECT_FALSE(up->buttonLvup->visible());
  EXPECT_EQ(up->listCostItem->numItems(), 0);
  EXPECT_EQ(up->textDesc->text(), ObjExtentions::Lang(mgrSkill::getSkill("3110")->desc));
}

TEST_F(BuildingScreens, BuildingUpgradeScreen_RecyclingRefundsEveryLevelAndBringsTheSpotBack) {
  openMap({{"building_up_db",
            {{"3110", Json::array({upRow("3110", 0, 10, Json::array({"2", "1"})), upRow("3110", 1, 20),
                                   upRow("3110", 2, 30, Json::array({"5", "2"})), upRow("3110", 3, 40)})}}}});
  // Level 3 stands for rows 0 to 2. Row 3, at 40 experience, was never reached and must not be
  // refunded.
  auto t = tower("3110", {3, -3}, 3);
  // A second tower of the same id, so that only the object id can tell the two apart.
  auto other = tower("3110", {-3, -3});
  const size_t spots = all("921").size();
  auto up = openUpgrade(*t);
  ASSERT_TRUE(up);
  GameManager::curExp = 0;
  // Another point, or another building's object id, is ignored.
  AdvUserData data;
  // The first message has the right building with the wrong ad point, the second the right point
  // with the wrong building. Both parts must match before anything is refunded.
  data.advName = "rnd_skill";
  data.param = std::to_string(t->objectId);
  QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_SUC, data);
  data.advName = Panel_jianzhushengji::kRecycleAdPoint;
  data.param = std::to_string(other->objectId);
  QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_SUC, data);
  EXPECT_FLOAT_EQ(GameManager::curExp, 0);
  EXPECT_EQ(all("3110").size(), 2u);

  data.param = std::to_string(t->objectId);
  QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_SUC, data);
  runFrames(30);
  // 10 + 20 + 30 = 60. Row 0 also gives back one of item 2, and row 2 gives back two of item 5.
  EXPECT_FLOAT_EQ(GameManager::curExp, 60);
  EXPECT_EQ(gm->getItemCount("2"), 1);
  EXPECT_EQ(gm->getItemCount("5"), 2);
  EXPECT_EQ(all("3110"), std::vector<std::shared_ptr<EntityBuilding>>{other});
  // Asserted first because the next line reads back(), which needs a list that is not empty. The
  // new spot must stand where the tower was born.
  ASSERT_EQ(all("921").size(), spots + 1);
  EXPECT_EQ(all("921").back()->bornPosition(), (platform::Vector2{3, -3}));
  EXPECT_FALSE(shown<Panel_jianzhushengji>());
}

TEST_F(BuildingScreens, BuildingUpgradeScreen_RecyclingAsksForTheAdOrRequestsItAtOnce) {
  openMap();
  auto ads = platform::GameObject::create("Ads");
  ads->addComponent<mgrAdv>();
  runFrames(1);
  // Every request starts a cool-down, so a request shows as the point cooling down.
  db::vex_db::ad_video_cds = std::vector<int>(21, 30);
  // Called after the cool-down table is written, so that the manager works with the new values.
  mgrAdv::hotfixVex();
  runFrames(1);
  auto t = tower("3110");
  auto up = openUpgrade(*t);
  ASSERT_TRUE(up);
  const std::string point = Panel_jianzhushengji::kRecycleAdPoint;

  // With confirmation on, the click opens a question. Answering no must leave the ad point ready,
  // which checkCd() reports as true.
  db::vex_db::b_adv_confirm = true;
  up->on_click_buttonAdvRemove();
  runFrames(40);
  auto dialog = Director::findPanel<PanelDialog>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->text_desc->text(), Panel_jianzhushengji::kRecycleQuestion);
  EXPECT_TRUE(mgrAdv::checkCd(point)) << "nothing requested before the answer";
  ASSERT_TRUE(UiDriver::click(dialog->button_no));
  runFrames(40);
  EXPECT_TRUE(mgrAdv::checkCd(point));

  db::vex_db::b_adv_confirm = false;
  up->on_click_buttonAdvRemove();
  // False means the point is cooling down, which is the trace a request leaves.
  EXPECT_FALSE(mgrAdv::checkCd(point)) << "requested at once";
  EXPECT_EQ(first("3110"), t) << "the refund waits for the ad's success";
  platform::destroy(ads.get());
}

TEST_F(BuildingScreens, BuildingUpgradeScreen_ATapOnAnotherBuildingWithinTheGuardMovesThePopup) {
  openMap();
  auto a = tower("3110", {3, -3});
  auto b = tower("3111", {-3, -3});
  auto up = openUpgrade(*a);
  ASSERT_TRUE(up);
  runFrames(2);
  // The close catcher's tap ends over B: the battle opens B's popup, the close is ignored.
  BattleSeams::openBuildingUpgrade(*b);
  // The guard counts from the latest opening. The panel has been up for more than 40 frames, yet a
  // close right after B's opening has no effect, while the same call 30 frames later closes it.
  up->on_click_buttonClose();
  runFrames(30);
  EXPECT_TRUE(shown<Panel_jianzhushengji>());
  EXPECT_EQ(up->entity(), b);
  EXPECT_EQ(Director::findPanel<Panel_jianzhushengji>(), up) << "one instance";
  // Past the guard a tap outside closes it.
  up->on_click_buttonClose();
  runFrames(30);
  EXPECT_FALSE(shown<Panel_jianzhushengji>());
}

TEST_F(BuildingScreens, BuildingUpgradeScreen_AGoneBuildingClosesThePopup) {
  openMap();
  auto t = tower("3110");
  ASSERT_TRUE(openUpgrade(*t));
  // The test keeps its own pointer to the tower, so the object outlives its removal; the popup has
  // to notice that the building has left the battle.
  gm->removeTower(*t);
  runFrames(30);
  EXPECT_FALSE(shown<Panel_jianzhushengji>());
}

TEST_F(BuildingScreens, BuildingUpgradeScreen_WallsAndBoats) {
  openMap(Json::object(), "202");
  // A wall can be neither recycled nor boarded, so both buttons are hidden.
  auto up = openUpgrade(*gm->wall);
  ASSERT_TRUE(up);
  EXPECT_FALSE(up->buttonAdvRemove->visible());
  EXPECT_FALSE(up->buttonOnBoat->visible());
  up->close(true);
  runFrames(5);

  auto boat = std::dynamic_pointer_cast<TowerBoat>(gm->createTower("3702"));
  ASSERT_TRUE(boat);
  runFrames(5);
  up = openUpgrade(*boat);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->comGroup->getControllerAt(0)->selectedIndex(), Panel_jianzhushengji::kBoatPage);
  EXPECT_TRUE(up->buttonOnBoat->visible());
  // Boarding puts the hero on the boat and closes the popup, so it is opened again below to see
  // the button gone.
  press(up->buttonOnBoat);
  runFrames(30);
  EXPECT_TRUE(boat->bOnHero);
  EXPECT_FALSE(shown<Panel_jianzhushengji>());
  up = openUpgrade(*boat);
  ASSERT_TRUE(up);
  EXPECT_FALSE(up->buttonOnBoat->visible()) << "the hero is aboard";
}

// ---- the repair popup ----------------------------------------------------------------------------

TEST_F(BuildingScreens, BuildingRepairScreen_RepairsForTheLevelPrice) {
  // Level 1 repairs for 0 and level 2 for 15, so the price shown proves which row was read.
  openMap({{"building_up_db", {{"3110", Json::array({upRow("3110", 0, 10, Json::array(), "", 0),
                                                      upRow("3110", 1, 10, Json::array(), "", 15)})}}}});
  auto t = tower("3110", {3, -3}, 2);
  // Far above the 200 hit points of the row, so one blow is enough to kill the tower.
  t->hurt(100000, 1, 0);
  runFrames(5);
  ASSERT_TRUE(t->isDead);
  auto rep = openRepair(*t);
  ASSERT_TRUE(rep);
  EXPECT_EQ(rep->textLevel->text(), lang("13") + "2");
  EXPECT_EQ(rep->textName->text(), ObjExtentions::Lang("role_name_3110"));
  EXPECT_EQ(rep->buttonLvup->getChild("name")->text(), lang("45"));
  EXPECT_EQ(rep->price, 15);
  EXPECT_EQ(rep->buttonLvup->title(), "15");

  MessageLog tips{BASE_MSG::UI_SHOW_TIP};
  GameManager::curExp = 10;
  press(rep->buttonLvup);
  EXPECT_EQ(tips.texts(BASE_MSG::UI_SHOW_TIP), std::vector<std::string>{lang("21")});
  EXPECT_TRUE(t->isDead);
  EXPECT_TRUE(shown<Panel_jianzhuxiufu>());

  // 20 less the price of 15 leaves 5, and the tower comes back with full hit points.
  GameManager::curExp = 20;
  press(rep->buttonLvup);
  runFrames(30);
  EXPECT_FALSE(t->isDead);
  EXPECT_FLOAT_EQ(t->curHp(), t->roleData->maxHp);
  EXPECT_FLOAT_EQ(GameManager::curExp, 5);
  EXPECT_FALSE(shown<Panel_jianzhuxiufu>());

  // Price 0 at level 1 repairs without experience.
  t->level = 1;
  // The level was written directly, so resetUp() has to bring the tower's data in line with it
  // before the next blow.
  t->resetUp();
  t->hurt(100000, 1, 0);
  runFrames(5);
  rep = openRepair(*t);
  ASSERT_TRUE(rep);
  EXPECT_EQ(rep->price, 0);
  GameManager::curExp = 0;
  press(rep->buttonLvup);
  runFrames(30);
  EXPECT_FALSE(t->isDead);
}

TEST_F(BuildingScreens, BuildingRepairScreen_AStandingBuildingClosesItAtOnce) {
  openMap();
  auto t = tower("3110");
  // Calls the seam and checks shown() instead of using openRepair(), whose null would also fit a
  // panel that is still loading.
  BattleSeams::openBuildingRepair(*t);
  runFrames(40);
  EXPECT_FALSE(shown<Panel_jianzhuxiufu>());
}

// ---- in battle -----------------------------------------------------------------------------------

TEST_F(BuildingScreens, BuildingScreensInBattle_TapsOpenTheBuildingsPopups) {
  openMap();
  GameManager::curExp = 15;
  auto spot = first("921");
  const auto at = spot->position();
  tapWorld(at);
  auto menu = open<Panel_jianzao>();
  ASSERT_TRUE(menu) << "a spot opens the build menu";
  // Read after the tap, so the check below measures the price of the row alone. It also runs
  // before the next frames, which shows that payment happens within the click.
  const float exp = GameManager::curExp;
  ASSERT_NO_FATAL_FAILURE(press(row(*menu, "3110")));
  EXPECT_FLOAT_EQ(GameManager::curExp, exp - 10);
  runFrames(40);
  auto built = first("3110");
  ASSERT_TRUE(built);
  EXPECT_FALSE(gm->isFreeTime()) << "the first tower starts the defence";

  // Taps open the building popups only in free time, and the first tower has just ended it. It is
  // set again before each tap that should open something.
  freeTime();
  tapWorld(built->position());
  ASSERT_TRUE(open<Panel_jianzhushengji>()) << "a tower opens its upgrade popup";
  // The tower dies while its upgrade popup is open; the later check makes sure that popup has gone
  // once the repair popup is there.
  built->hurt(100000, 1, 0);
  runFrames(40);
  freeTime();
  tapWorld(built->position());
  ASSERT_TRUE(open<Panel_jianzhuxiufu>()) << "a killed tower opens its repair popup";
  runFrames(30);
  EXPECT_FALSE(shown<Panel_jianzhushengji>());
  Director::findPanel<Panel_jianzhuxiufu>()->close(true);
  runFrames(5);

  // Outside free time nothing opens.
  gm->monCreater->nextWave(false);
  ASSERT_FALSE(gm->isFreeTime());
  // One tap on a remaining spot and one on the tower, so each kind of target is tried during the
  // defence.
  tapWorld(first("921")->position());
  tapWorld(built->position());
  EXPECT_FALSE(shown<Panel_jianzao>());
  EXPECT_FALSE(shown<Panel_jianzhuxiufu>());
  EXPECT_FALSE(shown<Panel_jianzhushengji>());
}

TEST_F(BuildingScreens, BuildingScreensInBattle_ATapOutsideAPopupGoesOnToTheBattle) {
  openMap();
  auto a = tower("3110", {3, -3});
  auto b = tower("3111", {-3, -3});
  // Set after both towers are built, since building can end free time and the tap below needs it.
  freeTime();
  auto up = openUpgrade(*a);
  ASSERT_TRUE(up);
  // Only the pointer: the close catcher's release hands the tap to the battle.
  auto* cam = gm->cameraCtrl->cam.get();
  auto s = cam->worldToScreenPoint({-3, -3, 0});
  platform::input::Pointer::press(0, {s.x, s.y});
  runFrames(1);
  platform::input::Pointer::release(0, {s.x, s.y});
  runFrames(40);
  EXPECT_TRUE(shown<Panel_jianzhushengji>());
  // The panel is the same instance as before, now pointed at the building under the tap.
  EXPECT_EQ(up->entity(), b);
}

TEST_F(BuildingScreens, BuildingUpgradeScreen_TheBodyFollowsItsBuildingAndGrowsIn) {
  openMap();
  auto t = tower("3110", {3, -3});
  // Uses the seam directly because openUpgrade() would run past the growth: after 2 frames the
  // body must still be below full size.
  BattleSeams::openBuildingUpgrade(*t);
  runFrames(2);
  auto up = Director::findPanel<Panel_jianzhushengji>();
  ASSERT_TRUE(up && up->isLoaded());
  EXPECT_LT(up->comGroup->scaleX(), 1);
  runFrames(40);
  EXPECT_FLOAT_EQ(up->comGroup->scaleX(), 1);
  EXPECT_FLOAT_EQ(up->comGroup->alpha(), 1);
  auto p = ToolsUI::worldToLocalPoint(up.get(), t->positionV3());
  EXPECT_FLOAT_EQ(up->comGroup->x(), p.x);
  EXPECT_FLOAT_EQ(up->comGroup->y(), p.y);
  // A wall's popup sits 120 lower.
  up = openUpgrade(*gm->wall);
  ASSERT_TRUE(up);
  // The point is worked out again for the wall. Panel y grows downwards, so lower on the screen
  // means adding 120.
  p = ToolsUI::worldToLocalPoint(up.get(), gm->wall->positionV3());
  EXPECT_FLOAT_EQ(up->comGroup->y(), p.y + 120);
}

TEST_F(BuildingScreens, BuildingRepairScreen_TheBodyStandsAboveItsBuilding) {
  openMap();
  auto t = tower("3110", {3, -3});
  t->hurt(100000, 1, 0);
  runFrames(5);
  auto rep = openRepair(*t);
  ASSERT_TRUE(rep);
  const auto p = ToolsUI::worldToLocalPoint(rep.get(), t->positionV3());
  // The group is centred on the building with its lower edge at the building's point. For a point
  // at (400, 300) and a group of 200 by 100, its corner lies at (300, 200).
  EXPECT_FLOAT_EQ(rep->groupPnl->x(), p.x - rep->groupPnl->width() / 2);
  EXPECT_FLOAT_EQ(rep->groupPnl->y(), p.y - rep->groupPnl->height());
}

}  // namespace
