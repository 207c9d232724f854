// The SDK statistics: turns posted lists into records of the statistics service (the SDK's own
// items at fixed positions, the posted items in the gaps), queues them persistently and uploads
// them in batches of up to 100 every 5 s while the upload is switched on, and at each pause.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/statis/QFStatisEnum.h"
#include "sdk/tools/QFSingleton.h"
#include "sdk/tools/QFTimer.h"

namespace QFSDK::Statis {

class QFStatisManager : public Tools::QFSingleton<QFStatisManager> {
 public:
  static constexpr const char* TAG = "Statis/QFStatisManager";
  static constexpr int QFStatis_bulkstat_max_count = 100;
  static constexpr float kUploadInterval = 5.0f;

  static void startWork();
  // First item: a type name ("advInfo", "levelStart", ...).
  static bool postStatisTypeNameData(const std::vector<std::string>& data);
  // First item: a type code ("1" .. "12").
  static bool postBulkStat(const std::vector<std::string>& data);
  bool postBulkstatWithType(QFStatisReportType type, std::vector<std::string> data);
  // The outcome of a remote-configuration request: the reply text, or none and the failure.
  void reportVexResultWithFailMsg(const std::optional<std::string>& vexString, const std::string& failMsg);
  void tryUploadToServer();

  void trimSetting();
  void applicationWillResignActive();
  void applicationWillEnterForeground();

  bool isStartStatis = false;
  std::string statisAppid;
  std::string qfsdkVersion;
  std::string accountAddr;
  bool isBulkstatEncrypt = true;
  std::string gameStartTimeFormattedStr;
  bool isGameShow = true;
  bool timerRunning() const { return timer != nullptr; }

 protected:
  void Init() override;

 private:
  void receiveForTypeAndData(QFStatisReportType type, const std::vector<std::string>& updata);

  std::shared_ptr<Tools::QFTimer> timer;
  std::map<std::string, int64_t> levelStartMsgList;  // level -> local ms when (re)started
  std::map<std::string, std::string> level_2_isGuide;
  int64_t isGameShowDate = 0;  // local ms
  std::map<std::string, int> vexFailMsgCountMap;
};

}  // namespace QFSDK::Statis
