/*
 * Carries one ad object through its loads and its plays, one request at a time. openAdv checks a
 * request, keeps its link in dele, raises isPlaying_ and then either plays or starts a load. The
 * subclass answers through the qf_* events, which move the flags and pass the outcome to that
 * link. loadWillShow_ joins the two halves: it marks a play waiting for a load, which
 * qf_loadSuccess starts and qf_loadFailed turns into a failed show. Setup comes first, as openAdv
 * refuses every request until setConfigSuccess(true) has been called.
 */
#include "sdk/base/ad/QFAdvObjectBase.h"

#include "platform/codec/Format.h"
#include "sdk/base/ad/QFAdvAD.h"
#include "sdk/base/ad/QFAdvDelegate.h"
#include "sdk/base/ad/QFAdvItem.h"
#include "sdk/base/ad/QFAdvManager.h"
#include "sdk/statis/QFStatisManager.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTimer.h"

namespace QFSDK::Base::Ad {

using Tools::QFError;
using Tools::QFLog;
using LoadType = QFAdvEnum::LoadType;
using StatisType = QFAdvEnum::StatisType;

namespace {
// The statistics text of the first refusal lacks the error's leading "该".
constexpr const char* kNotConfiguredStatis = "广告对象未初始化好";
constexpr const char* kStatisKind = "advInfo";

// Compares with bit rather than with zero, so a value of several bits counts only when all of them
// are in set.
bool has(LoadType set, LoadType bit) { return (set & bit) == bit; }
}  // namespace

QFAdvObjectBase::QFAdvObjectBase(std::string arg, LoadType loadType) : arg_(std::move(arg)), loadType_(loadType) {}

void QFAdvObjectBase::applyLoadTypeRule() {
  // Leaves one type when both are supported, because openAdv and notLoaded compare loadType_ with
  // == and a combined value would match neither branch. Asking for both bits gives preload; asking
  // for ordinary from a class that supports only preload also gives preload.
  LoadType supported = support_loadType();
  if (has(supported, LoadType::ordinary) && has(supported, LoadType::preload))
    loadType_ = has(loadType_, LoadType::preload) ? LoadType::preload : LoadType::ordinary;
  else
    loadType_ = supported;
}

void QFAdvObjectBase::clickAdv() { QFLog::logInfo(TAG, "clickAdv"); }

// ---- requests ----

std::shared_ptr<QFAdvAD> QFAdvObjectBase::createAdvAD(const std::shared_ptr<QFAdvItem>& advItem) {
  // Objects outlive requests (their owner keeps them), so the actions hold them weakly.
  std::weak_ptr<QFAdvObjectBase> weak = weak_from_this();
  auto showAction = [weak](const std::shared_ptr<QFAdvDelegate>& link) {
    if (auto self = weak.lock()) {
      QFLog::logInfo(TAG, "show");
      self->openAdv(link);
    }
  };
  auto closeAction = [weak](const std::shared_ptr<QFAdvDelegate>& link) {
    if (auto self = weak.lock()) {
      QFLog::logInfo(TAG, "close");
      self->closeAD(link);
    }
  };
  auto clickAction = [weak](const std::shared_ptr<QFAdvDelegate>&) {
    if (auto self = weak.lock()) {
      QFLog::logInfo(TAG, "click");
      self->clickAdv();
    }
  };
  return std::make_shared<QFAdvAD>(std::make_shared<QFAdvDelegate>(advItem, showAction, closeAction, clickAction));
}

void QFAdvObjectBase::openAdv(const std::shared_ptr<QFAdvDelegate>& link) {
  if (!link) return;
  // Both records describe the request being opened, not one this object may still be playing.
  report(link, StatisType::branchAdvRequest, "");
  if (!_configSuccess) return refuse(link, kNotConfigured, kNotConfiguredStatis);
  // Only the new link is failed here; dele and the flags still belong to the request being played.
  if (isPlaying_) return refuse(link, kPlaying, kPlaying);
  if (!QFAdvManager::isAllowPlay(advType())) return refuse(link, kNotAllowed, kNotAllowed);
  if (loadType_ == LoadType::ordinary) {
    // Link and flag are set before play or loadAdv, since either may report its outcome before
    // returning and the events find the request through dele.
    dele = link;
    isPlaying_ = true;
    if (isReady()) {
      play(link);
    } else {
      // Raised before loadAdv so that a load finishing at once still starts the play. isloading_
      // is not set on this path: the subclass has to call qf_startLoad, or qf_loadSuccess and
      // qf_loadFailed return without effect.
      loadWillShow_ = true;
      loadAdv();
    }
    return;
  }
  if (loadType_ == LoadType::preload && isLoaded_) {
    dele = link;
    isPlaying_ = true;
    play(link);
    return;
  }
  // loadError_ stays through later retries until a load succeeds, so a preload object that is
  // loading again still gives the last failure as its reason.
  std::string reason = loadError_ ? loadError_->errMsg() : kNotReady;
  refuse(link, reason, reason);
}

void QFAdvObjectBase::play(const std::shared_ptr<QFAdvDelegate>& link) {
  playAdv(link->advItem ? link->advItem->advData : platform::Json::object());
}

void QFAdvObjectBase::closeAD(const std::shared_ptr<QFAdvDelegate>&) {
  // qf_didClosed reports through dele, so the link may be dropped only after it.
  closeAdv();
  qf_didClosed();
  dele.reset();
}

void QFAdvObjectBase::refuse(const std::shared_ptr<QFAdvDelegate>& link, const std::string& errMsg,
                             const std::string& statisMsg) {
  report(link, StatisType::failed, statisMsg);
  failRequest(link, errMsg);
}

void QFAdvObjectBase::failRequest(const std::shared_ptr<QFAdvDelegate>& link, const std::string& errMsg) const {
  if (!link) return;
  link->refuse(QFError(0, errMsg, platform::codec::formatText("{0}_{1}", typeName_, arg_)));
}

// ---- loading ----

void QFAdvObjectBase::perload(bool delay) {
  if (isLoaded_ || isloading_) return;
  // Also covers the 20 s wait of a delayed load: another perload in that time returns above, which
  // keeps a single load pending.
  isloading_ = true;
  if (!delay) {
    loadAdv();
    return;
  }
  // The timer must not keep the object alive; if it is gone when the time is up, nothing is
  // loaded.
  std::weak_ptr<QFAdvObjectBase> weak = weak_from_this();
  Tools::QFTimer::callLater(kReloadDelay, [weak] {
    if (auto self = weak.lock()) self->loadAdv();
  });
}

void QFAdvObjectBase::notLoaded(bool delay) {
  if (loadType_ == LoadType::preload)
    perload(delay);
  else if (loadType_ == LoadType::ordinary)
    isLoaded_ = true;  // it loads when played
}

void QFAdvObjectBase::setIsLoaded(bool value, bool delay) {
  isLoaded_ = value;
  if (!value) notLoaded(delay);
}

void QFAdvObjectBase::setConfigSuccess(bool value) {
  // Works once: false and repeated calls are ignored, so a loaded ad is not marked unloaded by a
  // second call.
  if (_configSuccess || !value) return;
  _configSuccess = true;
  isLoaded_ = false;
  notLoaded(false);
}

void QFAdvObjectBase::setAdBaseConfigSuccess(bool value) {
  if (_adBaseConfigSuccess || !value) return;
  // Set before initAdv so that a nested call cannot run the setup twice.
  _adBaseConfigSuccess = true;
  initAdv();
}

// ---- events of the network ----

void QFAdvObjectBase::qf_startLoad() {
  // A load begun by perload has the flag up already and leaves here without a record; the record
  // is for loads started straight from openAdv.
  if (isloading_) return;
  isloading_ = true;
  reportAdvLog(StatisType::loadAdvRequest, "");
}

// A play that ends at once may end the request; its link is kept until the load is recorded.
void QFAdvObjectBase::qf_loadSuccess() {
  if (!isloading_) return;
  auto keep = dele.lock();
  loadError_.reset();
  isLoaded_ = true;
  isloading_ = false;
  // A play is due only if a request is waiting. A preload that finishes with none just leaves
  // isLoaded_ set for the next openAdv.
  if (loadWillShow_ && isPlaying_) {
    loadWillShow_ = false;
    if (keep)
      play(keep);
    else
      isPlaying_ = false;  // the request ended while its ad was loading
  }
  reportAdvLog(StatisType::loadAdvSuccess, "");
}

void QFAdvObjectBase::qf_loadFailed(const QFError& error) {
  if (!isloading_) return;
  auto keep = dele.lock();  // the failed show below may end the request
  loadError_ = error;
  isLoaded_ = false;
  isloading_ = false;
  // isloading_ has to be down by now, or perload would return at once and no retry would be set.
  // An ordinary object gets isLoaded_ back to true and loads again at its next play.
  notLoaded(true);
  if (loadWillShow_ && isPlaying_) {
    loadWillShow_ = false;
    qf_showFailed(error);
  }
  reportAdvLog(StatisType::loadAdvFailed, error.errMsg());
}

void QFAdvObjectBase::qf_showSuccess() {
  auto link = dele.lock();
  if (!link) return;
  // Recorded on the first event of a link only. A video counts as playStart here, and its success
  // waits for qf_didClosed.
  if (!link->isShowed())
    reportAdvLog(advType() == QFAdvEnum::AdvType::video ? StatisType::playStart : StatisType::success, "");
  link->setIsShowed(true);
}

void QFAdvObjectBase::qf_showFailed(const QFError& error) {
  // Cleared even when the request has already ended: the object must not stay busy.
  isPlaying_ = false;
  auto link = dele.lock();
  if (!link) return;
  if (!link->isfail()) reportAdvLog(StatisType::failed, error.errMsg());
  link->addError(error);
  link->setIsfail(true);
}

void QFAdvObjectBase::qf_didClicked() {
  auto link = dele.lock();
  if (!link) return;
  if (!link->isClicked()) reportAdvLog(StatisType::clicked, "");
  link->setIsClicked(true);
}

void QFAdvObjectBase::qf_didSkip() {
  if (auto link = dele.lock()) link->setIsSkiped(true);
}

void QFAdvObjectBase::qf_didClosed() {
  // Both flags are cleared before the link is looked up, so the object is free again even if the
  // request has already ended.
  isPlaying_ = false;
  loadWillShow_ = false;
  auto link = dele.lock();
  if (!link) return;
  // A video is settled at its close: skipped gives one failed record, otherwise playCompletion and
  // then success. Other types had their success in qf_showSuccess.
  if (advType() == QFAdvEnum::AdvType::video) {
    if (link->isSkiped()) {
      reportAdvLog(StatisType::failed, kSkipped);
    } else {
      reportAdvLog(StatisType::playCompletion, "");
      reportAdvLog(StatisType::success, "");
    }
  }
  link->setIsClosed(true);
}

// ---- statistics ----

void QFAdvObjectBase::reportAdvLog(StatisType type, const std::string& failMsg) const {
  report(dele.lock(), type, failMsg);
}

void QFAdvObjectBase::report(const std::shared_ptr<QFAdvDelegate>& link, StatisType type,
                             const std::string& failMsg) const {
  // Events arriving after the request has ended have no link and leave no record.
  if (!link || !link->advItem) return;
  const QFAdvItem& item = *link->advItem;
  Statis::QFStatisManager::postStatisTypeNameData({kStatisKind, advertiser(), statisAdvType(), QFAdvEnum::name(type),
                                                   failMsg, "", item.advId, item.tag, "", arg_, ""});
}

std::string QFAdvObjectBase::statisAdvType() const {
  switch (advType()) {
    case QFAdvEnum::AdvType::inter:
      return "interstitial";
    case QFAdvEnum::AdvType::embed:
      return "embedded";
    case QFAdvEnum::AdvType::intervideo:
      return "fullscreen";
    default:
      return QFAdvEnum::name(advType());
  }
}

}  // namespace QFSDK::Base::Ad
