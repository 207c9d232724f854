#include "sdk/base/ad/QFAdvManager.h"

#include "sdk/base/QFConstant.h"
#include "sdk/base/QFVex.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/statis/QFStatisManager.h"
#include "sdk/tools/QFLog.h"

namespace QFSDK::Base::Ad {

using Base::QFVex;
using Tools::QFError;
using Tools::QFLog;

namespace {
constexpr const char* kNoShowList = "adv show list is null, please check";
}

void QFAdvManager::Init() {
  Event::QFSDKEventDispatcher::getInstance().addEventListener(
      QFConstant::QFCmd::CMD_SDK_VEX_DID_CHANGE, Event::QFEvent::PRIORITY_TWO,
      Event::makeCallBack([](Event::QFEvent&) { Instance().vexDidChange(); }));
}

void QFAdvManager::startWork() { Instance().vexDidChange(); }

void QFAdvManager::vexDidChange() {
  platform::Json showList = QFVex::GetJsonData("o_sdk_adv_show_list");
  if (!showList.is_object()) {
    QFLog::logWarning(TAG, kNoShowList);
    return;
  }
  // No module of this program supplies ad objects, so no slot could serve: the table stays empty.
  QFLog::logInfo(TAG, "no SDK module supplies ads; the show list is not used");
}

void QFAdvManager::openAdv(const std::string& advId, const platform::Json& advData, const Callback& callback) {
  auto& self = Instance();
  QFAdvItem item(advId, platform::codec::parseJson(platform::codec::dumpJson(advData)));
  self.reportAdvTotalRequest(item);
  item.openFail(QFError(0, "该广告位【" + advId + "】未配置广告", "QFAdvManager"));
  if (callback) callback(item);
}

void QFAdvManager::closeAdv(const std::string& advId, bool) {
  Instance();
  QFLog::logInfo(TAG, "该广告位【" + advId + "】并未播放广告");
}

void QFAdvManager::clickAdv(const std::string& advId) {
  Instance();
  QFLog::logInfo(TAG, "该广告位【" + advId + "】并未播放广告");
}

void QFAdvManager::reportAdvTotalRequest(const QFAdvItem& item) {
  Statis::QFStatisManager::postStatisTypeNameData(
      {"advInfo", "", "", "totalAdvRequest", "", "", item.advId, item.tag, "", "", ""});
}

}  // namespace QFSDK::Base::Ad
