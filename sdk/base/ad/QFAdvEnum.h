// The ad stack's enumerations and their names (the names appear in counter keys, statistics
// records and configuration keys), and the launch cool-down of each ad type.
#pragma once

#include <array>
#include <string>

namespace QFSDK::Base::Ad {

class QFAdvEnum {
 public:
  enum class AdvType { all = 0, splash, inter, video, intervideo, banner, custom, embed, url, paster, icon };
  enum class RewardType { show = 0, click = 1, CloseNotSkip = 2 };
  // A bit set: an object that supports both kinds answers 3.
  enum class LoadType { none = 0, ordinary = 1, preload = 2, both = 3 };
  enum class StatisType {
    totalAdvRequest = 0,
    branchAdvRequest,
    success,
    failed,
    clicked,
    playStart,
    playCompletion,
    loadAdvRequest,
    loadAdvSuccess,
    loadAdvFailed,
    close,
    hide
  };
  enum class CountExp { rc = 0, sc, cc, fc, mcc };
  // Cool-down kinds; nothing reads them.
  enum class CdExp { rcd = 0, scd, ecd };
  enum class DateExp { t = 0, d, w, m, y };

  static constexpr std::array<AdvType, 11> kAdvTypes{
      AdvType::all,    AdvType::splash, AdvType::inter, AdvType::video, AdvType::intervideo, AdvType::banner,
      AdvType::custom, AdvType::embed,  AdvType::url,   AdvType::paster, AdvType::icon};
  static constexpr std::array<CountExp, 5> kCountExps{CountExp::rc, CountExp::sc, CountExp::cc, CountExp::fc,
                                                      CountExp::mcc};
  static constexpr std::array<DateExp, 5> kDateExps{DateExp::t, DateExp::d, DateExp::w, DateExp::m, DateExp::y};

  static const char* name(AdvType v);
  static const char* name(RewardType v);
  static const char* name(LoadType v);
  static const char* name(StatisType v);
  static const char* name(CountExp v);
  static const char* name(CdExp v);
  static const char* name(DateExp v);

  // Milliseconds after the ad manager's start before an ad of this type may play: the package
  // key "i_sdk_adv_<type>_launch_cd" (read at each call, so remote values win) for inter, video,
  // banner, embed, url and paster; 0 for the others.
  static int getLaunchCd(AdvType advType);
};

constexpr QFAdvEnum::LoadType operator&(QFAdvEnum::LoadType a, QFAdvEnum::LoadType b) {
  return static_cast<QFAdvEnum::LoadType>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr QFAdvEnum::LoadType operator|(QFAdvEnum::LoadType a, QFAdvEnum::LoadType b) {
  return static_cast<QFAdvEnum::LoadType>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace QFSDK::Base::Ad
