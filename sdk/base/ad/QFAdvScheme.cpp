/*
 * Parses one scheme and works through its templates for a request until one holds or none is left.
 * The constructor pairs each template it finds with its weight. openAdv checks the setup and the
 * expression, then starts a TemplateDraw that carries the request's remaining choices.
 * drawTemplate takes one of them, and its error handler leads back to findTemplateToOpenAdv for
 * the next.
 */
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
  // Capped above only: 250 becomes 100, while a negative weight stays as it is.
  weight = std::min(QFTools::getParseIntValue(schemeData, "weight", kDefaultWeight), kMaxWeight);
  const std::string tidsWarning =
      "【警告】策略【 " + platform::codec::dumpJson(schemeData) + " 】缺少必配字段tids,或该字段格式非法";
  auto tidsIt = schemeData.find("tids");
  if (tidsIt == schemeData.end() || !tidsIt->is_array()) {
    QFLog::logWarning(TAG, tidsWarning);
    return;
  }
  Json weights = arrayMember(schemeData, "tidWeights");
  if (tidsIt->size() > QFAdvDraw::kMaxEntries)
    QFLog::logWarning(TAG, "a scheme lists more than " + std::to_string(QFAdvDraw::kMaxEntries) +
                               " tids; the rest are left out");
  for (size_t i = 0; i < tidsIt->size() && i < QFAdvDraw::kMaxEntries; ++i) {
    // Read by the position in tids, before any entry is skipped. With tids a, b, c, weights 10,
    // 20, 30 and b unknown, a keeps 10 and c keeps 30.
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
  // Means that tids was an array, not that a template was found; templates may still be empty.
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
  findTemplateToOpenAdv(std::make_shared<TemplateDraw>(dele, templates, tidWeights));
}

void QFAdvScheme::findTemplateToOpenAdv(const std::shared_ptr<TemplateDraw>& draw) {
  // A template can fail inside show(), which leads back here while drawTemplate is still running.
  // Going through run() puts that next draw after the current one instead of nesting it.
  draw->run([this, &draw] { drawTemplate(draw); });
}

void QFAdvScheme::drawTemplate(const std::shared_ptr<TemplateDraw>& draw) {
  // The draw holds the request weakly, so drawing stops once the request has ended.
  auto dele = draw->dele.lock();
  if (!dele) return;
  // Weights that sum to 0 or less can give nothing: the scheme is exhausted.
  std::optional<std::shared_ptr<QFAdvTemplate>> chosen = QFAdvDraw::takeCapped(draw->items, draw->weights);
  if (!chosen) {
    dele->refuse(QFError(0, kAllTemplatesFailed, kDesc));
    return;
  }
  std::shared_ptr<QFAdvAD> handle = (*chosen)->createAdvAD(dele->advItem);
  handle->bindSupDele(dele);
  auto self = shared_from_this();
  // Set before show(), which may fail at once. The captured self keeps this scheme alive while a
  // template is open, and each failure's errors are added to the request's link before the next
  // draw.
  handle->onError([self, draw](const std::vector<QFError>& errStack) {
    if (auto up = draw->dele.lock()) up->addError(std::nullopt, errStack);
    self->findTemplateToOpenAdv(draw);
  });
  handle->show(QFAdvEnum::RewardType::show);
}

}  // namespace QFSDK::Base::Ad
