/*
 * Builds weighted ad objects from one template's configuration and walks a request through them
 * until one shows or none is left. The constructor sets initSuccess as its last step, and openAdv
 * refuses a request while that flag is false or when the exp condition fails. After that a single
 * session carries the request: drawObject takes an object from it, and the error callback of the
 * opened handle passes the same session back to findAdvObjectToOpenAdv. Requests, failures, shows,
 * clicks and user closes are counted along the way under the template id and ad type.
 */
#include "sdk/base/ad/QFAdvTemplate.h"

#include "platform/codec/Format.h"
#include "sdk/base/ad/QFAdvAD.h"
#include "sdk/base/ad/QFAdvDelegate.h"
#include "sdk/base/ad/QFAdvDraw.h"
#include "sdk/base/ad/QFAdvExpManager.h"
#include "sdk/base/ad/QFAdvJson.h"
#include "sdk/base/ad/QFAdvManager.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Base::Ad {

using platform::Json;
using Tools::QFError;
using Tools::QFLog;
using Tools::QFTools;
using CountExp = QFAdvEnum::CountExp;

namespace {
constexpr int kDefaultWeight = 100;
constexpr const char* kObjectError = "【警告】广告模板【 {0}:{1}】创建广告实例对象错误";
constexpr const char* kAllObjectsFailed = "该模板 所有广告对象都不可用";
constexpr const char* kTooManyArgs = "template {0} lists more than {1} args; the rest are left out";
}  // namespace

QFAdvTemplate::QFAdvTemplate(std::string id, const Json& data, const QFAdvObjectBase::Callback& factory)
    : templateId(std::move(id)), templateData(data) {
  exp = QFTools::getStringValue(templateData, "exp", "");
  moduleName = QFTools::getStringValue(templateData, "moduleName", "");
  if (moduleName.empty()) {
    QFLog::logWarning(TAG, "【警告】广告模板【 " + templateId + " 】缺少必配字段moduleName,或该字段格式非法");
    return;
  }
  // Any value but the exact text "click", a missing one included, keeps the default show.
  if (QFTools::getStringValue(templateData, "rewardType", "") == "click") rewardType = QFAdvEnum::RewardType::click;
  auto argsIt = templateData.find("args");
  if (argsIt == templateData.end() || !argsIt->is_array()) {
    QFLog::logWarning(TAG, "【警告】广告模板【 " + templateId + " 】缺少必配字段args,或该字段格式非法");
    return;
  }
  Json weights = arrayMember(templateData, "argWeightsData");
  Json kinds = arrayMember(templateData, "loadTypes");
  if (argsIt->size() > QFAdvDraw::kMaxEntries)
    QFLog::logWarning(TAG, platform::codec::formatText(kTooManyArgs, templateId, QFAdvDraw::kMaxEntries));
  // Weights and load types are read at the arg's place in the configuration, not at its place in
  // the kept lists: args ["a", 5, "b"] with weights [10, 20, 30] keep "a" with 10 and "b" with 30.
  for (size_t i = 0; i < argsIt->size() && i < QFAdvDraw::kMaxEntries; ++i) {
    int weight = intElement(weights, i, kDefaultWeight);
    int loadType = intElement(kinds, i, 0);
    const Json& arg = (*argsIt)[i];
    // An arg that is not a string is dropped without a warning.
    if (!arg.is_string()) continue;
    std::string name = arg.get<std::string>();
    std::shared_ptr<QFAdvObjectBase> object =
        factory ? factory(moduleName, name, static_cast<QFAdvEnum::LoadType>(loadType)) : nullptr;
    if (!object) {
      QFLog::logWarning(TAG, platform::codec::formatText(kObjectError, templateId, name));
      continue;
    }
    // The four pushes belong together and come after the null check, which keeps the lists
    // aligned.
    args.push_back(name);
    advObjectArray.push_back(std::move(object));
    argWeights.push_back(weight);
    loadTypes.push_back(loadType);
  }
  // Reached even when no arg gave an object; such a template is refused later, when its first draw
  // finds nothing.
  initSuccess = true;
}

std::shared_ptr<QFAdvAD> QFAdvTemplate::createAdvAD(const std::shared_ptr<QFAdvItem>& advItem) {
  return QFAdvDelegate::showOnlyAD(shared_from_this(), advItem);
}

void QFAdvTemplate::openAdv(const std::shared_ptr<QFAdvDelegate>& dele) {
  if (!initSuccess) {
    dele->refuse(QFError(0, "该模板【" + templateId + "】未初始化成功，请检查配置", errorDesc()));
    return;
  }
  if (!QFAdvExpManager::calcExp(exp)) {
    dele->refuse(QFError(0, "该模板 calcExp false exp:" + exp, errorDesc()));
    return;
  }
  findAdvObjectToOpenAdv(std::make_shared<ObjectDraw>(dele, advObjectArray, argWeights));
}

void QFAdvTemplate::findAdvObjectToOpenAdv(const std::shared_ptr<ObjectDraw>& draw) {
  // A handle may fail inside its own show(), while drawObject is still running. Going through the
  // session lets that draw finish before the next one starts.
  draw->run([this, &draw] { drawObject(draw); });
}

void QFAdvTemplate::drawObject(const std::shared_ptr<ObjectDraw>& draw) {
  // The session does not keep the delegate alive; once the delegate is gone, the remaining objects
  // are not tried.
  auto dele = draw->dele.lock();
  if (!dele) return;
  // Weights that sum to 0 or less can give nothing: the template is exhausted.
  std::optional<std::shared_ptr<QFAdvObjectBase>> taken = QFAdvDraw::takeCapped(draw->items, draw->weights);
  if (!taken) {
    dele->refuse(QFError(0, kAllObjectsFailed, errorDesc()));
    return;
  }
  std::shared_ptr<QFAdvObjectBase> object = *taken;
  QFAdvEnum::AdvType advType = object->advType();
  std::shared_ptr<QFAdvAD> handle = object->createAdvAD(dele->advItem);
  handle->bindSupDele(dele);
  auto self = shared_from_this();
  // The callbacks are set before show(), which may answer at once. This one holds the template and
  // the session, since the retry needs both; the others need just the id and type.
  handle->onError([self, draw, advType](const std::vector<QFError>& errStack) {
    QFAdvManager::updateExp(self->templateId, advType, CountExp::fc);
    if (auto up = draw->dele.lock()) up->addError(std::nullopt, errStack);
    self->findAdvObjectToOpenAdv(draw);
  });
  std::string id = templateId;
  handle->onShow([id, advType] { QFAdvManager::updateExp(id, advType, CountExp::sc); });
  handle->onClick([id, advType] { QFAdvManager::updateExp(id, advType, CountExp::cc); });
  handle->onClose([id, advType](bool isUserClose) {
    if (isUserClose) QFAdvManager::updateExp(id, advType, CountExp::mcc);
  });

  // A video under a show template rewards only when it is closed without a skip.
  QFAdvEnum::RewardType type = rewardType == QFAdvEnum::RewardType::show && advType == QFAdvEnum::AdvType::video
                                   ? QFAdvEnum::RewardType::CloseNotSkip
                                   : rewardType;
  handle->show(type);
  // Counts the attempt, not its success: an object that fails adds to both rc and fc.
  QFAdvManager::updateExp(templateId, advType, CountExp::rc);
}

}  // namespace QFSDK::Base::Ad
