// Entry of the SDK's own ad orchestration. An ad request names an ad id (a slot of the remote
// show list "o_sdk_adv_show_list"); the slot picks a scheme, the scheme draws templates, the
// template draws ad objects, each level linked into one chain whose top answers the request
// exactly once. Ad objects come from the owner classes of the loaded modules (QFAdvRegistry);
// with none, every request fails at the template level.
//
// Sections: owners and the object factory; the show list; counters; requests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "sdk/base/ad/QFAdvEnum.h"
#include "sdk/base/ad/QFAdvItem.h"
#include "sdk/tools/QFSingleton.h"

namespace QFSDK::Base::Ad {

class QFAdvAD;
class QFAdvBase;
class QFAdvDelegate;
class QFAdvObjectBase;
class QFAdvSlot;
class QFAdvTemplate;

class QFAdvManager : public Tools::QFSingleton<QFAdvManager> {
 public:
  static constexpr const char* TAG = "Base/trimAd/QFAdvManager";
  // Receives the request's item once, when it has its answer (success or failure).
  using Callback = std::function<void(QFAdvItem&)>;

  QFAdvManager();

  // The owners of the loaded modules, then the show list.
  static void startWork();
  static void openAdv(const std::string& advId, const platform::Json& advData, const Callback& callback);
  static void closeAdv(const std::string& advId, bool isUserClose);
  static void clickAdv(const std::string& advId);
  // False while the launch cool-down of the type runs (milliseconds since the manager started).
  static bool isAllowPlay(QFAdvEnum::AdvType advType);
  // Raises one counter of a template and of an ad type in every period.
  static void updateExp(const std::string& templateId, QFAdvEnum::AdvType advType, QFAdvEnum::CountExp countExp);
  // The ad-type counter keys of every period (275).
  static std::vector<std::string> systemExpKeyArray();

  // ---- owners and the object factory ----
  void creatAdvBase();
  // The owner's object of that class (by simple name) and placement, made and filed on first
  // use; null (with a warning) when no loaded module provides the class.
  std::shared_ptr<QFAdvObjectBase> createAdvObject(const std::string& moduleName, const std::string& arg,
                                                   QFAdvEnum::LoadType loadType);

  // ---- the show list ----
  // Rebuilds the slots and templates; a show list without its parts keeps the previous ones.
  void vexDidChange();
  void updateAdv(const platform::Json& templates, const platform::Json& advSlots);
  void updateAdvExpKey();

  // ---- requests ----
  void openAdvForAdvId(const std::string& advId, const platform::Json& advData, const Callback& callback);
  void closeAdvForAdvId(const std::string& advId, bool isUserClose);
  void clickAdvForAdvId(const std::string& advId);
  void reportAdvTotalRequest(const QFAdvItem& item);

  // Milliseconds stamp of the manager's start: base of the launch cool-downs.
  int64_t initTime = 0;
  // Ad-object class name to the owner that makes and keeps its objects.
  std::map<std::string, std::shared_ptr<QFAdvBase>> advObjectTypeToAdvBaseCache;
  // Simple class name (a template's "moduleName") to the class name.
  std::map<std::string, std::string> allAdvObjectTypeCache;
  std::map<std::string, std::shared_ptr<QFAdvTemplate>> advTemplateCache;
  // By slot id and by each alias.
  std::map<std::string, std::shared_ptr<QFAdvSlot>> advSlotCache;
  // The request in flight or on screen for an ad id.
  std::map<std::string, std::shared_ptr<QFAdvAD>> playingADCache;

 protected:
  void Init() override;

 private:
  // Frees the ad id only while the request whose slot link this is still holds it.
  void release(const std::string& advId, const std::weak_ptr<QFAdvDelegate>& slotLink);
};

}  // namespace QFSDK::Base::Ad
