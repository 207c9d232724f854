// One link of a request's chain. Each level (slot, scheme, template, ad object) makes a link and
// binds it under the link of the level above; the ad object's events set flags on the bottom
// link and the rules below carry them up to the slot's link, whose observers answer the game.
//
// Ownership: a link owns the link below it (childDele) and knows the one above weakly; the
// manager's handle owns the slot's link, so ending a request frees the whole chain. Observers
// and actions never hold a link strongly.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sdk/base/ad/QFAdvAD.h"
#include "sdk/base/ad/QFAdvEnum.h"
#include "sdk/base/ad/QFAdvItem.h"
#include "sdk/tools/QFError.h"

namespace QFSDK::Base::Ad {

class QFAdvDelegate : public std::enable_shared_from_this<QFAdvDelegate> {
 public:
  static constexpr const char* TAG = "QFAdvDelegate:";
  // An action of the level that owns the link; it receives the link.
  using Callback = std::function<void(const std::shared_ptr<QFAdvDelegate>& dele)>;

  // Any action may be empty.
  QFAdvDelegate(std::shared_ptr<QFAdvItem> advItem, Callback showCallback, Callback closeCallback,
                Callback clickCallback);

  // A handle on a new link whose only action is showing: level->openAdv(link). Slots, schemes and
  // templates make their links this way; the link holds the level, never the other way round.
  template <class Level>
  static std::shared_ptr<QFAdvAD> showOnlyAD(std::shared_ptr<Level> level, const std::shared_ptr<QFAdvItem>& advItem) {
    Callback show = [level = std::move(level)](const std::shared_ptr<QFAdvDelegate>& link) { level->openAdv(link); };
    return std::make_shared<QFAdvAD>(std::make_shared<QFAdvDelegate>(advItem, std::move(show), nullptr, nullptr));
  }

  // Sets the reward type and runs the show action; nothing without one. Other links are not looked at.
  void show(QFAdvEnum::RewardType rewardType);
  // From this link down: sets isUserClose on each link and runs the first close action found.
  void close(bool isUserClose);
  // From this link down: runs the first click action found.
  void click();
  // Clears the observers and the upward link, here and all the way down. Actions and flags stay.
  void destroy();

  // This link goes under supDele; supDele's former child loses its upward link.
  void bindSupDele(const std::shared_ptr<QFAdvDelegate>& supDele);
  // Sets the child only (the child's upward link is not touched); the former child loses its upward link.
  void bindSubDele(const std::shared_ptr<QFAdvDelegate>& subDele);
  void unBindSupDele();

  // err (when given) is logged "code:{0} errMsg:{1}" and appended, then all of errs.
  void addError(const std::optional<Tools::QFError>& err, const std::vector<Tools::QFError>& errs = {});
  std::vector<Tools::QFError> errStack() const { return errList; }
  // A level's refusal: adds the error and fails the link.
  void refuse(const Tools::QFError& err);

  // Once-only flags: setting false, or setting an already set flag, does nothing.
  bool isShowed() const { return _isShowed; }
  bool isClicked() const { return _isClicked; }
  bool isSkiped() const { return _isSkiped; }
  bool isClosed() const { return _isClosed; }
  bool isfail() const { return _isfail; }
  bool isReward() const { return _isReward; }
  // Marks this link and every link above, bottom first, calling each onShow; a leaf whose reward
  // type is show then rewards.
  void setIsShowed(bool value);
  // As setIsShowed, for clicks and the click reward type.
  void setIsClicked(bool value);
  // Marks this link and the links above until one is already skipped; no callbacks.
  void setIsSkiped(bool value);
  // Up from here while not closed: a CloseNotSkip leaf that was not skipped rewards first, then
  // each link's onClose gets that link's own isUserClose.
  void setIsClosed(bool value);
  // Up from here while not failed: the first link with onError gets its error stack and decides
  // what follows; a link without one hands its errors to the link above.
  void setIsfail(bool value);
  // The reward walk from this link: up while not rewarded, calling each onReward.
  void setIsReward(bool value);

  std::shared_ptr<QFAdvItem> advItem;

  // Observers, set by the level above.
  QFAdvAD::Callback onShow;
  QFAdvAD::Callback onClick;
  QFAdvAD::ErrCallback onError;
  QFAdvAD::CloseCallback onClose;
  QFAdvAD::Callback onReward;

  // Actions of the owning level.
  Callback closeCallback;
  Callback showCallback;
  Callback clickCallback;

  std::shared_ptr<QFAdvDelegate> childDele;
  std::weak_ptr<QFAdvDelegate> supDele;

  QFAdvEnum::RewardType rewardType = QFAdvEnum::RewardType::show;
  bool isUserClose = false;

 private:
  bool isLeaf() const { return childDele == nullptr; }
  void rewardWalk();
  // Rules of show and click: mark, observe, mark the link above, then a leaf of that reward type rewards.
  void markUpwards(bool QFAdvDelegate::*flag, QFAdvAD::Callback QFAdvDelegate::*observer,
                   QFAdvEnum::RewardType rewardsOn);

  bool _isShowed = false;
  bool _isClicked = false;
  bool _isSkiped = false;
  bool _isClosed = false;
  bool _isfail = false;
  bool _isReward = false;
  std::vector<Tools::QFError> errList;
};

}  // namespace QFSDK::Base::Ad
