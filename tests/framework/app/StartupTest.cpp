// The start-up: the splash task's weighted steps and packages, and whole starts of the entry
// object from the project's asset tree (a fake channel answers) to the main menu.
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "channel/bridge/QFSdkMiddleware.h"
#include "framework/app/GameEntry.h"
#include "framework/app/Main.h"
#include "framework/app/SceneSplash.h"
#include "framework/app/StartupSeams.h"
#include "framework/app/TaskManager.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/vex_db.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/ui/Director.h"
#include "lobby/main/Panel_gonggao.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UIPackage.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/WholeStart.h"

using platform::Frame;
using platform::Time;

namespace {

// ---- the splash task on its own, with loads answered on the next frame

class SplashTask : public testing_support::ManagerTest {
 protected:
  // The hooks below are installed after the base set-up has run, so nothing it does can overwrite
  // them. Loads and package loads report success through the main thread queue, while the
  // configuration source answers at once with the same text for whatever name is asked.
  void SetUp() override {
    ManagerTest::SetUp();
    QFSDK::Reflecter::QFSdkMiddleware::isAllowStartGame = true;
    TaskManager::ResBackend b;
    // With nothing reported as cached, a preload always goes through preLoadAssets, so the weights
    // do not depend on what ran earlier.
    b.isCached = [](const std::string&) { return false; };
    b.preLoadAssets = [](const std::string&, TaskManager::ResKind, std::function<void()> done) {
      Frame::postToMainThread(done);
    };
    b.loadFuiPackageAsync = [this](const std::string& key, TaskManager::SuccessCallback done) {
      // Sampled before the key is pushed, so only the first package sees an empty list. The value
      // is then the last progress reported before that load; -1 means a package was requested
      // before any progress came.
      if (packages.empty()) barAtFirstPackage = progress.empty() ? -1.f : progress.back();
      packages.push_back(key);
      Frame::postToMainThread([done] { done(true); });
    };
    TaskManager::setResBackend(b);
    CfgLoader::setSource([](const std::string&, std::function<void(std::optional<std::string>)> done) {
      done(std::string(testing_support::kManagerCfg));
    });
  }
  // The backend's lambda holds this fixture's address, so it is removed before the fixture goes
  // away.
  void TearDown() override {
    TaskManager::setResBackend({});
    ManagerTest::TearDown();
  }

  // Returns 1 or 0 for the outcome the task reports, or -1 when it has reported nothing by the
  // time runUntil reaches its limit of 1200. Callers assert 1, which rules out both a failure and
  // a hang.
  int run(bool guidesFinished) {
    // Set before the scene is created, so the answer is in place whenever the splash steps ask for
    // it.
    StartupSeams::isAllGuideFinished = [guidesFinished] { return guidesFinished; };
    splash = std::make_shared<SceneSplash>();
    auto task = splash->getTaskManager();
    int result = -1;
    task->setLoadingCallback([&result](bool ok) { result = ok; }, [this](float p) { progress.push_back(p); });
    task->loadAll();
    Frame::runUntil([&] { return result != -1; }, 1200);
    return result;
  }

  // Kept in the fixture so that the scene outlives run() while the test reads the results.
  std::shared_ptr<SceneSplash> splash;
  std::vector<float> progress;
  // Stays at -2 when no package is ever requested, which keeps that case apart from the -1 written
  // by the package hook.
  float barAtFirstPackage = -2;
  std::vector<std::string> packages;
};

// A step reports the share of weight finished before it begins. Here 7 of 13 is done when the step
// with index 6 starts: 7 / 13 = 0.538, which the log rounds to 0.54.
TEST_F(SplashTask, LoadingBarReadsSevenThirteenthsWhenInitGameResStarts) {
  ASSERT_EQ(run(true), 1);
  EXPECT_NEAR(barAtFirstPackage, 7.f / 13.f, 1e-5);
  EXPECT_TRUE(logs.contains("TaskManager执行initGameRes 索引:6 进度:0.54"));
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1.f);
}

// The package list is compared as a whole vector, so a case fixes the load order and the absence
// of extra packages as well as the names.
struct PackageCase {
  const char* name;
  bool guidesFinished;
  std::vector<std::string> packages;
};

// GoogleTest picks this overload up by argument-dependent lookup, so it has to stay in the
// namespace of the type. Without it a failing case would be printed as raw bytes.
void PrintTo(const PackageCase& c, std::ostream* os) { *os << c.name; }

// The fixture base already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class SplashPackages : public SplashTask, public testing::WithParamInterface<PackageCase> {};

