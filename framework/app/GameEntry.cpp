#include "framework/app/GameEntry.h"

#include <filesystem>
#include <map>

#include "battle/controller/GameManager.h"
#include "channel/ads/mgrAdv.h"
#include "channel/facade/mgrSdk.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "channel/sdk/mgrChannel.h"
#include "channel/statistics/GameStatistics.h"
#include "channel/web/QFWebRequest.h"
#include "combat/skill/mgrSkill.h"
#include "devtools/shortcuts/mgrDebug.h"
#include "framework/app/Main.h"
#include "progression/cinema/mgrCinema.h"
#include "progression/guide/mgrGuide.h"
#include "progression/inventory/ITEM_ID.h"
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
#include "framework/app/StartupSeams.h"
#include "framework/app/TaskManager.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/RegisterFui.h"
#include "framework/ui/ViewTipItem.h"
#include "framework/ui/mgrAlert.h"
#include "framework/ui/ScreenAdHooks.h"
#include "lobby/main/CustomBtnCdkey.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UIPackage.h"

namespace {
struct State {
  std::optional<std::string> failure;
  std::optional<std::string> stepError;
};
State& st() {
  static State s;
  return s;
}
const int kResetHook = platform::registerResetHook("GameEntry", [] { GameEntry::resetForTests(); });
}  // namespace

void GameEntry::setContentDir(const std::string& dir) {
  namespace fs = std::filesystem;
  platform::Application::setStreamingAssetsPath((fs::path(dir) / "StreamingAssets").string());
  platform::Resources::setRoot((fs::path(dir) / "Resources").string());
}

void GameEntry::installLoaders() {
  (void)kResetHook;
  TaskManager::ResBackend b;
  b.isCached = [](const std::string& url) { return ResLoader::OBJECT_CACHE.count(ResLoader::getObjectCacheKey(url, "")) > 0; };
  b.preLoadAssets = [](const std::string& url, TaskManager::ResKind kind, std::function<void()> done) {
    switch (kind) {
      case TaskManager::ResKind::Text: ResLoader::preLoadAssets<platform::TextAsset>(url, std::move(done)); break;
      case TaskManager::ResKind::Prefab: ResLoader::preLoadAssets<platform::PrefabAsset>(url, std::move(done)); break;
      case TaskManager::ResKind::Sprite: ResLoader::preLoadAssets<platform::Sprite>(url, std::move(done)); break;
      case TaskManager::ResKind::Material: ResLoader::preLoadAssets<platform::Material>(url, std::move(done)); break;
    }
  };
  b.loadFuiPackageAsync = [](const std::string& key, TaskManager::SuccessCallback done) {
    ResLoader::loadFuiPackageAsync(key, std::move(done));
  };
  b.preLoadSceneAsync = [](const std::string& url, std::function<void()> done) {
    ResLoader::preLoadSceneAsync(url, std::move(done));
  };
  TaskManager::setResBackend(std::move(b));
  CfgLoader::setSource(
      [](const std::string& path, std::function<void(std::optional<std::string>)> done) {
        ResLoader::loadRes<platform::TextAsset>(path, [done](std::shared_ptr<platform::TextAsset> t) {
          if (t)
            done(t->text());
          else
            done(std::nullopt);
        });
      },
      [](const std::string& path) { ResLoader::unloadRes(path); });
}

namespace {
template <class T>
bool add(platform::GameObject& entry) {
  return static_cast<bool>(entry.addComponent<T>());
}

bool addManager(const std::string& name, platform::GameObject& e) {
  static const std::map<std::string, std::function<bool(platform::GameObject&)>> adders = {
      {"mSwitch", add<mSwitch>},
      {"mgrDebug", add<mgrDebug>},
      {"mItem", add<mItem>},
      {"mAutoIncreaseItem", add<mAutoIncreaseItem>},
      {"mGoal", add<mGoal>},
      {"mQuest", add<mQuest>},
      {"mgrAdv", add<mgrAdv>},
      {"mgrVideoRecorder", add<mgrVideoRecorder>},
      {"mgrGuide", add<mgrGuide>},
      {"mgrDailyQuest", add<mgrDailyQuest>},
      {"mgrChannel", add<mgrChannel>},
      {"mgrSkill", add<mgrSkill>},
      {"mgrRole", add<mgrRole>},
      {"mgrSignin", add<mgrSignin>},
      {"mgrHuodongSign", add<mgrHuodongSign>},
      {"mgrOnlineRewards", add<mgrOnlineRewards>},
      {"mgrMap.init", [](platform::GameObject&) { mgrMap::init(); return true; }},
      {"mgrCinema", add<mgrCinema>},
      {"mgrWeapon.init", [](platform::GameObject&) { mgrWeapon::init(); return true; }},
      {"mgrStore", add<mgrStore>},
      {"mgrTower.init", [](platform::GameObject&) { mgrTower::init(); return true; }},
      {"GameManager.initSetting", [](platform::GameObject&) { GameManager::initSetting(); return true; }},
  };
  auto it = adders.find(name);
  return it != adders.end() && it->second(e);
}
}  // namespace

