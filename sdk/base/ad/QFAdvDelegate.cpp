/*
 * Carries actions down a request's chain and events up it. show, close and click run an action of
 * the owning level, while the setIs methods mark links from the one they are called on towards the
 * top and call observers on the way. Each mark is set before its observer runs, so a repeated or
 * nested event stops at the first link already marked.
 */
#include "sdk/base/ad/QFAdvDelegate.h"

#include "sdk/tools/QFLog.h"

namespace QFSDK::Base::Ad {

// Observers may end the request, which frees the links: every walk holds the link it is on, and
// every callback runs from a copy, so neither dies while it runs.

QFAdvDelegate::QFAdvDelegate(std::shared_ptr<QFAdvItem> item, Callback showAction, Callback closeAction,
                             Callback clickAction)
    : advItem(std::move(item)),
      closeCallback(std::move(closeAction)),
      showCallback(std::move(showAction)),
      clickCallback(std::move(clickAction)) {}

void QFAdvDelegate::show(QFAdvEnum::RewardType type) {
  if (!showCallback) return;
  // Stored before the action runs, because the action may report the show before it returns and
  // markUpwards then reads this type.
  rewardType = type;
  Callback action = showCallback;
  action(shared_from_this());
}

void QFAdvDelegate::close(bool userClose) {
  for (auto cur = shared_from_this(); cur; cur = cur->childDele) {
    // Links below the one whose action runs keep their old value, and setIsClosed later passes
    // each link's own.
    cur->isUserClose = userClose;
    if (cur->closeCallback) {
      Callback action = cur->closeCallback;
      action(cur);
      return;
    }
  }
}

void QFAdvDelegate::click() {
  for (auto cur = shared_from_this(); cur; cur = cur->childDele) {
    if (cur->clickCallback) {
      Callback action = cur->clickCallback;
      action(cur);
      return;
    }
  }
}

void QFAdvDelegate::destroy() {
  supDele.reset();
  onReward = nullptr;
  onShow = nullptr;
  onClick = nullptr;
  onError = nullptr;
  onClose = nullptr;
  // The child is cleared before it is released, since another holder may keep it alive.
  if (childDele) childDele->destroy();
  childDele.reset();
}

void QFAdvDelegate::bindSupDele(const std::shared_ptr<QFAdvDelegate>& sup) {
  supDele = sup;
  if (!sup) return;
  auto self = shared_from_this();
  // The replaced child loses its way up, so its late events no longer reach sup.
  if (sup->childDele && sup->childDele != self) sup->childDele->supDele.reset();
  sup->childDele = self;
}

void QFAdvDelegate::bindSubDele(const std::shared_ptr<QFAdvDelegate>& sub) {
  if (childDele && childDele != sub) childDele->supDele.reset();
  childDele = sub;
}

void QFAdvDelegate::unBindSupDele() { supDele.reset(); }

void QFAdvDelegate::addError(const std::optional<Tools::QFError>& err, const std::vector<Tools::QFError>& errs) {
  if (err) {
    Tools::QFLog::logInfo(TAG, err->ToString());
    errList.push_back(*err);
  }
  errList.insert(errList.end(), errs.begin(), errs.end());
}

void QFAdvDelegate::refuse(const Tools::QFError& err) {
  addError(err);
  setIsfail(true);
}

void QFAdvDelegate::rewardWalk() {
  // The link above is looked up only after the observer returns, so an observer that destroys the
  // chain also ends the walk.
  for (auto cur = shared_from_this(); cur && !cur->_isReward; cur = cur->supDele.lock()) {
    cur->_isReward = true;
    if (auto cb = cur->onReward) cb();
  }
}

// Recursion puts all show or click observers ahead of the rewards. For a leaf under a scheme and a
// slot, onShow runs leaf, scheme, slot; then, as the calls return, only the leaf passes the last
// test and starts the reward walk.
void QFAdvDelegate::markUpwards(bool QFAdvDelegate::*flag, QFAdvAD::Callback QFAdvDelegate::*observer,
                                QFAdvEnum::RewardType rewardsOn) {
  if (this->*flag) return;
  auto self = shared_from_this();
  this->*flag = true;
  if (auto cb = this->*observer) cb();
  if (auto sup = supDele.lock()) sup->markUpwards(flag, observer, rewardsOn);
  if (isLeaf() && rewardType == rewardsOn) rewardWalk();
}

void QFAdvDelegate::setIsShowed(bool value) {
  if (value) markUpwards(&QFAdvDelegate::_isShowed, &QFAdvDelegate::onShow, QFAdvEnum::RewardType::show);
}

void QFAdvDelegate::setIsClicked(bool value) {
  if (value) markUpwards(&QFAdvDelegate::_isClicked, &QFAdvDelegate::onClick, QFAdvEnum::RewardType::click);
}

// Must come before setIsClosed to count, as the CloseNotSkip reward is decided there.
void QFAdvDelegate::setIsSkiped(bool value) {
  if (!value) return;
  for (auto cur = shared_from_this(); cur && !cur->_isSkiped; cur = cur->supDele.lock()) cur->_isSkiped = true;
}

void QFAdvDelegate::setIsClosed(bool value) {
  if (!value) return;
  for (auto cur = shared_from_this(); cur && !cur->_isClosed; cur = cur->supDele.lock()) {
    cur->_isClosed = true;
    if (cur->isLeaf() && cur->rewardType == QFAdvEnum::RewardType::CloseNotSkip && !cur->_isSkiped) cur->rewardWalk();
    if (auto cb = cur->onClose) cb(cur->isUserClose);
  }
}

void QFAdvDelegate::setIsfail(bool value) {
  if (!value) return;
  for (auto cur = shared_from_this(); cur && !cur->_isfail;) {
    cur->_isfail = true;
    if (auto cb = cur->onError) {
      cb(cur->errStack());
      // Links above stay unfailed, so this observer can try another entry or fail its own link.
      return;
    }
    auto sup = cur->supDele.lock();
    if (!sup) return;
    // The upper link's own errors stay first: if it holds A and the lower one holds B, its stack
    // becomes A, B. Passing them as a list avoids logging them again.
    sup->addError(std::nullopt, cur->errList);
    cur = std::move(sup);
  }
}

void QFAdvDelegate::setIsReward(bool value) {
  if (value) rewardWalk();
}

}  // namespace QFSDK::Base::Ad