TEST_P(SplashPackages, InitGameResLoadsTheGuidePackageOnlyWhileGuidesAreUnfinished) {
  ASSERT_EQ(run(GetParam().guidesFinished), 1);
  EXPECT_EQ(packages, GetParam().packages);
}

// The last argument turns the name field into the test's suffix. GoogleTest accepts only unique
// names made of letters, digits and underscores there, so new cases must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplashPackages,
    testing::Values(PackageCase{"AllGuidesFinishedLoadsFour",
                                true,
                                {"Assets/Game/fgui/base/base", "Assets/Game/fgui/channel/channel",
                                 "Assets/Game/fgui/icon/icon", "Assets/Game/fgui/main/main"}},
                    PackageCase{"GuidesUnfinishedLoadsFive",
                                false,
                                {"Assets/Game/fgui/base/base", "Assets/Game/fgui/channel/channel",
                                 "Assets/Game/fgui/icon/icon", "Assets/Game/fgui/main/main",
                                 "Assets/Game/fgui/PanelGuide/PanelGuide"}}),
    [](const testing::TestParamInfo<PackageCase>& i) { return std::string(i.param.name); });

// ---- whole starts from the project's asset tree

class Startup : public testing_support::WholeStartTest {
 protected:
  void SetUp() override {
    WholeStartTest::SetUp();
    // The fake channel's language.
    StartupSeams::channelLanguage = [this] { return language; };
    StartupSeams::stageStart = [this](const std::string& stage, const std::string&) {
      // emplace does not overwrite, so a stage that starts more than once keeps the time of its
      // first start.
      stageStartedAt.emplace(stage, Time::unscaledTime());
      // The main scene is entered: the notice text the remote configuration would give.
      if (stage == "102" && notice) db::vex_db::game_notice = *notice;
    };
  }

  // Read through the lambda when the start-up asks, so a test may change it up to the moment it
  // launches the start. nullopt stands for a channel that gives no language.
  std::optional<std::string> language = "zh-cn";
  // nullopt leaves game_notice untouched, while an empty string overwrites it with an empty text.
  std::optional<std::string> notice;
  std::map<std::string, float> stageStartedAt;
};

TEST_F(Startup, ManagersAreAddedToTheEntryObjectInTheGameOrder) {
  runToMainMenu();
  const std::vector<std::string> expected = {
      "mSwitch",  "mItem",       "mAutoIncreaseItem", "mGoal",         "mQuest",         "mgrAdv",
      "mgrSound", "mgrDebug",    "mgrVideoRecorder",  "mgrGuide",      "mgrLanguage",    "mgrDailyQuest",
      "mgrChannel", "mgrSkill",  "mgrRole",           "mgrSignin",     "mgrHuodongSign", "mgrOnlineRewards",
      "mgrMap.init", "mgrCinema", "mgrWeapon.init",   "mgrStore",      "mgrTower.init",  "GameManager.initSetting"};
  EXPECT_EQ(SceneSplash::addedManagers, expected);
  auto* entry = platform::GameObject::find(Main::kEntryObjectName);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->persistent());
  // The asset-bundle manager is one of its components, added by the entry component itself.
  ASSERT_NE(AssetBundleManager::Inst, nullptr);
  EXPECT_EQ(entry->getComponent<AssetBundleManager>(), AssetBundleManager::Inst);
  EXPECT_EQ(AssetBundleManager::Inst->gameObject(), entry);
  // The components sit on the object in the same order, after the entry component and the facade.
  std::vector<std::string> names;
  // Type names are compared by their ending because typeid may put a prefix before the class name,
  // as in 7mSwitch. A manager moved into a namespace could end differently and would drop out of
  // this list.
  for (const auto& c : entry->components()) {
    std::string n = typeid(*c).name();
    for (const auto& m : expected)
      if (n.size() >= m.size() && n.compare(n.size() - m.size(), m.size(), m) == 0) names.push_back(m);
  }
  std::vector<std::string> components;
  // Entries with a dot are recorded init calls and not components. Four of the 24 are left out, so
  // 20 names must be found on the object, in this order.
  for (const auto& m : expected)
    if (m.find('.') == std::string::npos) components.push_back(m);
  EXPECT_EQ(names, components);
}

