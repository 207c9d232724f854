// The HUD's start offer: with the "skill_fzq" point active the battle waits behind the ad dialog;
// a shown video gives the replicator skill, either answer resumes the battle and goes on to the
// tower selection; climbing-tower and dead modes, and an inactive point, skip the offer.
#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntitySkill.h"
#include "battle_ui/towerdefence/Panel_tower_select.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "channel/screens/PanelAdDialog.h"
#include "framework/core/MSG.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GBasic.h"
#include "progression/maps/mgrMap.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

namespace {

class HudStartOffer : public hud_test::HudTest {
 protected:
  // Map "1" copied as map `id` in `mode`, and the ad manager that makes "skill_fzq" active.
  void setUpOffer(const std::string& id, int mode, bool activePoint = true) {
    auto cfg = platform::codec::parseJson(testing_support::shippedCfgText());
    auto row = cfg["map_db"]["1"];
    row["id"] = id;
    row["mode"] = mode;
    row["wallId"] = "";
    setUpBattle({{"map_db", {{id, row}}}});
    if (activePoint) {
      ads = platform::GameObject::create("Ads");
      ads->addComponent<mgrAdv>();
    }
  }
  static bool paused() { return (GameManager::pauseFlag & PauseFlag::skill_fzq) != 0; }
  static bool heroHasReplicator() {
    for (const auto& s : GameManager::Inst->hero->skillList)
      if (s->skillId == "item_9_1") return true;
    return false;
  }

  platform::Ptr<platform::GameObject> ads;
  // The tower selection screens open now (at most the one).
  static int towerSelections() { return Director::findPanel<Panel_tower_select>() ? 1 : 0; }
};

TEST_F(HudStartOffer, RefusingResumesTheBattleAndGoesOnToTheTowerSelection) {
  setUpOffer("904", MapMode::TaFang);
  auto hud = openHud("904");
  runFrames(40);
  auto dialog = Director::findPanel<PanelAdDialog>();
  ASSERT_TRUE(dialog && dialog->isLoaded());
  EXPECT_EQ(dialog->ctx->advName, "skill_fzq");
  EXPECT_EQ(dialog->text_desc->text(), ObjExtentions::Lang("892"));
  EXPECT_TRUE(paused());
  EXPECT_EQ(towerSelections(), 0);

  ASSERT_TRUE(testing_support::UiDriver::click(dialog->button_no));
  runFrames(2);
  EXPECT_FALSE(paused());
  EXPECT_EQ(towerSelections(), 1);
  EXPECT_FALSE(heroHasReplicator());
}

TEST_F(HudStartOffer, AShownVideoGivesTheReplicatorSkillOnce) {
  setUpOffer("905", MapMode::Normal);
  auto hud = openHud("905");
  runFrames(40);
  ASSERT_TRUE(Director::findPanel<PanelAdDialog>());
  ASSERT_TRUE(paused());
  AdvUserData shown;
  shown.advName = "skill_fzq";
  QFEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, shown);
  QFEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, shown);
  EXPECT_FALSE(paused());
  EXPECT_TRUE(heroHasReplicator());
  EXPECT_EQ(towerSelections(), 0);  // not tower defence
  runFrames(30);
  EXPECT_FALSE(Director::findPanel<PanelAdDialog>());
}

struct SkipCase {
  const char* map;
  int mode;
  bool activePoint;
  int towerSelections;  // tower selections opened: the dead mode counts as tower defence
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << "map " << c.map; }

class HudStartOfferSkipped : public HudStartOffer, public testing::WithParamInterface<SkipCase> {};

TEST_P(HudStartOfferSkipped, NoDialogNoPause) {
  const SkipCase& c = GetParam();
  setUpOffer(c.map, c.mode, c.activePoint);
  auto hud = openHud(c.map);
  runFrames(40);
  EXPECT_FALSE(Director::findPanel<PanelAdDialog>());
  EXPECT_FALSE(paused());
  EXPECT_EQ(towerSelections(), c.towerSelections);
}

INSTANTIATE_TEST_SUITE_P(Modes, HudStartOfferSkipped,
                         testing::Values(SkipCase{"906", MapMode::PaTa, true, 0}, SkipCase{"907", MapMode::Dead, true, 1},
                                         SkipCase{"908", MapMode::TaFang, false, 1}),
                         [](const testing::TestParamInfo<SkipCase>& i) {
                           return std::string(i.param.activePoint ? "Mode" : "InactivePointMode") +
                                  std::to_string(i.param.mode);
                         });

}  // namespace
