// A level's handle on the link it made for a request: the handle's top link receives the
// level's observers, and show, close and click enter the chain through it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "sdk/base/ad/QFAdvEnum.h"
#include "sdk/tools/QFError.h"

namespace QFSDK::Base::Ad {

class QFAdvDelegate;

class QFAdvAD {
 public:
  using Callback = std::function<void()>;
  using CloseCallback = std::function<void(bool isUserClick)>;
  using ErrCallback = std::function<void(const std::vector<Tools::QFError>& errStack)>;

  explicit QFAdvAD(std::shared_ptr<QFAdvDelegate> dele);

  void show(QFAdvEnum::RewardType rewardType);
  // Walk down from the top link.
  void close(bool isUserClose);
  void click();
  // Clears the observers of the whole chain below and forgets the top link.
  void destroy();

  // Observers of the top link; nothing once destroyed.
  void onShow(Callback callback);
  void onClick(Callback callback);
  void onError(ErrCallback callback);
  void onClose(CloseCallback callback);
  void onReward(Callback callback);

  void bindSupDele(const std::shared_ptr<QFAdvDelegate>& supDele);

  bool isReward() const;
  std::vector<Tools::QFError> errStack() const;

  // Null after destroy.
  std::shared_ptr<QFAdvDelegate> dele;
};

}  // namespace QFSDK::Base::Ad
