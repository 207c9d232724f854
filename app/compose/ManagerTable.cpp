// The long-lived managers the splash steps put on the persistent entry object. The order is the
// game's: later managers read what earlier ones loaded on their first frame (mgrChannel reads
// mSwitch's day flag, mgrStore the ad manager's records), and the static initialisations sit
// between the components where they belong.
#include "app/compose/Compose.h"

#include "battle/controller/GameManager.h"
#include "channel/ads/mgrAdv.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "channel/sdk/mgrChannel.h"
#include "combat/skill/mgrSkill.h"
#include "devtools/shortcuts/mgrDebug.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/audio/mgrSound.h"
#include "platform/scene/GameObject.h"
#include "progression/cinema/mgrCinema.h"
#include "progression/guide/mgrGuide.h"
#include "progression/inventory/mAutoIncreaseItem.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mSwitch.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"
#include "progression/maps/mgrTower.h"
#include "progression/maps/mgrWeapon.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "progression/quest/mgrDailyQuest.h"
#include "progression/rewards/mgrHuodongSign.h"
#include "progression/rewards/mgrOnlineRewards.h"
#include "progression/rewards/mgrSignin.h"
#include "progression/rewards/mgrStore.h"

namespace compose {

namespace {
using Row = StartupSeams::ManagerRow;

// A component added to the entry object.
template <class T>
Row component(std::string name) {
  return {std::move(name), [](platform::GameObject& entry) { return static_cast<bool>(entry.addComponent<T>()); }};
}

// A static manager's initialisation.
Row call(std::string name, void (*init)()) {
  return {std::move(name), [init](platform::GameObject&) {
            init();
            return true;
          }};
}
}  // namespace

std::vector<Row> baseModules() {
  return {
      component<mSwitch>("mSwitch"), component<mItem>("mItem"), component<mAutoIncreaseItem>("mAutoIncreaseItem"),
      component<mGoal>("mGoal"),     component<mQuest>("mQuest"), component<mgrAdv>("mgrAdv"),
  };
}

std::vector<Row> managers() {
  return {
      component<mgrSound>("mgrSound"),
      component<mgrDebug>("mgrDebug"),
      component<mgrVideoRecorder>("mgrVideoRecorder"),
      component<mgrGuide>("mgrGuide"),
      component<mgrLanguage>("mgrLanguage"),
      component<mgrDailyQuest>("mgrDailyQuest"),
      component<mgrChannel>("mgrChannel"),
      component<mgrSkill>("mgrSkill"),
      component<mgrRole>("mgrRole"),
      component<mgrSignin>("mgrSignin"),
      component<mgrHuodongSign>("mgrHuodongSign"),
      component<mgrOnlineRewards>("mgrOnlineRewards"),
      call("mgrMap.init", &mgrMap::init),
      component<mgrCinema>("mgrCinema"),
      call("mgrWeapon.init", &mgrWeapon::init),
      component<mgrStore>("mgrStore"),
      call("mgrTower.init", &mgrTower::init),
      call("GameManager.initSetting", &GameManager::initSetting),
  };
}

}  // namespace compose
