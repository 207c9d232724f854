// The seams: what the framework and the subsystems ask of each other, filled with the parts that
// are built. A seam left unfilled here is one whose other side does not exist yet:
// ProgressionSeams::battle's hero, spawner and tower hooks, and BattleSeams' towers.
#include "app/compose/Compose.h"

#include <any>
#include <memory>

#include "app/compose/RecordStorages.h"
#include "battle/actors/Hero.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWater.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle_ui/chest/Panel_baoxiang.h"
#include "battle_ui/dormant/CustomScoreBar.h"
#include "battle_ui/dormant/PanelItemGet.h"
#include "battle_ui/dormant/PanelNumber.h"
#include "battle_ui/end/Panel_fuhuo.h"
#include "battle_ui/end/Panel_gameover.h"
#include "battle_ui/hud/HudSeams.h"
#include "battle_ui/hud/PanelGame.h"
#include "battle_ui/levelup/Panel_shengji.h"
#include "battle_ui/shop/Panel_gongxijiesuo.h"
#include "battle_ui/shop/Panel_shop.h"
#include "battle_ui/shop/Panel_shop_juese.h"
#include "battle_ui/widgets/CustomDamageNum.h"
#include "channel/ads/mgrAdv.h"
#include "channel/bridge/QFSdkMiddleware.h"
#include "channel/bridge/SdkBridge.h"
#include "channel/facade/mgrSdk.h"
#include "channel/promotion/ViewJumpGameSingle.h"
#include "channel/screens/PanelLocalBanner.h"
#include "channel/screens/PanelShare.h"
#include "channel/screens/Panel_guanxingdianji.h"
#include "channel/sdk/mgrChannel.h"
#include "channel/statistics/GameStatistics.h"
#include "combat/buff/EntityBuffKinds.h"
#include "combat/skill/RunSkill.h"
#include "combat/skill/mgrSkill.h"
#include "combat/tower/TowerKinds.h"
#include "combat/tower/SupportTowers.h"
#include "combat/tower/VehicleTowers.h"
#include "combat/trap/TrapFloat.h"
#include "battle_ui/buildings/BuildingScreens.h"
#include "channel/web/QFWebRequest.h"
#include "framework/app/TaskManager.h"
#include "framework/data/FileRecord.h"
#include "framework/ui/Director.h"
#include "framework/ui/PanelLoading.h"
#include "framework/ui/PanelDialog.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ScreenAdHooks.h"
#include "framework/ui/ViewTipItem.h"
#include "framework/ui/mgrAlert.h"
#include "lobby/common/LobbyBattle.h"
#include "lobby/main/CustomBtnCdkey.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/main/PanelAgeTip.h"
#include "lobby/main/Panel_gongxihuode.h"
#include "lobby/main/Panel_gonggao.h"
#include "lobby/main/Panel_suipianhuode.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "lobby/maplist/Panel_guanqia.h"
#include "lobby/pata/Panel_PaTaSelect.h"
#include "lobby/pata/Panel_PaTaStart.h"
#include "lobby/seams/LobbySeams.h"
#include "platform/scene/GameObject.h"
#include "progression/cinema/Panel_Cinema.h"
#include "progression/guide/mgrGuide.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mSwitch.h"
#include "progression/rewards/mgrHuodongSign.h"
#include "progression/rewards/mgrStore.h"
#include "progression/seams/ProgressionSeams.h"
#include "sdk/reflecter/NativeBridge.h"