struct LanguageCase {
  const char* name;
  std::optional<std::string> code;
  std::string package;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class StartupLanguage : public Startup, public testing::WithParamInterface<LanguageCase> {};

TEST_P(StartupLanguage, ChannelLanguageCodePicksTheLanguagePackage) {
  // Must come before runToMainMenu, since the language package is chosen during the start.
  language = GetParam().code;
  runToMainMenu();
  // All three packages are looked up, so the test also fails when a second language is loaded
  // beside the right one. The comparison is by text, as package is a std::string.
  for (const char* p : {"i18n_zhcn", "i18n_en", "i18n_zhtw"})
    EXPECT_EQ(platform::ui::UIPackage::getByName(p) != nullptr, p == GetParam().package) << p;
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupLanguage,
                         testing::Values(LanguageCase{"ZhTwLoadsFanTi", "zh-tw", "i18n_zhtw"},
                                         LanguageCase{"NoBaseInformationLoadsEnglish", std::nullopt, "i18n_en"},
                                         LanguageCase{"ZhCnLoadsSimplifiedChinese", "zh-cn", "i18n_zhcn"}),
                         [](const testing::TestParamInfo<LanguageCase>& i) { return std::string(i.param.name); });

// The two flags are separate because a closed notice has two forms: an empty text in Simplified
// Chinese is silent, while a text in another language is logged as a warning.
struct NoticeCase {
  const char* name;
  std::optional<std::string> code;
  std::string notice;
  bool opens;
  bool warns;
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class StartupNotice : public Startup, public testing::WithParamInterface<NoticeCase> {};

TEST_P(StartupNotice, NoticeOpensOnlyForSimplifiedChineseWithANoticeText) {
  language = GetParam().code;
  notice = GetParam().notice;
  runToMainMenu();
  // Proves that the main menu was reached, so a missing notice panel cannot be the result of a
  // start that stopped early.
  EXPECT_NE(Director::findPanel<Panel_zhuejiemian>(), nullptr);
  EXPECT_EQ(Director::findPanel<Panel_gonggao>() != nullptr, GetParam().opens);
  EXPECT_EQ(logs.contains("多语言没有公告"), GetParam().warns);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupNotice,
    testing::Values(NoticeCase{"SimplifiedChineseWithTextOpensIt", "zh-cn", "今日维护", true, false},
                    NoticeCase{"SimplifiedChineseWithoutTextOpensNothing", "zh-cn", "", false, false},
                    NoticeCase{"EnglishWithTextWarnsAndOpensNothing", "en", "今日维护", false, true},
                    NoticeCase{"FanTiWithTextWarnsAndOpensNothing", "zh-tw", "今日维护", false, true}),
    [](const testing::TestParamInfo<NoticeCase>& i) { return std::string(i.param.name); });

TEST_F(Startup, PortraitScreenDelaysTheUiSetUpUntilHalfASecondAfterItTurnsLandscape) {
  // The screen is turned before the entry object exists, so the first orientation check already
  // sees portrait.
  platform::Screen::setOrientation(platform::ScreenOrientation::Portrait);
  GameEntry::createEntryObject();
  runSeconds(3);
  // Three seconds is far beyond the 0.6 s a landscape start may need, so a missing stage 100 means
  // the start is really held back.
  EXPECT_EQ(stageStartedAt.count("100"), 0u);
  EXPECT_FALSE(logs.contains("------------------ startGame ------------------"));

  platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeRight);
  const float turned = Time::unscaledTime();
  ASSERT_TRUE(Frame::runUntil([this] { return stageStartedAt.count("100") > 0; }, 120));
  const float delay = stageStartedAt["100"] - turned;
  // The orientation is polled every 0.1 s, then the start waits 0.5 s.
  EXPECT_GE(delay, 0.5f - 1e-4f);
  // The upper bound is one full poll of 0.1 s plus the 0.5 s wait, with two frames of 1/60 s
  // allowed for rounding to frames: about 0.633 s.
  EXPECT_LE(delay, 0.6f + 2.f / 60.f);
  EXPECT_TRUE(logs.contains("------------------ startGame ------------------"));
}

TEST_F(Startup, FpsIsFirstSetAfterHalfASecondOfUnscaledTime) {
  // Half speed: scaled time would take twice as long.
  Time::setTimeScale(0.5f);
  GameEntry::createEntryObject();
  float before = 0;
  // The 2 s limit ends the loop if fps is never set. Until then, before holds the time at which
  // fps was last seen to be 0, so the change is pinned to one frame: before lies under 0.5 s and
  // the current time has reached it.
  while (Main::fps == 0 && Time::unscaledTime() < 2.f) {
    before = Time::unscaledTime();
    runFrames(1);
  }
  EXPECT_LT(before, 0.5f);
  EXPECT_GE(Time::unscaledTime(), 0.5f - 1e-4f);
  EXPECT_EQ(Main::fps, 60);
}

}  // namespace
