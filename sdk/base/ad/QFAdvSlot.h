// An ad slot of the show list: the ad id of requests (and its aliases), a request cool-down and
// the schemes to pick from. A request that reaches it picks one scheme by weight and opens it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "sdk/base/ad/QFAdvScheme.h"

namespace QFSDK::Base::Ad {

class QFAdvAD;
class QFAdvDelegate;
class QFAdvItem;

class QFAdvSlot : public std::enable_shared_from_this<QFAdvSlot> {
 public:
  static constexpr const char* TAG = "trimAd/QFAdvSlot";

  QFAdvSlot(std::string slotId, const platform::Json& slotData, const QFAdvScheme::TemplateLookup& lookup);

  std::shared_ptr<QFAdvAD> createAdvAD(const std::shared_ptr<QFAdvItem>& advItem);
  void openAdv(const std::shared_ptr<QFAdvDelegate>& dele);
  // By weight; the first scheme when the walk takes none; null without schemes. Expressions
  // are not consulted here.
  std::shared_ptr<QFAdvScheme> getAvailableScheme() const;

  std::string slotId;
  platform::Json slotData;
  bool initSuccess = false;
  std::vector<std::shared_ptr<QFAdvScheme>> schemes;
  // Empty when the slot failed its checks.
  std::vector<std::string> subAids;
  // Milliseconds between two requests of the slot.
  int rcd = 0;
  // Milliseconds stamp of the last request; 0 = never.
  int64_t lastRequestTime = 0;
};

}  // namespace QFSDK::Base::Ad