void GameEntry::installSeams() {
  ScreenAdHooks::install();
  StartupSeams::addSdkFacade = [](platform::GameObject& e) { e.addComponent<mgrSdk>(); };
  StartupSeams::getBaseChannelInfo = [] { mgrSdk::getBaseChannelInfo(); };
  StartupSeams::channelLanguage = []() -> std::optional<std::string> {
    if (!mgrSdk::baseChannelInfo) return std::nullopt;
    return mgrSdk::baseChannelInfo->gameLanguage;
  };
  StartupSeams::channelGameName = []() -> std::optional<std::string> {
    if (!mgrSdk::baseChannelInfo) return std::nullopt;
    return mgrSdk::baseChannelInfo->gameName;
  };
  Panel_zhuejiemian::channelGameName = StartupSeams::channelGameName;
  StartupSeams::getUserCloudStorage = [] { mgrSdk::getUserCloudStorage(); };
  StartupSeams::setVersion = [] { mgrSdk::setVersion(); };
  StartupSeams::isChnResult = [] { return mgrSdk::isChnResult; };
  StartupSeams::startAllLaterMsg = [] { mgrSdk::startAllLaterMsg(); };
  StartupSeams::statisticsInit = [] { GameStatistics::init(); };
  StartupSeams::stageStart = [](const std::string& stage, const std::string& reason) {
    GameStatistics::statisOnStageStart(stage, reason, {});
  };
  StartupSeams::stageEnd = [](const std::string& stage, bool pass, const std::string& reason) {
    GameStatistics::statisOnStageEnd(stage, pass, reason, {});
  };
  StartupSeams::webRequestInit = [] { QFWebRequest::Init(); };
  StartupSeams::addManager = addManager;
  StartupSeams::isAllGuideFinished = [] { return mgrGuide::isAllGuideFinished(); };
  ScreenAdHooks::ads().isGuiding = [] { return mgrGuide::isGuiding(); };
  StartupSeams::randomSkyBox = [] { GameManager::randomSkyBox(); };
  CustomCoinBar::itemAmount = [](const std::string& id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : 0; };
  CustomCoinBar::readItemChange = [](const std::any& payload) -> std::optional<std::pair<std::string, int>> {
    if (auto* e = std::any_cast<std::shared_ptr<ItemChangeEvent>>(&payload); e && *e)
      return std::make_pair((*e)->itemId, (*e)->count);
    return std::nullopt;
  };
  CustomBtnCdkey::startSecond = [] { return mgrHuodongSign::startSecond(); };
  StartupSeams::setDefaultClickSound = [](const std::string& sound) { ExportViewTool::setDefaultClickSound(sound); };
  StartupSeams::initTips = [] { ViewTipItem::init(); };
  StartupSeams::registerWidgets = [] { RegisterFui::registerClass(); };
  // The back key's quit question.
  mgrSdk::confirmExit = [](const std::string& text, std::function<void()> yes) {
    mgrAlert::alertDialog(text, std::move(yes), nullptr);
  };
  FileRecord::showTip = [](const std::string& text) { mgrAlert::alertText(text); };
  FileRecord::statisticsEvent = [](const std::string& id, const std::string& p1, const std::string& p2) {
    GameStatistics::statisCommonEvent(id, p1, p2);
  };
}

void GameEntry::createEntryObject() {
  if (platform::GameObject::find(Main::kEntryObjectName)) return;
  auto go = platform::GameObject::create(Main::kEntryObjectName);
  go->addComponent<Main>();
}

void GameEntry::shutdown() {
  if (auto* go = platform::GameObject::find(Main::kEntryObjectName)) platform::GameObject::destroyImmediate(go);
}

void GameEntry::fail(const std::string& error) {
  if (st().failure) return;
  std::string text = error;
  if (st().stepError) text += " (" + *st().stepError + ")";
  st().failure = text;
  platform::log::error("start-up stopped: " + text);
}

const std::optional<std::string>& GameEntry::failure() { return st().failure; }

void GameEntry::noteStepError(const std::string& error) {
  if (!st().stepError) st().stepError = error;
}

std::string GameEntry::openScreensText() {
  std::string out;
  for (int layer = 0; layer < Director::kLayerCount; ++layer) {
    const auto& stack = Director::stack(layer);
    if (stack.empty()) continue;
    out += "layer " + std::to_string(layer) + ":";
    for (size_t i = 0; i < stack.size(); ++i) out += (i ? ", " : " ") + stack[i]->getSourceName();
    out += "\n";
  }
  return out.empty() ? "no open screens\n" : out;
}

void GameEntry::resetForTests() { st() = State{}; }
