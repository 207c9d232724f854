/*
 * Runs ad requests by ad id and keeps the tables they need. startWork registers the owners of ad
 * object classes, then vexDidChange builds templates and slots from the show list and installs the
 * matching counter keys; a later configuration change repeats only this second part. openAdv finds
 * the slot, stores the running ad under its id and shows it, and the reward, close and error
 * callbacks answer the caller once. An id stays busy from the open until release drops its entry,
 * which closing or an error does and a reward does not.
 */
#include "sdk/base/ad/QFAdvManager.h"

#include "platform/codec/Format.h"
#include "sdk/base/QFConstant.h"
#include "sdk/base/QFSdkManager.h"
#include "sdk/base/QFVex.h"
#include "sdk/base/ad/QFAdvAD.h"
#include "sdk/base/ad/QFAdvBase.h"
#include "sdk/base/ad/QFAdvDelegate.h"
#include "sdk/base/ad/QFAdvExpManager.h"
#include "sdk/base/ad/QFAdvRegistry.h"
#include "sdk/base/ad/QFAdvSlot.h"
#include "sdk/base/ad/QFAdvTemplate.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/statis/QFStatisManager.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Base::Ad {

using platform::Json;
using Tools::QFError;
using Tools::QFLog;
using Tools::QFTools;

namespace {
constexpr const char* kNoShowList = "adv show list is null, please check";
constexpr const char* kNoTemplates = "templates is null,please check";
constexpr const char* kNoSlots = "advSlots is null,please check";
constexpr const char* kDesc = "QFAdvManager";
constexpr const char* kClosed = "广告已经关闭";
constexpr const char* kCloseLog = "onClose advId:{0} isUserClose:{1}";

std::string notPlaying(const std::string& advId) { return "该广告位【" + advId + "】并未播放广告"; }
}  // namespace

// isAllowPlay measures the launch cool-downs from this moment, the construction of the manager.
QFAdvManager::QFAdvManager() : initTime(QFTools::GetTimeStamp()) {}

void QFAdvManager::Init() {
  Event::QFSDKEventDispatcher::getInstance().addEventListener(
      QFConstant::QFCmd::CMD_SDK_VEX_DID_CHANGE, Event::QFEvent::PRIORITY_TWO,
      Event::makeCallBack([](Event::QFEvent&) { Instance().vexDidChange(); }));
}

void QFAdvManager::startWork() {
  auto& self = Instance();
  // Owners come first, because the factory given to the templates finds classes and owners through
  // the caches filled here.
  self.creatAdvBase();
  self.vexDidChange();
}

// ---- owners and the object factory ----

void QFAdvManager::creatAdvBase() {
  advObjectTypeToAdvBaseCache.clear();
  allAdvObjectTypeCache.clear();
  for (const std::string& ownerName : QFSdkManager::getAllAdvBaseTypes()) {
    std::shared_ptr<QFAdvBase> owner = QFAdvRegistry::makeOwner(ownerName);
    // A name without a registered owner is skipped, and its classes then count as unknown in
    // createAdvObject.
    if (!owner) continue;
    owner->create();
    // A later owner of the same class takes it over.
    for (const std::string& type : owner->getTypesFromAdvObject()) {
      // Lookup takes two steps: the simple module name gives the full type, and the type gives its
      // owner. Two types with the same simple name would leave only the later one reachable by
      // that name.
      allAdvObjectTypeCache[QFAdvRegistry::simpleName(type)] = type;
      advObjectTypeToAdvBaseCache[type] = owner;
    }
  }
}

std::shared_ptr<QFAdvObjectBase> QFAdvManager::createAdvObject(const std::string& moduleName, const std::string& arg,
                                                               QFAdvEnum::LoadType loadType) {
  auto typeIt = allAdvObjectTypeCache.find(moduleName);
  if (typeIt == allAdvObjectTypeCache.end()) {
    QFLog::logWarning(TAG, "没有该广告模块 " + moduleName);
    return nullptr;
  }
  const std::string& type = typeIt->second;
  auto ownerIt = advObjectTypeToAdvBaseCache.find(type);
  if (ownerIt == advObjectTypeToAdvBaseCache.end()) return nullptr;
  QFAdvBase& owner = *ownerIt->second;
  // An object made before is reused whatever load type this template gives.
  if (!owner.findAdvObject(type, arg)) owner.bindSubAdvObject(QFAdvRegistry::makeObject(type, arg, loadType));
  return owner.findAdvObject(type, arg);
}

// ---- the show list ----

