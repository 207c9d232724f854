/*
 * Turns the ad enumeration values into text by indexing fixed tables, and reads an ad type's
 * launch cool-down from configuration under a key built from that text. The name overloads share
 * pick, which takes the table length from the array, so a table and its enum must keep the same
 * order.
 */
#include "sdk/base/ad/QFAdvEnum.h"

#include "sdk/base/QFConfig.h"

namespace QFSDK::Base::Ad {

namespace {
template <size_t N, class E>
const char* pick(const char* const (&names)[N], E v) {
  // A negative value becomes a huge index in this cast, so it too ends in the empty string instead
  // of reading outside the table.
  auto i = static_cast<size_t>(v);
  return i < N ? names[i] : "";
}
}  // namespace

const char* QFAdvEnum::name(AdvType v) {
  static const char* const n[] = {"all",    "splash", "inter", "video", "intervideo", "banner",
                                  "custom", "embed",  "url",   "paster", "icon"};
  return pick(n, v);
}

const char* QFAdvEnum::name(RewardType v) {
  static const char* const n[] = {"show", "click", "CloseNotSkip"};
  return pick(n, v);
}

const char* QFAdvEnum::name(LoadType v) {
  static const char* const n[] = {"none", "ordinary", "preload", "both"};
  return pick(n, v);
}

const char* QFAdvEnum::name(StatisType v) {
  static const char* const n[] = {"totalAdvRequest", "branchAdvRequest", "success",         "failed",
                                  "clicked",         "playStart",        "playCompletion",  "loadAdvRequest",
                                  "loadAdvSuccess",  "loadAdvFailed",    "close",           "hide"};
  return pick(n, v);
}

const char* QFAdvEnum::name(CountExp v) {
  static const char* const n[] = {"rc", "sc", "cc", "fc", "mcc"};
  return pick(n, v);
}

const char* QFAdvEnum::name(CdExp v) {
  static const char* const n[] = {"rcd", "scd", "ecd"};
  return pick(n, v);
}

const char* QFAdvEnum::name(DateExp v) {
  static const char* const n[] = {"t", "d", "w", "m", "y"};
  return pick(n, v);
}

int QFAdvEnum::getLaunchCd(AdvType advType) {
  switch (advType) {
    case AdvType::inter:
    case AdvType::video:
    case AdvType::banner:
    case AdvType::embed:
    case AdvType::url:
    case AdvType::paster:
      // AdvType::inter is index 2, which gives i_sdk_adv_inter_launch_cd; renaming a table entry
      // would change the key read here.
      return QFConfig::getIntValue(std::string("i_sdk_adv_") + name(advType) + "_launch_cd", 0);
    default:
      return 0;
  }
}

}  // namespace QFSDK::Base::Ad
