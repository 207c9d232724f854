// The one authority on ad points: whether a point may be offered now, the ad request through the
// SDK bridge, the SDK's answers turned into the messages "ADV_SHOW_SUC", "ADV_SHOW_FAIL" and
// "ADV_CLICK_SUC" that the requesting screen listens to, closes, view counts, the free-ad tickets
// of the no-ads purchase and the ad statistics; and the native half: native content for embedded
// cells ("NATIVE_ADV_LOADED"), the local banner and interstitial screens, native clicks and closes.
//
// A component added during start-up; all state is static and lives for the whole process. Ad
// cool-downs run on the scaled game clock (Time::time) and restart with every launch.
//
// Sections: records and messages; state; availability; requests and closes; SDK answers; native
// half; tickets and records.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channel/records/AdvUserData.h"
#include "channel/records/SdkStruct.h"
#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

class PanelLocalBanner;
namespace db_d {
struct adv_db;
}

struct AdvType {
  static constexpr const char* video = "video";
  static constexpr const char* interstitial = "interstitial";
  static constexpr const char* banner = "banner";
  static constexpr const char* url = "url";
  static constexpr const char* embedded = "embedded";
};

// Kinds of native clicks; kept for the SDK's records, nothing reads them.
struct ADV_CLICK_TYPE {
  static constexpr int DEFAULT = 0;
  static constexpr int BUTTON = 1;
  static constexpr int PANEL = 2;
  static constexpr int SCREEN = 3;
  static constexpr int CONTENT = 4;
};

// Payload of "NATIVE_ADV_LOADED": native content for the point named in userData. No nativeData
// means the SDK sent no content.
struct NativeAdvLoadedData {
  std::optional<SdkStruct::NativeData> nativeData;
  AdvUserData userData;
};

// Records of mgrAdv (declared apart so their defaults are usable inside the class).
namespace mgrAdvRecords {
struct ADV_INFO {
  bool enable = true;
  float deltaTime = 0;  // cool-down length, seconds
  float nextTime = 0;   // game time from which the type or point is free again
  int maxCount = 0;     // cap (points only)
};

struct FreeAdvInfo {
  int count = 0;         // tickets left today
  int64_t lastTime = 0;  // last refill, Tools::nowSecond clock
  int maxCount = 0;      // daily allowance
};
GAME_FIELDS(FreeAdvInfo, count, lastTime, maxCount)
}  // namespace mgrAdvRecords

class mgrAdv : public platform::Component {
 public:
  static constexpr const char* kAdvDataKey = "KEY_ADV_DATA";
  static constexpr const char* kNoBannerKey = "no_banner_inst";
  static constexpr const char* kFreeAdvKey = "free_adv_data";
  // Shown instead of a native picture that failed or is the SDK's 8 x 8 placeholder.
  static constexpr const char* kWhiteDot = "ui://base/white_dot";

  using ADV_INFO = mgrAdvRecords::ADV_INFO;
  using FreeAdvInfo = mgrAdvRecords::FreeAdvInfo;
  using NativeData = SdkStruct::NativeData;

  // ---- state ----
  static inline bool bSoundPaused = false;            // the music was paused by an ad request
  static inline std::map<std::string, int> advData;  // successful views per point with a cap
  static inline std::map<std::string, ADV_INFO> advCnf;       // per ad type
  static inline std::map<std::string, ADV_INFO> advPointCnf;  // per point; empty until the first hot-fix
  static inline std::map<std::string, std::vector<int>> VEX_RATIOS;
  static inline FreeAdvInfo free_adv_data;

  // Registers the SDK answers, loads the ad records and refills the tickets on a new day.
  void awake() override;

  // ---- availability ----
  // Configured, its type out of cool-down, the video ratio not 0 and views left; no roll and no
  // point cool-down. Logs the reason of a false.
  static bool getActive(const std::string& adName);
  // getActive, then for banner and interstitial points the no-ads state and the switch lists, the
  // ratio roll (anew on every call) and the point cool-down. checkGuide plays no part.
  static bool checkActive(const std::string& advName, bool checkGuide = false);
  // True when the point has no cool-down entry or its cool-down is over.
  static bool checkCd(const std::string& advName);
  static bool hasAdv(const std::string& advName);
  // Null when the point has no row.
  static std::shared_ptr<db_d::adv_db> getAdvDb(const std::string& advName);
  // The cap of a point: 10000 without a count key or with a remote cap of 0.
  static int getMaxCount(const std::string& adName);
  // The remote ratio at idx of the list named key, else defaultRate.
  static int getVexRatByKey(const std::string& key, int idx, int defaultRate);

