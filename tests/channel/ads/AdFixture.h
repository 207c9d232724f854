// Fixture of the ad point tests: the manager fixture's save record and fake SDK side, a small
// table of ad points of every kind, the SDK bridge receiving answers, mgrAdv on the entry object
// and every ad message, tip and video-visibility change recorded as one line each.
#pragma once

#include <any>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "channel/ads/mgrAdv.h"
#include "channel/bridge/SdkBridge.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/IEventListener.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/vex_db.h"
#include "platform/scene/GameObject.h"
#include "tests/support/ManagerFixture.h"

namespace ad_test {

// "plain": video, no keys, music paused, tag; "capped": video with a count key; "rated": video
// with a ratio key; "cooled": video with a cool-down key; "banner_a": banner with switch number 3;
// "inst_a", "inst_b": interstitials with switch numbers 1 and 2; "cell": a native cell with a
// ratio key.
inline const char* kAdCfg = R"({
  "adv_db": {
    "plain": {"advName": "plain", "advId": "id_plain", "advType": "video", "defaultRate": 100,
              "pauseSound": true, "tag": "t_plain"},
    "capped": {"advName": "capped", "advId": "id_capped", "advType": "video", "defaultRate": 100,
               "vexCountKey": "ad_video_counts", "vexCountIndex": 0},
    "rated": {"advName": "rated", "advType": "video", "defaultRate": 100, "vexKey": "ad_video_ratios"},
    "cooled": {"advName": "cooled", "advId": "id_cooled", "advType": "video", "defaultRate": 100,
               "vexCdKey": "ad_video_cds", "vexCdIndex": 0},
    "banner_a": {"advName": "banner_a", "advId": "id_banner", "advType": "banner", "defaultRate": 100,
                 "vexKey": "ad_banner_ratios", "vexIndex": 2},
    "inst_a": {"advName": "inst_a", "advId": "id_inst_a", "advType": "interstitial", "defaultRate": 100,
               "vexKey": "ad_interstitial_ratios", "vexIndex": 0},
    "inst_b": {"advName": "inst_b", "advId": "id_inst_b", "advType": "interstitial", "defaultRate": 100,
               "vexKey": "ad_interstitial_ratios", "vexIndex": 1},
    "cell": {"advName": "cell", "advId": "id_cell", "advType": "embedded", "defaultRate": 100,
             "vexKey": "ad_embedded_ratios", "tag": "t_cell"}
  }
})";

// The configuration document the game ships.
inline std::string shippedCfgText() {
  std::ifstream in(testing_support::sourceDir() / "assets/Game/cfg/allCfgDb.json");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class AdTest : public testing_support::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    initRecord();
    loadCfg(kAdCfg);
    SdkBridge::init();
    main = platform::GameObject::create("Main");
    main->addComponent<mgrAdv>();
    for (auto id : {BASE_MSG::ADV_SHOW_SUC, BASE_MSG::ADV_SHOW_FAIL, BASE_MSG::ADV_CLICK_SUC}) {
      QFEventDispatcher::RegisterEvent(id, &listener, [this, id](const std::any& p) {
        const auto* u = std::any_cast<AdvUserData>(&p);
        events.push_back(std::string(id) + " " + (u ? u->advName.value_or("-") + " " + u->param.value_or("-") : "?"));
      });
    }
    QFEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLOSE_NATIVE, &listener, [this](const std::any& p) {
      const auto* name = std::any_cast<std::string>(&p);
      events.push_back("ADV_CLOSE_NATIVE " + (name ? *name : "?"));
    });
    QFEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, &listener, [this](const std::any& p) {
      const auto* text = std::any_cast<std::string>(&p);
      events.push_back("tip " + (text ? *text : "?"));
    });
    QFEventDispatcher::RegisterEvent(BASE_MSG::SDK_VIDEO_VISIBLE, &listener, [this](const std::any& p) {
      const auto* shown = std::any_cast<bool>(&p);
      events.push_back(std::string("video ") + (shown ? (*shown ? "shown" : "hidden") : "?"));
    });
    sdk->requests.clear();
  }

  // The SDK's answer, delivered through the bridge as a channel sends it.
  void answer(const std::string& cmd, const platform::Json& data) {
    platform::Json envelope = platform::Json::object();
    envelope["cmd"] = cmd;
    envelope["data"] = data;
    sdk->sendToGame(platform::codec::dumpJson(envelope));
  }
  static std::string userText(const std::string& advName, std::optional<std::string> param = std::nullopt) {
    return AdvUserData{advName, std::move(param), false}.toText();
  }
  std::vector<platform::Json> sent(const std::string& cmd) const {
    std::vector<platform::Json> out;
    for (const auto& envelope : sdk->requestsOf(cmd)) out.push_back(envelope["data"]);
    return out;
  }

  // The paths of every command sent so far, in order.
  std::vector<std::string> sentPaths() const {
    std::vector<std::string> out;
    for (const auto& text : sdk->requests) out.push_back(platform::codec::parseJson(text)["cmd"].get<std::string>());
    return out;
  }
  // Records, at each "ADV_CLOSE_NATIVE", how many commands were sent before it.
  void noteRequestsAtNativeClose() {
    QFEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLOSE_NATIVE, &listener, [this](const std::any&) {
      events.push_back("requests so far " + std::to_string(sdk->requests.size()));
    });
  }

  // Music playing on mgrSound's music source, as after the main menu started it.
  void playMusic() {
    main->addComponent<mgrSound>();
    auto& music = mgrSound::musicAudioSource;
    music->clip = std::make_shared<platform::AudioClip>("bgm", "bgm", "");
    music->gameObject()->setName("bgm");
    mgrSound::lastMusicName = "bgm";
    music->play();
  }
  static bool musicPlaying() { return mgrSound::musicAudioSource && mgrSound::musicAudioSource->isPlaying(); }

  platform::Ptr<platform::GameObject> main;
  CommonLisener listener;
  std::vector<std::string> events;
};

}  // namespace ad_test
