// A template of the show list: one ad-object class ("moduleName") and the placements ("args")
// to draw from. A request that reaches it draws an object by weight and opens it; when the
// object fails, the next draw comes from the ones left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "sdk/base/ad/QFAdvDraw.h"
#include "sdk/base/ad/QFAdvEnum.h"
#include "sdk/base/ad/QFAdvObjectBase.h"

namespace QFSDK::Base::Ad {

class QFAdvAD;
class QFAdvDelegate;
class QFAdvItem;

class QFAdvTemplate : public std::enable_shared_from_this<QFAdvTemplate> {
 public:
  static constexpr const char* TAG = "trimAd/QFAdvTemplate";

  // Warnings for a missing "moduleName" or "args" leave it not initialised; an arg the factory
  // makes no object for is left out with a warning.
  QFAdvTemplate(std::string templateId, const platform::Json& templateData, const QFAdvObjectBase::Callback& factory);

  // A handle whose link opens the request on this template when shown.
  std::shared_ptr<QFAdvAD> createAdvAD(const std::shared_ptr<QFAdvItem>& advItem);
  void openAdv(const std::shared_ptr<QFAdvDelegate>& dele);

  std::string templateId;
  platform::Json templateData;
  bool initSuccess = false;
  std::string moduleName;
  QFAdvEnum::RewardType rewardType = QFAdvEnum::RewardType::show;
  // These four are aligned by index and hold only the args that have an object.
  std::vector<std::string> args;
  std::vector<std::shared_ptr<QFAdvObjectBase>> advObjectArray;
  std::vector<int> argWeights;
  std::vector<int> loadTypes;
  std::string exp;

 private:
  using ObjectDraw = QFAdvDraw::Session<std::shared_ptr<QFAdvObjectBase>>;
  // Draws the next object of the request, now or after the running draw.
  void findAdvObjectToOpenAdv(const std::shared_ptr<ObjectDraw>& draw);
  void drawObject(const std::shared_ptr<ObjectDraw>& draw);
  std::string errorDesc() const { return "Template:" + templateId; }
};

}  // namespace QFSDK::Base::Ad