void QFAdvManager::vexDidChange() {
  // The list and both of its members are checked before anything is cleared, so an unusable
  // configuration leaves the previous slots, templates and counter keys working.
  Json showList = QFVex::GetJsonData("o_sdk_adv_show_list");
  if (!showList.is_object()) {
    QFLog::logWarning(TAG, kNoShowList);
    return;
  }
  auto templates = showList.find("templates");
  if (templates == showList.end() || !templates->is_object()) {
    QFLog::logWarning(TAG, kNoTemplates);
    return;
  }
  auto slots = showList.find("advSlots");
  if (slots == showList.end() || !slots->is_object()) {
    QFLog::logWarning(TAG, kNoSlots);
    return;
  }
  updateAdv(*templates, *slots);
  // The counter keys are derived from the template cache, so this must follow the rebuild.
  updateAdvExpKey();
}

void QFAdvManager::updateAdv(const Json& templates, const Json& advSlots) {
  // Requests in flight keep the old slots, templates and objects through their chains.
  advTemplateCache.clear();
  advSlotCache.clear();
  // The factory captures this and is passed to every template, so the manager must outlive the
  // templates that use it.
  QFAdvObjectBase::Callback factory = [this](const std::string& moduleName, const std::string& arg,
                                             QFAdvEnum::LoadType loadType) {
    return createAdvObject(moduleName, arg, loadType);
  };
  for (auto it = templates.begin(); it != templates.end(); ++it)
    advTemplateCache[it.key()] = std::make_shared<QFAdvTemplate>(it.key(), it.value(), factory);

  // Templates are filled before slots are built, so a lookup made while a slot is constructed
  // already finds them. An unknown id gives null.
  QFAdvScheme::TemplateLookup lookup = [this](const std::string& id) -> std::shared_ptr<QFAdvTemplate> {
    auto found = advTemplateCache.find(id);
    return found == advTemplateCache.end() ? nullptr : found->second;
  };
  for (auto it = advSlots.begin(); it != advSlots.end(); ++it) {
    auto slot = std::make_shared<QFAdvSlot>(it.key(), it.value(), lookup);
    advSlotCache[it.key()] = slot;
    // An alias shares the slot object itself. If an alias equals another slot's id, whichever is
    // stored later wins. The busy check goes by the requested id, so a slot and its alias do not
    // block each other there.
    for (const std::string& alias : slot->subAids) advSlotCache[alias] = slot;
  }
}

// ---- counters ----

void QFAdvManager::updateAdvExpKey() {
  // The fixed keys per ad type come first, then 25 for each template (5 periods by 5 counters),
  // such as dtid7.sc. Four templates give 275 + 100 = 375 keys.
  std::vector<std::string> keys = systemExpKeyArray();
  for (QFAdvEnum::DateExp period : QFAdvEnum::kDateExps)
    for (auto& [templateId, t] : advTemplateCache)
      for (QFAdvEnum::CountExp counter : QFAdvEnum::kCountExps)
        keys.push_back(std::string(QFAdvEnum::name(period)) + "tid" + templateId + "." + QFAdvEnum::name(counter));
  QFAdvExpManager::updateExpKeys(std::move(keys));
}

std::vector<std::string> QFAdvManager::systemExpKeyArray() {
  std::vector<std::string> keys;
  // 5 periods by 11 ad types by 5 counters makes 275 keys, reserved at once.
  keys.reserve(QFAdvEnum::kDateExps.size() * QFAdvEnum::kAdvTypes.size() * QFAdvEnum::kCountExps.size());
  for (QFAdvEnum::DateExp period : QFAdvEnum::kDateExps)
    for (QFAdvEnum::AdvType type : QFAdvEnum::kAdvTypes)
      for (QFAdvEnum::CountExp counter : QFAdvEnum::kCountExps)
        keys.push_back(std::string(QFAdvEnum::name(period)) + "atype" + QFAdvEnum::name(type) + "." +
                       QFAdvEnum::name(counter));
  return keys;
}

void QFAdvManager::updateExp(const std::string& templateId, QFAdvEnum::AdvType advType,
                             QFAdvEnum::CountExp countExp) {
  const std::string counter = QFAdvEnum::name(countExp);
  // One event raises the template's count and the ad type's count in all five periods, ten keys in
  // total. With all ten installed this uses up the countdown of kSaveEvery, so each call makes one
  // save due. The key spelling must match updateAdvExpKey and systemExpKeyArray, or the event is
  // silently not counted.
  for (QFAdvEnum::DateExp period : QFAdvEnum::kDateExps) {
    const std::string p = QFAdvEnum::name(period);
    QFAdvExpManager::updateExpValue(p + "tid" + templateId + "." + counter);
    QFAdvExpManager::updateExpValue(p + "atype" + QFAdvEnum::name(advType) + "." + counter);
  }
}

bool QFAdvManager::isAllowPlay(QFAdvEnum::AdvType advType) {
  // The comparison is strict: with a cool-down of 5000 the ad is refused at 5000 ms after the
  // start and allowed at 5001.
  return QFTools::GetTimeStamp() - Instance().initTime > QFAdvEnum::getLaunchCd(advType);
}

// ---- requests ----

