// The ad point manager's state as start-up builds it: one cool-down record per ad type, the view
// counts, the no-ads state and the free-ad tickets loaded from the save record (refilled once per
// calendar day), and the ratio, cool-down and cap tables rebuilt from vex_db after every
// overwrite of the remote configuration. A component added during start-up; all state is static.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/codec/Fields.h"
#include "platform/scene/Component.h"

struct AdvType {
  static constexpr const char* video = "video";
  static constexpr const char* interstitial = "interstitial";
  static constexpr const char* banner = "banner";
  static constexpr const char* url = "url";
  static constexpr const char* embedded = "embedded";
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

  using ADV_INFO = mgrAdvRecords::ADV_INFO;
  using FreeAdvInfo = mgrAdvRecords::FreeAdvInfo;

  static inline bool bSoundPaused = false;
  static inline std::map<std::string, int> advData;  // successful views per point
  static inline std::map<std::string, ADV_INFO> advCnf;
  static inline std::map<std::string, ADV_INFO> advPointCnf;
  static inline std::map<std::string, std::vector<int>> VEX_RATIOS;
  static inline FreeAdvInfo free_adv_data;

  void awake() override;

  // Rebuilds the ratio lists, the point cool-downs and caps and the type cool-downs from vex_db.
  // Ends every running point cool-down.
  static void hotfixVex();

  static bool isNoBannerAndInst() { return _isNoBannerAndInst; }
  // Stores "1" or "0" under "no_banner_inst".
  static void setNoBannerAndInst(bool value);
  static int freeAdvCount() { return free_adv_data.count; }
  // Saves the ad records.
  static void setFreeAdvCount(int value);
  static int maxFreeAdvCount() { return free_adv_data.maxCount; }
  // Allowance and tickets left both become `value`; saves.
  static void resetMaxFreeAdvCount(int value);

  // Writes "KEY_ADV_DATA" and "free_adv_data".
  static void saveRecord();

  static void resetForTests();

 private:
  static inline bool _isNoBannerAndInst = false;
};
