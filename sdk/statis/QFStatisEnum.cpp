/*
 * Translates record types to and from their posted codes and names, and gives the layout that
 * QFStatisManager follows when it merges SDK items with posted items.
 */
#include "sdk/statis/QFStatisEnum.h"

namespace QFSDK::Statis {

using T = QFStatisReportType;

std::string QFStatisEnum::GetStringFromStatisReportType(QFStatisReportType type) {
  int v = static_cast<int>(type);
  // Codes are the enum value plus one: advInfo is 2 and becomes "3".
  return v >= 0 && v <= 11 ? std::to_string(v + 1) : std::string();
}

const std::map<std::string, QFStatisReportType>& QFStatisEnum::StatisReportTypeDic() {
  static const std::map<std::string, T> dic = [] {
    std::map<std::string, T> d;
    for (int v = 0; v <= 11; ++v) d[std::to_string(v + 1)] = static_cast<T>(v);
    return d;
  }();
  return dic;
}

// startGame and onlineTime are absent, so they cannot be posted by name; their codes "1" and "6"
// still work through the code table.
const std::map<std::string, QFStatisReportType>& QFStatisEnum::StatisReportNameDic() {
  static const std::map<std::string, T> dic{
      {"payInfo", T::payInfo},         {"advInfo", T::advInfo},
      {"vexRequest", T::vexRequest},   {"coinChange", T::coinChange},
      {"commonEvent", T::commonEvent}, {"levelStart", T::levelStart},
      {"levelComplete", T::levelComplete}, {"itemBuy", T::itemBuy},
      {"buyAction", T::buyAction},     {"videoPointEvent", T::videoPointEvent},
  };
  return dic;
}

// Positions are zero-based and must ascend, because the merge compares the next one with the
// length of the record built so far. Their number must equal the SDK items prepared for the type
// in postBulkstatWithType: levelComplete has seven, the duration being the one at 11.
std::vector<int> QFStatisEnum::StanceFromStatisReportType(QFStatisReportType type) {
  switch (type) {
    case T::startGame: return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    case T::payInfo:
    case T::advInfo: return {0, 1, 2, 7, 8};
    case T::vexRequest:
    case T::onlineTime: return {0, 1, 2, 5, 6};
    case T::coinChange: return {0, 1, 2, 7, 8, 9};
    case T::commonEvent:
    case T::itemBuy:
    case T::buyAction: return {0, 1, 2, 6, 7, 8};
    case T::levelStart:
    case T::videoPointEvent: return {0, 1, 2, 5, 6, 7};
    case T::levelComplete: return {0, 1, 2, 11, 12, 13, 14};
  }
  return {};
}

}  // namespace QFSDK::Statis