  // ---- requests and closes ----
  // Requests an ad; false when refused (ignoreCheck skips every availability test). Starts the
  // type and point cool-downs whatever the outcome. showLoading plays no part.
  static bool dispatchAdv(const std::string& advName, const std::optional<std::string>& param, bool ignoreCheck,
                          bool showLoading = false);
  static void closeAdv(const std::string& advName);
  // The one rule of the rewarded-ad buttons: with the remote confirmation switch off `request`
  // runs at once; with it on, a point in its cool-down shows kAdCdTip and any other point asks
  // `question` first, `request` running after a yes. A null `request` is the plain
  // dispatchAdv(advName). The reward itself waits for the ad's success message.
  static constexpr const char* kAdCdTip = "廣告CD中，請稍後再試";
  static void requestRewardedAd(const std::string& advName, const std::string& question,
                                std::function<void()> request = nullptr);
  // The offer of a point was shown to the player (statistics; points with a tag only).
  static void statisVideoShow(const std::string& adName);

  // ---- SDK answers ----
  // Throw on a userData that does not name a point (the bridge logs and drops the answer).
  static void onAdvShowResult_V6(const SdkStruct::R_openAdvResult& data);
  static void clickAdvResult_V6(const SdkStruct::R_clickAdvResult& data);
  static void clickNativeAdvResult_V6(const SdkStruct::R_clickNativeAdvResult& data);

  // ---- native half ----
  static void openNativeAdvResult(const SdkStruct::R_openNativeAdvResult& data);
  // Cuts a ".short.webp" ending, fetches the picture (cached) and replaces a missing or 8 x 8
  // picture by the white dot; always ends in `done`, on a later frame. No content: `done` at once.
  // A "ui://" address is a picture of the game's packages, kept when a loaded package holds it;
  // an address that is neither web nor package is never fetched and shows the white dot.
  static void checkNativeImage(std::optional<NativeData> nativeData,
                               std::function<void(std::optional<NativeData>)> done);
  // A click on native content; `userData` (may be null) is marked as clicked.
  static void onNativeAdvClick(const std::string& advName, AdvUserData* userData);
  static void closeNativeAdv(const std::string& adName, bool bManualClose);
  // The local banner screen when one is open in any layer, else null.
  static PanelLocalBanner* findLocalBanner();

  // ---- tickets and records ----
  static bool isNoBannerAndInst() { return _isNoBannerAndInst; }
  // Stores "1" or "0" under "no_banner_inst".
  static void setNoBannerAndInst(bool value);
  static int freeAdvCount() { return free_adv_data.count; }
  // Saves the ad records.
  static void setFreeAdvCount(int value);
  static int maxFreeAdvCount() { return free_adv_data.maxCount; }
  // Allowance and tickets left both become `value`; saves.
  static void resetMaxFreeAdvCount(int value);

  // Rebuilds the ratio lists, the point cool-downs and caps and the type cool-downs from vex_db.
  // Ends every running point cool-down.
  static void hotfixVex();
  // Writes "KEY_ADV_DATA" and "free_adv_data".
  static void saveRecord();

  static void resetForTests();

 private:
  static bool checkTypeActive(const std::string& type);
  static bool checkCount(const std::string& adName);
  static void addCount(const db_d::adv_db& row);
  static void statisVideoClick(const std::string& adName);
  static void dispatchToSdk(const db_d::adv_db& row, const std::optional<std::string>& param);
  static void onAdvSuc(const db_d::adv_db& row, const AdvUserData& userData);
  static void onAdvFail(const db_d::adv_db& row, const AdvUserData& userData, const std::optional<std::string>& msg);
  static void resumePausedMusic(const db_d::adv_db& row);
  static void _openBannerNativeAdv(const AdvUserData& userData);
  static void _closeBannerNativeAdv(const std::string& advName);
  static void _openInstNativeAdv(const std::optional<NativeData>& nativeData, const AdvUserData& userData);

  static inline bool _isNoBannerAndInst = false;
};
