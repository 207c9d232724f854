// Fixture of the story tests: a configuration document made of story rows and anchors, mgrCinema
// started on an entry object, the UI root at the design size with the director's layers, and the
// shipped "main" package with the game's widget classes (the talk bubble among them).
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "framework/data/CfgLoader.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/ui/Director.h"
#include "platform/codec/Json.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GRoot.h"
#include "progression/cinema/mgrCinema.h"
#include "tests/support/GameTest.h"
#include "tests/support/UiDriver.h"

namespace cinema_test {

// One story row: id, step, time, command and its arguments (the rest empty).
inline platform::Json row(int id, int step, const std::string& time, const std::string& cmd,
                          std::initializer_list<const char*> args = {}) {
  platform::Json r{{"id", std::to_string(id)}, {"step", step}, {"time", time}, {"cmd", cmd}};
  int n = 1;
  for (const char* a : args) r["arg" + std::to_string(n++)] = a;
  for (; n <= 8; ++n) r["arg" + std::to_string(n)] = "";
  return r;
}

class CinemaTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
    Director::init();
    RegisterFui::registerClass(compose::widgetRows());
    ASSERT_NE(testing_support::UiDriver::addShippedPackage("main"), nullptr);
    entry = platform::GameObject::create("Main");
    entry->addComponent<mgrCinema>();
    runFrames(1);
    ASSERT_TRUE(mgrCinema::Inst && mgrCinema::Inst->fsm());
  }

  // story3_db made of these rows, and the anchor "left" at (200, 300).
  static void loadStory(const std::vector<platform::Json>& rows) {
    platform::Json doc{{"cinema_anchor_db", {{"left", {{"key", "left"}, {"x", 200}, {"y", 300}}}}},
                       {"story3_db", platform::Json::object()}};
    for (const auto& r : rows) doc["story3_db"][r["id"].get<std::string>()] = r;
    ASSERT_TRUE(CfgLoader::loadText(platform::codec::dumpJson(doc)));
  }

  static mgrCinema& cinema() { return *mgrCinema::Inst.get(); }

  // Assets read in loose mode from `root` (its folder stands for "Assets"), with the game's
  // prefab component types.
  static void useLooseAssets(const std::filesystem::path& root) {
    compose::registerComponentTypes();
    AssetBundleManager::settings().looseAssetsRoot = root.string();
    AssetBundleManager::create();
    bool ready = false;
    AssetBundleManager::Initialize("StreamingAssets", [&] { ready = true; });
    ASSERT_TRUE(ready);
  }

  platform::Ptr<platform::GameObject> entry;
};

}  // namespace cinema_test
