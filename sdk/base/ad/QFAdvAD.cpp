/*
 * Forwards each call to the top link, which does the work and keeps the observers; the handle
 * itself stores nothing else. Once destroy has dropped the link, calls do nothing and the queries
 * answer false or an empty list.
 */
#include "sdk/base/ad/QFAdvAD.h"

#include "sdk/base/ad/QFAdvDelegate.h"

namespace QFSDK::Base::Ad {

QFAdvAD::QFAdvAD(std::shared_ptr<QFAdvDelegate> d) : dele(std::move(d)) {}

void QFAdvAD::show(QFAdvEnum::RewardType rewardType) {
  if (dele) dele->show(rewardType);
}

void QFAdvAD::close(bool isUserClose) {
  if (dele) dele->close(isUserClose);
}

void QFAdvAD::click() {
  if (dele) dele->click();
}

// The chain is cleared before the pointer is dropped, because a link still held elsewhere, such as
// by a running walk, would otherwise keep calling its observers.
void QFAdvAD::destroy() {
  if (dele) dele->destroy();
  dele.reset();
}

void QFAdvAD::onShow(Callback callback) {
  if (dele) dele->onShow = std::move(callback);
}
void QFAdvAD::onClick(Callback callback) {
  if (dele) dele->onClick = std::move(callback);
}
void QFAdvAD::onError(ErrCallback callback) {
  if (dele) dele->onError = std::move(callback);
}
void QFAdvAD::onClose(CloseCallback callback) {
  if (dele) dele->onClose = std::move(callback);
}
void QFAdvAD::onReward(Callback callback) {
  if (dele) dele->onReward = std::move(callback);
}

void QFAdvAD::bindSupDele(const std::shared_ptr<QFAdvDelegate>& supDele) {
  if (dele) dele->bindSupDele(supDele);
}

bool QFAdvAD::isReward() const { return dele && dele->isReward(); }

std::vector<Tools::QFError> QFAdvAD::errStack() const { return dele ? dele->errStack() : std::vector<Tools::QFError>{}; }

}  // namespace QFSDK::Base::Ad