void QFAdvManager::openAdv(const std::string& advId, const Json& advData, const Callback& callback) {
  Instance().openAdvForAdvId(advId, advData, callback);
}

void QFAdvManager::closeAdv(const std::string& advId, bool isUserClose) {
  Instance().closeAdvForAdvId(advId, isUserClose);
}

void QFAdvManager::clickAdv(const std::string& advId) { Instance().clickAdvForAdvId(advId); }

void QFAdvManager::openAdvForAdvId(const std::string& advId, const Json& advData, const Callback& callback) {
  // The item keeps its own copy of the payload, detached from the caller's.
  auto item = std::make_shared<QFAdvItem>(advId, platform::codec::parseJson(platform::codec::dumpJson(advData)));
  // Reported before the checks below, so requests that are refused count in the total as well.
  reportAdvTotalRequest(*item);
  // The closure holds the item and a copy of the callback, so both outlive this call when the
  // answer comes later.
  auto answer = [item, callback] {
    if (callback) callback(*item);
  };

  auto slotIt = advId.empty() ? advSlotCache.end() : advSlotCache.find(advId);
  if (slotIt == advSlotCache.end()) {
    item->openFail(QFError(0, "该广告位【" + advId + "】未配置广告", kDesc));
    answer();
    return;
  }
  // The running request is left untouched; only the new one fails.
  if (playingADCache.count(advId)) {
    item->openFail(QFError(0, "广告位【" + advId + "】已有广告请求中或正在展示", kDesc));
    answer();
    return;
  }

  std::shared_ptr<QFAdvAD> handle = slotIt->second->createAdvAD(item);
  // A weak link keeps the callbacks below from holding the delegate alive. It also identifies this
  // request in release.
  std::weak_ptr<QFAdvDelegate> slotLink = handle->dele;
  using State = QFAdvItem::ItemState;
  // Each request is answered once: whatever reaches the slot's link after the answer only
  // frees the ad id.
  handle->onReward([item, advId, answer] {
    QFLog::logInfo(TAG, "onReward advId:" + advId);
    if (item->state() != State::ongoing) return;
    item->resultData = nullptr;
    item->setState(State::success);
    answer();
  });
  handle->onClose([item, advId, answer, slotLink](bool isUserClose) {
    QFLog::logInfo(TAG, platform::codec::formatText(kCloseLog, advId, isUserClose));
    // The id is freed before the answer, so the caller's callback can open the same ad again at
    // once.
    Instance().release(advId, slotLink);
    if (item->state() != State::ongoing) return;
    item->openFail(QFError(0, kClosed, ""));
    answer();
  });
  handle->onError([item, advId, answer, slotLink](const std::vector<QFError>& errStack) {
    QFLog::logInfo(TAG, "onError advId:" + advId);
    // Freed ahead of the answer here too, so a retry from the callback is not refused as already
    // running.
    Instance().release(advId, slotLink);
    if (item->state() != State::ongoing) return;
    item->openFail(std::nullopt, errStack);
    answer();
  });
  // The entry must exist before show, which may report a close or an error before it returns;
  // storing it afterwards would leave the id busy with an ad that has ended.
  playingADCache[advId] = handle;
  handle->show(QFAdvEnum::RewardType::show);
}

void QFAdvManager::release(const std::string& advId, const std::weak_ptr<QFAdvDelegate>& slotLink) {
  auto it = playingADCache.find(advId);
  auto link = slotLink.lock();
  // The entry is erased only if it still belongs to the calling request. If ad A has ended and B
  // now runs under the same id, a late close from A carries a different delegate and leaves B
  // alone.
  if (it != playingADCache.end() && link && it->second->dele == link) playingADCache.erase(it);
}

void QFAdvManager::closeAdvForAdvId(const std::string& advId, bool isUserClose) {
  auto it = playingADCache.find(advId);
  if (it == playingADCache.end()) {
    QFLog::logInfo(TAG, notPlaying(advId));
    return;
  }
  // The close may end the request and drop the cache entry.
  std::shared_ptr<QFAdvAD> handle = it->second;
  handle->close(isUserClose);
}

void QFAdvManager::clickAdvForAdvId(const std::string& advId) {
  auto it = playingADCache.find(advId);
  if (it == playingADCache.end()) {
    QFLog::logInfo(TAG, notPlaying(advId));
    return;
  }
  // The copy keeps the handle alive should the click end the request and erase its cache entry.
  std::shared_ptr<QFAdvAD> handle = it->second;
  handle->click();
}

void QFAdvManager::reportAdvTotalRequest(const QFAdvItem& item) {
  // The fields are read by position, so the empty strings hold places that this record does not
  // use and must stay.
  Statis::QFStatisManager::postStatisTypeNameData({"advInfo", "", "", QFAdvEnum::name(QFAdvEnum::StatisType::totalAdvRequest),
                                                   "", "", item.advId, item.tag, "", "", ""});
}

}  // namespace QFSDK::Base::Ad
