#include "sdk/base/ad/QFAdvScheme.h"

#include <algorithm>

#include "sdk/base/ad/QFAdvAD.h"
#include "sdk/base/ad/QFAdvDelegate.h"
#include "sdk/base/ad/QFAdvDraw.h"
#include "sdk/base/ad/QFAdvExpManager.h"
#include "sdk/base/ad/QFAdvJson.h"
#include "sdk/base/ad/QFAdvTemplate.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Base::Ad {

using platform::Json;
using Tools::QFError;
using Tools::QFLog;
using Tools::QFTools;

namespace {
constexpr int kDefaultWeight = 100;
constexpr int kMaxWeight = 100;
constexpr const char* kDesc = "QFAdvScheme";
constexpr const char* kAllTemplatesFailed = "该策略 所有模板都不可用";
}  // namespace

QFAdvScheme::QFAdvScheme(const Json& data, const TemplateLookup& lookup) : schemeData(data) {
  exp = QFTools::getStringValue(schemeData, "exp", "");
  weight = std::min(QFTools::getParseIntValue(schemeData, "weight", kDefaultWeight), kMaxWeight);
  const std::string tidsWarning =
      "【警告】策略【 " + platform::codec::dumpJson(schemeData) + " 】缺少必配字段tids,或该字段格式非法";
  auto tidsIt = schemeData.find("tids");
  if (tidsIt == schemeData.end() || !tidsIt->is_array()) {
    QFLog::logWarning(TAG, tidsWarning);
    return;
  }
  Json weights = arrayMember(schemeData, "tidWeights");
  for (size_t i = 0; i < tidsIt->size(); ++i) {
    int w = intElement(weights, i, kDefaultWeight);
    const Json& tid = (*tidsIt)[i];
    if (!tid.is_string()) continue;
    std::string id = tid.get<std::string>();
    std::shared_ptr<QFAdvTemplate> found = lookup ? lookup(id) : nullptr;
    if (!found) {
      QFLog::logWarning(TAG, tidsWarning);
      continue;
    }
    tids.push_back(id);
    templates.push_back(std::move(found));
    tidWeights.push_back(w);
  }
  initSuccess = true;
}

std::shared_ptr<QFAdvAD> QFAdvScheme::createAdvAD(const std::shared_ptr<QFAdvItem>& advItem) {
  return QFAdvDelegate::showOnlyAD(shared_from_this(), advItem);
}

void QFAdvScheme::openAdv(const std::shared_ptr<QFAdvDelegate>& dele) {
  if (!initSuccess) {
    dele->refuse(QFError(0, "该策略【" + platform::codec::dumpJson(schemeData) + "】未初始化成功，请检查配置", kDesc));
    return;
  }
  if (!QFAdvExpManager::calcExp(exp)) {
    dele->refuse(QFError(0, "该策略 calcExp false exp:" + exp, kDesc));
    return;
  }
  findTemplateToOpenAdv(dele, templates, tidWeights);
}

void QFAdvScheme::findTemplateToOpenAdv(const std::weak_ptr<QFAdvDelegate>& weakDele,
                                        std::vector<std::shared_ptr<QFAdvTemplate>> remaining,
                                        std::vector<int> weights) {
  auto dele = weakDele.lock();
  if (!dele) return;
  // Weights that sum to 0 or less can give nothing: the scheme is exhausted.
  std::optional<std::shared_ptr<QFAdvTemplate>> chosen = QFAdvDraw::takeCapped(remaining, weights);
  if (!chosen) {
    dele->refuse(QFError(0, kAllTemplatesFailed, kDesc));
    return;
  }
  std::shared_ptr<QFAdvAD> handle = (*chosen)->createAdvAD(dele->advItem);
  handle->bindSupDele(dele);
  auto self = shared_from_this();
  handle->onError([self, weakDele, remaining, weights](const std::vector<QFError>& errStack) {
    if (auto up = weakDele.lock()) up->addError(std::nullopt, errStack);
    self->findTemplateToOpenAdv(weakDele, remaining, weights);
  });
  handle->show(QFAdvEnum::RewardType::show);
}

}  // namespace QFSDK::Base::Ad
