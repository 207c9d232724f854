/*
 * Checks a slot's configuration and passes each request to one weighted scheme, at most once per
 * cool-down. The constructor keeps only the schemes that were set up. openAdv tests the setup and
 * the cool-down, stamps the request and shows the chosen scheme under the request's link.
 */
#include "sdk/base/ad/QFAdvSlot.h"

#include "sdk/base/ad/QFAdvAD.h"
#include "sdk/base/ad/QFAdvDelegate.h"
#include "sdk/base/ad/QFAdvDraw.h"
#include "sdk/base/ad/QFAdvJson.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Base::Ad {

using platform::Json;
using Tools::QFError;
using Tools::QFLog;
using Tools::QFTools;

namespace {
constexpr const char* kDesc = "QFAdvSlot";
}

QFAdvSlot::QFAdvSlot(std::string id, const Json& data, const QFAdvScheme::TemplateLookup& lookup)
    : slotId(std::move(id)), slotData(data) {
  rcd = QFTools::getParseIntValue(slotData, "rcd", 0);
  auto schemesIt = slotData.find("schemes");
  if (schemesIt == slotData.end() || !schemesIt->is_array()) {
    QFLog::logWarning(TAG, "【警告】广告位【 " + slotId + " 】缺少必配字段schemes,或该字段格式非法");
    return;
  }
  auto aidsIt = slotData.find("subAids");
  if (aidsIt == slotData.end() || !aidsIt->is_array()) {
    QFLog::logWarning(TAG, "【警告】广告位【 " + slotId + " 】缺少必配字段subAids,或该字段格式非法");
    return;
  }
  for (const Json& aid : *aidsIt) {
    // Numeric aliases become text, since slots are looked up by string: 1001 is kept as "1001".
    if (aid.is_string())
      subAids.push_back(aid.get<std::string>());
    else if (auto n = QFTools::asInt(aid))
      subAids.push_back(std::to_string(*n));
  }
  for (const Json& s : *schemesIt) {
    auto scheme = std::make_shared<QFAdvScheme>(s, lookup);
    if (scheme->initSuccess) schemes.push_back(std::move(scheme));
  }
  // Also reached when every scheme was dropped; openAdv then refuses for want of a scheme.
  initSuccess = true;
}

std::shared_ptr<QFAdvAD> QFAdvSlot::createAdvAD(const std::shared_ptr<QFAdvItem>& advItem) {
  return QFAdvDelegate::showOnlyAD(shared_from_this(), advItem);
}

void QFAdvSlot::openAdv(const std::shared_ptr<QFAdvDelegate>& dele) {
  const std::string& advId = dele->advItem->advId;
  if (!initSuccess) {
    dele->refuse(QFError(0, "该广告位【" + advId + "】未初始化成功，请检查配置", kDesc));
    return;
  }
  int64_t now = QFTools::GetTimeStamp();
  // With rcd 3000 and a last request at 10000, one at 12000 is refused and one at 13000 passes. A
  // refused request does not move the stamp, so repeated tries don't extend the wait.
  if (lastRequestTime > 0 && now - lastRequestTime < rcd) {
    dele->refuse(QFError(0, "该广告位【" + advId + "】处在CD中", kDesc));
    return;
  }
  // Also when no scheme is found: the cool-down counts requests, not shows.
  lastRequestTime = now;
  std::shared_ptr<QFAdvScheme> scheme = getAvailableScheme();
  if (!scheme) {
    dele->refuse(QFError(0, "该广告位【" + advId + "】没有合适的策略", kDesc));
    return;
  }
  std::shared_ptr<QFAdvAD> handle = scheme->createAdvAD(dele->advItem);
  // No error handler is set, so a failing scheme is not replaced by another from this slot.
  handle->bindSupDele(dele);
  handle->show(QFAdvEnum::RewardType::show);
}

std::shared_ptr<QFAdvScheme> QFAdvSlot::getAvailableScheme() const {
  std::vector<int> weights;
  weights.reserve(schemes.size());
  // One weight per scheme in the same order, so the drawn index can be used on schemes directly.
  for (auto& s : schemes) weights.push_back(s->weight);
  std::optional<size_t> at = QFAdvDraw::drawOrFirst(weights);
  return at ? schemes[*at] : nullptr;
}

}  // namespace QFSDK::Base::Ad
