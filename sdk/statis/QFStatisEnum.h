// The record types of the SDK statistics: their codes, the names lists are posted under, and
// the positions at which the SDK's own items sit in a record.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace QFSDK::Statis {

enum class QFStatisReportType {
  startGame = 0,
  payInfo = 1,
  advInfo = 2,
  vexRequest = 3,
  coinChange = 4,
  onlineTime = 5,
  commonEvent = 6,
  levelStart = 7,
  levelComplete = 8,
  itemBuy = 9,
  buyAction = 10,
  videoPointEvent = 11,
};

class QFStatisEnum {
 public:
  // "1" .. "12"; "" for values outside the table.
  static std::string GetStringFromStatisReportType(QFStatisReportType type);
  // Code -> type, all twelve.
  static const std::map<std::string, QFStatisReportType>& StatisReportTypeDic();
  // Name -> type, the ten types posted by name.
  static const std::map<std::string, QFStatisReportType>& StatisReportNameDic();
  // Positions of the SDK items; empty for values outside the table.
  static std::vector<int> StanceFromStatisReportType(QFStatisReportType type);
};

}  // namespace QFSDK::Statis
