// Every manager's saved value: the input's first line names a record key, the rest is its stored
// value. The managers start on it as a launch does (entry by entry, an unreadable entry dropped),
// save; a copy kept aside is the file as it was, and a second launch on what they saved finds
// no unreadable entry but in a value left as it was stored.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/compose/Compose.h"
#include "channel/ads/mgrAdv.h"
#include "channel/sdk/mgrChannel.h"
#include "channel/statistics/GameStatistics.h"
#include "combat/skill/mgrSkill.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordStorage.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "progression/guide/mgrGuide.h"
#include "progression/inventory/mAutoIncreaseItem.h"
#include "progression/inventory/mItem.h"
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

namespace {

const char* kKeys[] = {"items_data", "aotu_increase_data", "s_goal_data", "quest_data", "daily_data", "signin_data",
                       "HuoDong_signin_data", "online_rewards", "store_data", "role_get_state", "up_unlock_state",
                       "role_lock_state", "map_lock_state", "finish_anim_state", "pata_data", "best_data",
                       "bixusi_data", "play_count_data", "tower_level_data", "weapon_level_data", "mgrGuide",
                       "skill_lock_state", "skill_use_state", "KEY_ADV_DATA", "free_adv_data", "review_data",
                       "key_statistics"};

// A few rows of the tables the managers walk at start.
const char* kCfg = R"({
  "item_db": {"1": {"id": "1", "type": 1, "initCount": 10}, "2": {"id": "2", "type": 1, "initCount": 100},
              "3": {"id": "3", "type": 2, "initCount": 2}},
  "auto_increase_db": {"3": {"itemId": "3", "maxAmount": 5, "increaseCount": 1, "increaseDelta": 600, "dayUpdate": true}},
  "goal_db": {"g_kill": {"id": "g_kill", "actionId": "KILL_COUNT", "type": "min", "value": 10}},
  "quest_db": {"q_main": {"id": "q_main", "type": 0, "order": 1, "goals": ["g_kill"], "skillIds": ["s1"]}},
  "exp_db": {"1": {"level": "1", "value0": 5}, "2": {"level": "2", "value0": 10}},
  "role_db": {"100": {"id": "100", "type": -1, "price": 0}, "120": {"id": "120", "type": -1, "price": 500, "locked": true}},
  "guide_db": {"g1": {"id": "g1", "bLastGuide": true}},
  "pay_db": {"1": {"id": "1", "maxBuyCount": -1}},
  "online_rewards_db": {"1": {"id": "1", "reward_id": "2", "max": 60, "once_increment": 1}},
  "weapon_up_db": {"w": [{"id": "w", "level": 1}, {"id": "w", "level": 2}]}
})";

// The record's files, kept in memory across the two launches.
class MemoryStorage final : public RecordStorage {
 public:
  std::map<std::string, std::string> files;
  void readFile(const std::string& file, FileCallback callback) override {
    auto it = files.find(file);
    callback(it == files.end() ? platform::files::ReadResult::notFound() : platform::files::ReadResult::found(it->second));
  }
  bool writeFile(const std::string& file, const std::string& data) override {
    files[file] = data;
    return true;
  }
  void deleteFile(const std::string& file) override { files.erase(file); }
  void sendCloudCopy(const std::string&) override {}
};

// One launch on the storage's files: the record read, the tables, the managers, two frames, a save.
void launch(const std::shared_ptr<MemoryStorage>& storage) {
  platform::resetAllForTests();
  platform::Time::useFixedStep();
  FileRecord::setStorage(storage);
  bool read = false;
  FileRecord::init([&](bool ok) { read = ok; });
  if (!read) fuzz::fail("the record was not read");
  if (!CfgLoader::loadText(kCfg)) fuzz::fail("the harness configuration did not load");
  auto main = platform::GameObject::create("Main");
  main->addComponent<mItem>();
  main->addComponent<mAutoIncreaseItem>();
  main->addComponent<mGoal>();
  main->addComponent<mQuest>();
  main->addComponent<mgrAdv>();
  main->addComponent<mgrGuide>();
  main->addComponent<mgrDailyQuest>();
  main->addComponent<mgrChannel>();
  main->addComponent<mgrSkill>();
  main->addComponent<mgrRole>();
  main->addComponent<mgrSignin>();
  main->addComponent<mgrHuodongSign>();
  main->addComponent<mgrOnlineRewards>();
  mgrMap::init();
  mgrWeapon::init();
  main->addComponent<mgrStore>();
  mgrTower::init();
  GameStatistics::init();
  platform::Frame::runFrames(2);
  mgrWeapon::lvup("w");
  FileRecord::markFlush();
  FileRecord::flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::initOnce();
  std::string_view input = fuzz::text(data, size);
  size_t nl = input.find('\n');
  if (nl == std::string_view::npos) return 0;
  std::string key(input.substr(0, nl));
  bool known = false;
  for (const char* k : kKeys) known = known || key == k;
  if (!known) return 0;

  auto storage = std::make_shared<MemoryStorage>();
  platform::Json record{{"__age__", "1"}, {"__version__", "2"}, {"__files__", ""}, {key, std::string(input.substr(nl + 1))}};
  storage->files[FileRecord::kRecordFileName] = platform::codec::dumpJson(record);
  const std::string original = storage->files[FileRecord::kRecordFileName];
  launch(storage);
  // What the first launch found unreadable was kept aside before the save.
  for (const auto& [name, text] : storage->files)
    if (name.rfind("record_proj38.bad", 0) == 0 && text != original) fuzz::fail("a kept copy is not the original file");

  // A value the game wrote must read back whole; one it left as stored may stay unreadable.
  const std::string stored(input.substr(nl + 1));
  const bool rewritten = FileRecord::getData(key).value_or("") != stored;
  const std::string own = "record \"" + key + "\"";
  platform::LogCapture logs;
  launch(storage);
  for (const auto& line : logs.texts())
    if (line.find("is unreadable") != std::string::npos && (rewritten || line.find(own) == std::string::npos))
      fuzz::fail("a value the game saved does not read back: " + line);
  platform::resetAllForTests();
  return 0;
}