namespace compose {

// Sets the two ends of the SDK's save path. The bridge is only a recipe, run when the middleware
// asks for one, while the storage object is made at once; it has no state of its own, so making it
// does not touch the SDK. Both have to be set before the save record is first read or written.
void installSdkBridge() {
  QFSDK::Reflecter::QFSdkMiddleware::makeInProcessBridge = [] {
    return std::make_shared<QFSDK::Reflecter::NativeBridge>();
  };
  FileRecord::setStorage(std::make_shared<SdkRecordStorage>());
}

void installLinks() {
  // A reference, not a copy: with plain auto the hooks would be set on a local object and lost
  // when the function ends. The same holds for the other auto& locals that hooks are assigned
  // through.
  auto& progressionStatistics = ProgressionSeams::statistics;
  progressionStatistics.addItemAmount = [](const std::string& itemId, int amount, const std::string& reason) {
    GameStatistics::statisOnAddItemAmount(itemId, amount, reason);
  };
  progressionStatistics.subItemAmount = [](const std::string& itemId, int amount, const std::string& reason) {
    GameStatistics::statisOnSubItemAmount(itemId, amount, reason);
  };
  progressionStatistics.commonEvent = [](const std::string& id, const std::string& p1, const std::string& p2) {
    GameStatistics::statisCommonEvent(id, p1, p2);
  };
  progressionStatistics.buyAction = [](const std::string& id, const std::string& goodsId, const std::string& step) {
    GameStatistics::statisOnBuyAction(id, goodsId, step);
  };
  mgrStore::channel.maxFreeAdvCount = [] { return mgrAdv::maxFreeAdvCount(); };
  mgrStore::channel.resetMaxFreeAdvCount = [](int count) { mgrAdv::resetMaxFreeAdvCount(count); };
  mgrStore::channel.setNoBannerAndInst = [](bool on) { mgrAdv::setNoBannerAndInst(on); };
  mgrStore::channel.openPay = [](const std::string& payCode, const std::string& goodsId) {
    mgrSdk::openPay(payCode, goodsId);
  };
  // The flag is read on each call. Taking its value here would freeze what it holds before mSwitch
  // has loaded, and mgrChannel would then act on that old value for the whole run.
  mgrChannel::isOneDay = [] { return mSwitch::isOneDay; };
  mgrSdk::addItem = [](const std::string& itemId, int count, int reason) {
    // Without an mItem object the items are dropped, not kept for later: a grant of 5 made before
    // the base modules are added changes nothing, and the caller is not told.
    if (mItem::Inst) mItem::Inst->addItem(itemId, count, reason);
  };
  GameStatistics::guidingSource = [] { return mgrGuide::isGuiding(); };
}

namespace {
// The SDK bridge and the channel facade, as start-up calls them.
void installChannelSeams() {
  StartupSeams::initSdkBridge = [] { SdkBridge::init(); };
  // Read anew on each call, so start-up can ask repeatedly and see the answer change.
  StartupSeams::isAllowStartGame = [] { return QFSDK::Reflecter::QFSdkMiddleware::isAllowStartGame; };
  StartupSeams::addSdkFacade = [](platform::GameObject& e) { e.addComponent<mgrSdk>(); };
  StartupSeams::getBaseChannelInfo = [] { mgrSdk::getBaseChannelInfo(); };
  StartupSeams::channelLanguage = []() -> std::optional<std::string> {
    // No value means there is no channel info yet, which differs from info whose language is an
    // empty text: that text is passed on as it is. The game name and the licence text follow the
    // same rule, so a caller has to handle the missing case.
    if (!mgrSdk::baseChannelInfo) return std::nullopt;
    return mgrSdk::baseChannelInfo->gameLanguage;
  };
  // The one source of the game title: the loading screens and the main menu read it.
  StartupSeams::channelGameName = []() -> std::optional<std::string> {
    if (!mgrSdk::baseChannelInfo) return std::nullopt;
    return mgrSdk::baseChannelInfo->gameName;
  };
  StartupSeams::channelLicenceInfo = []() -> std::optional<std::string> {
    if (!mgrSdk::baseChannelInfo) return std::nullopt;
    return mgrSdk::baseChannelInfo->licenceInfo;
  };
  StartupSeams::getUserCloudStorage = [] { mgrSdk::getUserCloudStorage(); };
  StartupSeams::setVersion = [] { mgrSdk::setVersion(); };
  StartupSeams::isChnResult = [] { return mgrSdk::isChnResult; };
  StartupSeams::startAllLaterMsg = [] { mgrSdk::startAllLaterMsg(); };
  // The back key's quit question.
  mgrSdk::confirmExit = [](const std::string& text, std::function<void()> yes) {
    mgrAlert::alertDialog(text, std::move(yes), nullptr);
  };
}

void installStatisticsSeams() {
  StartupSeams::statisticsInit = [] { GameStatistics::init(); };
  StartupSeams::stageStart = [](const std::string& stage, const std::string& reason) {
    // The last argument is left empty because this seam carries only the stage and the reason. The
    // battle's own stageStart hook ends in the same call, so both report to one place.
    GameStatistics::statisOnStageStart(stage, reason, {});
  };
  StartupSeams::stageEnd = [](const std::string& stage, bool pass, const std::string& reason) {
    GameStatistics::statisOnStageEnd(stage, pass, reason, {});
  };
  StartupSeams::webRequestInit = [] { QFWebRequest::Init(); };
  FileRecord::statisticsEvent = [](const std::string& id, const std::string& p1, const std::string& p2) {
    GameStatistics::statisCommonEvent(id, p1, p2);
  };
}

// The managers of the splash steps and what start-up asks of them.
void installManagerSeams() {
  // The tables are built at once and stored, unlike the hooks around them, which do their work
  // later. This adds no component yet: a row holds a function that acts when it is given the entry
  // object.
  StartupSeams::baseModules = baseModules();
  StartupSeams::managers = managers();
  StartupSeams::isAllGuideFinished = [] { return mgrGuide::isAllGuideFinished(); };
}

// What every screen asks of the ad point manager.
void installScreenAdSeams() {
  ScreenAdHooks::install();
  auto& ads = ScreenAdHooks::ads();
  ads.checkActive = [](const std::string& advName, bool checkGuide) { return mgrAdv::checkActive(advName, checkGuide); };
  ads.dispatchAdv = [](const std::string& advName, const std::optional<std::string>& param, bool ignoreCheck,
                       bool showLoading) { return mgrAdv::dispatchAdv(advName, param, ignoreCheck, showLoading); };
  ads.closeAdv = [](const std::string& advName) { mgrAdv::closeAdv(advName); };
  ads.onNativeAdvClick = [](const std::string& advName, const std::any& userData) {
    // The pointer form of any_cast gives null for another type instead of throwing. A match is
    // copied, so mgrAdv gets a pointer to this local copy: it is valid only during the call, and a
    // change made through it does not reach the caller's data. An empty any, or one of another
    // type, becomes a null pointer.
    std::optional<AdvUserData> data;
    if (const auto* given = std::any_cast<AdvUserData>(&userData)) data = *given;
    mgrAdv::onNativeAdvClick(advName, data ? &*data : nullptr);
  };
  ads.statisVideoShow = [](const std::string& advName) { mgrAdv::statisVideoShow(advName); };
  ads.findLocalBanner = []() -> PanelBase* { return mgrAdv::findLocalBanner(); };
  // The banner's ad data (an AdvUserData), as the banner screen keeps it; none before content.
  ads.bannerUserData = [](PanelBase& banner) {
    // A panel that is not a PanelLocalBanner yields the same empty any as a banner without data.
    // The data goes in by value, the form that onNativeAdvClick above looks for; a pointer put in
    // here would be read there as no data.
    auto* local = dynamic_cast<PanelLocalBanner*>(&banner);
    return local && local->userData ? std::any(*local->userData) : std::any();
  };
  ads.makeJumpSingleView = []() -> std::shared_ptr<platform::ui::GObject> {
    auto view = std::make_shared<ViewJumpGameSingle>();
    view->create(nullptr);
    return view;
  };
  ads.isGuiding = [] { return mgrGuide::isGuiding(); };
}

// The framework screens' helpers, the main scene's screens and the widgets' data.
void installScreenSeams() {
  installScreenAdSeams();
  StartupSeams::setDefaultClickSound = [](const std::string& sound) { ExportViewTool::setDefaultClickSound(sound); };
  StartupSeams::initTips = [] { ViewTipItem::init(); };
  FileRecord::showTip = [](const std::string& text) { mgrAlert::alertText(text); };
  StartupSeams::initDamageNumbers = [] { CustomDamageNum::init(); };
  StartupSeams::openMainMenu = [](std::function<void(bool)> built) {
    Director::openPanel<Panel_zhuejiemian>(std::move(built));
  };
  StartupSeams::closeMainMenu = [] { Director::closePanel<Panel_zhuejiemian>(); };
  auto& menu = Panel_zhuejiemian::channel;
  menu.installShortcut = [] { mgrSdk::installShortcut(std::nullopt); };
  menu.getShortcutState = [] { mgrSdk::getShortcutState(std::nullopt); };
  menu.isInstallShortcut = [] { return mgrSdk::isInstallShortcut(); };
  menu.share = [] { mgrSdk::share("none"); };
  menu.openAdvancedSetting = [] { mgrSdk::openAdvancedSetting(); };
  menu.openMoreWonderful = [] { mgrSdk::openMoreWonderful(); };
  StartupSeams::openNotice = [] { Director::openPanel<Panel_gonggao>(); };
  LobbySeams::screens.openMapListByWait = [](int mode) {
    // The mode travels inside std::any, which remembers the exact type: it goes in as int and has
    // to be read as int, since any_cast does not convert between number types.
    Director::openPanelByWait<Panel_guanqia>(std::any(mode), nullptr);
  };
  ProgressionSeams::screens.rewardPopup = [](const ItemInfo& item) {
    // The item is copied into the std::any, so the popup does not depend on the caller's object,
    // which may be gone once the call returns.
    Director::openPanel<Panel_gongxihuode>(std::any(item), nullptr);
  };
  LobbySeams::screens.openEventRewardNotice = [] { Director::openPanel<Panel_suipianhuode>(); };
  // The item offer and the rising number that nothing in the game calls.
  mgrAlert::suitScreen = [](const std::string& suitId) {
    Director::openPanel<PanelItemGet>(std::any(ItemInfo{suitId, 0, ""}), nullptr);
  };
  mgrAlert::numberBar = [](platform::Vector2 screenPos, int value) {
    auto* layer = Director::getLayer(PANEL_LAYER::TOP);
    auto bar = PanelNumber::takeBar();
    // Nothing is shown when the layer or the bar is missing. The bar's place is given in the
    // layer's own coordinates, so the screen position is converted first: with the layer's corner
    // at screen (100, 50) and no scaling, (300, 200) becomes (200, 150).
    if (!layer || !bar) return;
    layer->addChild(bar);
    const platform::Vector2 at = layer->globalToLocal(screenPos);
    bar->play(at.x, at.y, value);
  };
  LobbySeams::screens.openClimbingTower = [](bool savedRun) {
    if (savedRun)
      Director::openPanelByWait<Panel_PaTaStart>({}, nullptr);
    else
      Director::openPanelByWait<Panel_PaTaSelect>({}, nullptr);
  };
  PanelLoading::openAgeTip = [] { Director::openPanel<PanelAgeTip>(); };
  CustomCoinBar::itemAmount = [](const std::string& id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : 0; };
  CustomCoinBar::readItemChange = [](const std::any& payload) -> std::optional<std::pair<std::string, int>> {
    // The event is sent as a shared pointer, so the cast names the pointer type and not
    // ItemChangeEvent itself. That is why there are two tests: e is null when the payload is
    // something else, *e is null when the pointer inside is empty. Both give no value, which the
    // bar can tell from a count of 0.
    if (auto* e = std::any_cast<std::shared_ptr<ItemChangeEvent>>(&payload); e && *e)
      return std::make_pair((*e)->itemId, (*e)->count);
    return std::nullopt;
  };
  CustomBtnCdkey::endSecond = [] { return mgrHuodongSign::endSecond(); };
  CustomBtnCdkey::readSignin = [] {
    const auto record = mgrHuodongSign::getHuoDongSignin();
    // The two values are copied by position into the widget's own struct, so the order count, then
    // time, has to match its members.
    return CustomBtnCdkey::SigninState{record.count, record.lastTime};
  };
  // Story actors are battle views: their animations are the battle's sprite-sheet players.
  Panel_Cinema::playActorAction = [](platform::GameObject& actor, const std::string& action, bool loop) {
    // The player may sit on a child of the actor; an actor without one ignores the action.
    if (auto* player = actor.getComponentInChildren<SpriteSheetPlayer>()) player->play(action, loop);
  };
  Panel_guanxingdianji::openRewardPopup = [](const ItemInfo& item) { ProgressionSeams::openRewardPopup(item); };
}
}  // namespace

// What the battle asks of the skill manager and the channel, what start-up and the dialog ask of
// the battle (the sky box, the pause bits), and what progression reads of the battle.
void installBattleSeams() {
  StartupSeams::randomSkyBox = [] { GameManager::randomSkyBox(); };
  auto& skills = BattleSeams::skills;
  skills.resetGameState = [] { mgrSkill::resetGameState(); };
  skills.getExpValue = [](int level) { return mgrSkill::getExpValue(level); };
  skills.getExpDb = [](int level) { return mgrSkill::getExpDb(level); };
  skills.getSkill = [](const std::string& id) { return mgrSkill::getSkill(id); };
  skills.useSkill = [](int group) { mgrSkill::useSkill(group); };
  skills.skillListInGame = [] { return mgrSkill::skillListInGame; };
  skills.alertSkillPanel = [](int skillCount) { mgrSkill::alertSkillPanel(skillCount); };
  skills.alertBox = [](int box) { mgrSkill::alertBox(box); };
  skills.dropBox = [] { return mgrSkill::dropBox(); };
  skills.randomShopSkills = [] { mgrSkill::randomShopSkills(); };
  skills.alertSkillShopPanel = [] { mgrSkill::alertSkillShopPanel(); };
  // The battle knows the skill only as an EntitySkill, so the return type is written out;
  // otherwise the lambda would have the type of the RunSkill it makes. The data pointer is moved
  // on, which leaves the skill data shared and not copied.
  skills.createSkill = [](const std::string& id, std::shared_ptr<SkillStruct::sSkill> data) -> std::shared_ptr<EntitySkill> {
    return std::make_shared<RunSkill>(id, std::move(data));
  };
  BattleSeams::combat.floatTime = [] { return TrapFloat::floatTime; };
  BattleSeams::combat.resetBattleValues = [] { TrapFloat::reset(); };
  BattleSeams::combat.towerDeadBase = []() -> EntityBuilding* { return TowerDeadBase::Inst; };
  // The list is static and outlasts a battle; without a way to clear it, the next battle could
  // find towers of the last one in it.
  BattleSeams::combat.clearPowerTowers = [] { TowerPower::towerList.clear(); };
  BattleSeams::combat.boatOffHero = [](Hero&) {
    // The hero given is not used: the boat is found through the running battle. The cast gives
    // null both for no boat and for one of another class, and in either case nothing happens.
    if (!GameManager::Inst) return;
    if (auto boat = std::dynamic_pointer_cast<TowerBoat>(GameManager::Inst->getBoat())) boat->offHero();
  };
  BattleSeams::combat.towerShopExp = []() -> std::optional<float> {
    if (!TowerShop::Inst) return std::nullopt;
    return TowerShop::Inst->shopExp();
  };
  BattleSeams::combat.towerShopPosition = []() -> std::optional<platform::Vector2> {
    if (!TowerShop::Inst) return std::nullopt;
    return TowerShop::Inst->position();
  };
  BattleSeams::combat.towerShopInPickDistance = [](platform::Vector2 pos) {
    // The test for the tower comes first and settles the answer as false when there is none, so
    // inPickDistance is not called on a missing tower.
    return TowerShop::Inst && TowerShop::Inst->inPickDistance(pos);
  };
  // Here a missing shop tower counts as 0 skills, while progression's hook of the same name
  // further down returns no value in that case. Code moved from one to the other has to take that
  // difference into account.
  mgrSkill::screens.shopTowerSkillCount = [] { return TowerShop::Inst ? TowerShop::Inst->shopSkillCount() : 0; };
  BattleSeams::combat.createBuff = [](BuffKind kind, platform::GameObject* view, EntityRole& role) {
    return EntityBuffKinds::create(kind, view, role);
  };
  // The rest of mgrSkill::screens (the developer list) is filled by the part that brings it;
  // until then the offer logs that nothing opened.
  mgrSkill::screens.openLevelUp = [](const std::vector<std::string>& skillIds) {
    Director::openPanel<Panel_shengji>(skillIds, nullptr);
  };
  BattleSeams::screens.levelUpOpen = [] { return Director::isOpened<Panel_shengji>(); };
  // The unlock notice: a tower a gained skill unlocks, or (no context) the shop opening.
  ProgressionSeams::screens.unlockNotice = [](const std::string& skillId) {
    // The id sent as context is what tells the two notices apart: openUnlockNotice opens the same
    // panel without one.
    Director::openPanel<Panel_gongxijiesuo>(std::any(skillId), nullptr);
  };
  BattleSeams::screens.openUnlockNotice = [] { Director::openPanel<Panel_gongxijiesuo>(); };
  ProgressionSeams::screens.roleShop = [] { Director::openPanelWithSingleton<Panel_shop_juese>(std::any(), nullptr); };
  mgrSkill::screens.openChest = [](const mgrSkill::SkillList& skills) {
    // The list is rebuilt, in the same order, as a vector of the panel's own SkillPtr. The type
    // matters because any_cast asks for exactly the type that was put in and does not convert one
    // container into another.
    Director::openPanel<Panel_baoxiang>(std::any(std::vector<Panel_baoxiang::SkillPtr>(skills.begin(), skills.end())), nullptr);
  };
  mgrSkill::screens.openShop = [] { Director::openPanelWithSingleton<Panel_shop>(std::any(), nullptr); };
  BattleSeams::screens.shopOrBuildOpening = [] {
    return Director::isOpening<Panel_shop>() || building_screens::buildMenuOpen();
  };
  BattleSeams::screens.openRevive = [] { Director::openPanelWithSingleton<Panel_fuhuo>(std::any(), nullptr); };
  // The revive screen is closed for a win and for a loss alike, and before the end screen opens.
  // One that is already closing is left alone, so it is not closed a second time.
  BattleSeams::screens.openGameOver = [](bool success) {
    // A revive screen still up (a win arriving while it shows) goes: its buttons would act on an ended battle.
    if (auto revive = Director::findPanel<Panel_fuhuo>(); revive && !revive->isClosing()) revive->close();
    Director::openPanel<Panel_gameover>(std::any(success), nullptr);
  };
  BattleSeams::screens.playDamageNumber = [](const std::string& text, platform::Vector3 worldPos, platform::Color color) {
    CustomDamageNum::playItem(text, worldPos, color);
  };
  building_screens::fillSeams();
  HudSeams::clickBuilding = [] { return GameManager::Inst && GameManager::Inst->updateClickBuilding(); };
  auto& channel = BattleSeams::channel;
  channel.getActive = [](const std::string& adName) { return mgrAdv::getActive(adName); };
  channel.stageStart = [](const std::string& stage, const std::string& reason) {
    GameStatistics::statisOnStageStart(stage, reason, {});
  };
  channel.stageEnd = [](const std::string& stage, bool isPass, const std::string& reason) {
    GameStatistics::statisOnStageEnd(stage, isPass, reason, {});
  };

  // The battle HUD opens behind the loading screen, which runs the battle's preload first.
  LobbySeams::screens.openBattleWithLoading = [](std::shared_ptr<TaskManager> task) {
    Director::openPanelWithLoading<PanelGame, PanelLoading>(std::move(task), nullptr);
  };

  // The channel's battle screens: the tap-to-fill popup's clock and the share screen's snapshot.
  BattleSeams::screens.setConfuseClickStartTime = [](float time) { Panel_guanxingdianji::startGameTime = time; };
  BattleSeams::screens.confuseClickTryAlert = [] { Panel_guanxingdianji::tryAlert(); };
  PanelShare::takeBattlePhoto = [](PanelShare::PhotoCallback done) {
    // Without a battle the callback is still called, at once and with null, so the share screen is
    // not left waiting for a picture. A callback given to takeBattlePhoto must therefore accept
    // null.
    if (GameManager::Inst)
      GameManager::Inst->takePhoto(std::move(done));
    else if (done)
      done(nullptr);
  };

  // The pause and resume hooks do not test for a battle themselves; exists is the separate
  // question for that. They hand the flag on unchanged, so the dialog chooses which bits it sets
  // and clears.
  PanelDialog::battle.exists = [] { return GameManager::Inst != nullptr; };
  PanelDialog::battle.pause = [](int flag) { GameManager::pause(flag); };
  PanelDialog::battle.resume = [](int flag) { GameManager::resume(flag); };

  auto& battle = ProgressionSeams::battle;
  battle.mapId = [] { return GameManager::mapId(); };
  battle.heroId = [] { return GameManager::heroId; };
  battle.weaponId = [] { return GameManager::weaponId; };
  battle.gameTime = [] { return GameManager::gameTime; };
  // -1 stands for no battle, which keeps it apart from a wave index of 0.
  battle.waveIndex = [] { return GameManager::Inst ? GameManager::Inst->waveIndex() : -1; };
  // Looks the hero up anew on each call, so a hook does not hold on to the hero of an earlier
  // battle. The hooks below capture this lambda by copy: a capture by reference would point at a
  // local that is gone when installBattleSeams returns.
  auto hero = [] { return GameManager::Inst ? GameManager::Inst->hero : nullptr; };
  battle.heroSkillIds = [hero] {
    std::vector<std::string> ids;
    if (auto h = hero())
      for (const auto& s : h->skillList) ids.push_back(s->skillId);
    return ids;
  };
  battle.deadBaseFullHp = [] { return TowerDeadBase::Inst && TowerDeadBase::Inst->isFullHp(); };
  battle.shopTowerSkillCount = []() -> std::optional<int> {
    if (!TowerShop::Inst) return std::nullopt;
    return TowerShop::Inst->shopSkillCount();
  };
  battle.heroReviveCount = [hero] { return hero() ? hero()->reviveValue : 0; };
  battle.heroContainsSkill = [hero](const std::string& id) { return hero() && hero()->containsSkill(id); };
  // The climbing-tower start goes the lobby's way: settings, battle object, HUD behind the loading.
  battle.start = [](const BattleStartInfo& info) { lobby::startBattle(info); };
}

// installBattleSeams and installDevtoolsSeams both write to mgrSkill::screens, each to different
// members, so both are needed for the full set. Fill a new seam in one place only: a second
// assignment silently replaces the first.
void installSeams() {
  installLinks();
  installChannelSeams();
  installStatisticsSeams();
  installManagerSeams();
  installScreenSeams();
  installBattleSeams();
  installDevtoolsSeams();
}

// The manager table stored by installSeams already holds GameManager::initSetting, but that row
// runs only at the splash, so the creators registered last are still in time for it. All three
// calls have to be finished before start-up begins to use the seams.
void installGame() {
  installSdkBridge();
  installSeams();
  installRegistrations();
}

}  // namespace compose
