/*
 * Simulates ads with timers: each load takes the placement's next outcome, and that outcome
 * decides how the load and the following show end. Full-screen ads do this themselves, from
 * loadAdv through playAdv to the self-close, and a play counter drops timers of a play that has
 * been replaced or closed. Banner, custom and native ads leave loading to a manager handle with a
 * demo channel behind it, and the handle's events are passed on to the ad object. Delayed work and
 * handle callbacks reach ad objects through weak pointers, so an object may be dropped while
 * answers are pending.
 */
#include "sdk/modules/QFModuleDemo/QFDemoAds.h"

#include <functional>

#include "sdk/base/ad/QFAdvRegistry.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTimer.h"

namespace QFSDK::Modules::QFModuleDemo {

using ad::QFAdvEnum;
using platform::Json;
using Tools::QFError;
using Tools::QFLog;

namespace {
constexpr const char* TAG = "QFModuleDemo/adv";

// The demo answers from the frame timers, never inside the call that asked.
void after(double seconds, std::function<void()> fn) { Tools::QFTimer::callLater(static_cast<float>(seconds), std::move(fn)); }

// The handle's show, failure and clicks become the object's network events; `shown` runs after
// each show.
template <class Handle>
void reportThrough(Handle& handle, ad::QFAdvObjectBase& object, std::function<void()> shown = nullptr) {
  // The ad object owns the handle and the handle owns these callbacks, so a strong pointer here
  // would form a cycle and neither would be freed.
  std::weak_ptr<ad::QFAdvObjectBase> weak = object.weak_from_this();
  // `shown` runs even if the ad object is already gone, so it must not rely on the object.
  handle.onShow([weak, shown = std::move(shown)] {
    if (auto self = weak.lock()) self->qf_showSuccess();
    if (shown) shown();
  });
  handle.onError([weak](const QFError& error) {
    if (auto self = weak.lock()) self->qf_showFailed(error);
  });
  handle.onClick([weak] {
    if (auto self = weak.lock()) self->qf_didClicked();
  });
}

// `fn` on the object later, unless it is gone by then.
template <class T>
void afterOn(T& object, double seconds, std::function<void(T&)> fn) {
  // The weak pointer is of the base type, so the timer casts back to T. That holds because the
  // object passed in is a T already.
  std::weak_ptr<ad::QFAdvObjectBase> weak = object.weak_from_this();
  after(seconds, [weak, fn = std::move(fn)] {
    if (auto self = weak.lock()) fn(static_cast<T&>(*self));
  });
}
}  // namespace

// ---- the owner ----

void QFDemoAdvBase::registerClasses() {
  ad::QFAdvRegistry::addOwner<QFDemoAdvBase>(kName);
  ad::QFAdvRegistry::addObject<QFDemoVideoAd>(kVideoClass);
  ad::QFAdvRegistry::addObject<QFDemoInterAd>(kInterClass);
  ad::QFAdvRegistry::addObject<QFDemoBannerAd>(kBannerClass);
  ad::QFAdvRegistry::addObject<QFDemoCustomAd>(kCustomClass);
  ad::QFAdvRegistry::addObject<QFDemoNativeAd>(kNativeClass);
}

// These are the names under which registerClasses files the ad classes. A new ad class needs an
// entry in both places.
std::vector<std::string> QFDemoAdvBase::getTypesFromAdvObject() const {
  return {kVideoClass, kInterClass, kBannerClass, kCustomClass, kNativeClass};
}

// ---- videos and interstitials ----

QFDemoPlayAd::QFDemoPlayAd(std::string arg, QFAdvEnum::LoadType loadType, QFAdvEnum::AdvType type)
    : QFAdvObjectBase(std::move(arg), loadType), type_(type) {}

// The outcome is taken when the load is asked for, not when it is answered, so even a load that
// gets no answer moves the placement's cursor on. With noAnswer no timer is set and the load stays
// started.
void QFDemoPlayAd::loadAdv() {
  qf_startLoad();
  DemoOutcome outcome = QFDemoOutcomes::take(typeName(), arg());
  if (outcome == DemoOutcome::noAnswer) return;
  afterOn<QFDemoPlayAd>(*this, QFDemoPlacement::of(arg()).loadSeconds, [outcome](QFDemoPlayAd& self) {
    if (outcome == DemoOutcome::noFill) return self.qf_loadFailed(QFError(0, QFDemoPlacement::kNoFill));
    // State is set before success is reported, so a listener that plays the ad at once finds it
    // ready with the right outcome. A noFill load leaves both fields as they were.
    self.ready_ = true;
    self.loaded_ = outcome;
    self.qf_loadSuccess();
  });
}

void QFDemoPlayAd::playAdv(const Json&) {
  ready_ = false;  // the loaded ad is used up
  // Every play gets its own number, and the timers carry it. If play 1 is waiting and closeAdv
  // raises plays_ to 2, shown(1) sees the mismatch and does nothing.
  uint64_t play = ++plays_;
  // Copied now, so a load that finishes before the timer fires cannot change how this play ends.
  DemoOutcome outcome = loaded_;
  afterOn<QFDemoPlayAd>(*this, 0, [play, outcome](QFDemoPlayAd& self) { self.shown(play, outcome); });
}

// Runs from the timer of playAdv. A failed show ends here; otherwise the show is reported first,
// then the click, and the self-close is timed from this moment rather than from the playAdv call.
void QFDemoPlayAd::shown(uint64_t play, DemoOutcome outcome) {
  if (play != plays_) return;
  if (outcome == DemoOutcome::showFail) {
    qf_showFailed(QFError(0, QFDemoPlacement::kShowFailed));
    setIsLoaded(false, false);
    return;
  }
  onScreen_ = true;
  qf_showSuccess();
  if (outcome == DemoOutcome::click) qf_didClicked();
  afterOn<QFDemoPlayAd>(*this, QFDemoPlacement::of(arg()).showSeconds,
                        [play, outcome](QFDemoPlayAd& self) { self.closedItself(play, outcome); });
}

// Needs both a matching play number and an ad still on screen, so a play already taken down is not
// closed twice. The skip is reported before the close, and an interstitial with the skip outcome
// simply closes.
void QFDemoPlayAd::closedItself(uint64_t play, DemoOutcome outcome) {
  if (play != plays_ || !onScreen_) return;
  onScreen_ = false;
  if (outcome == DemoOutcome::skip && type_ == QFAdvEnum::AdvType::video) qf_didSkip();
  qf_didClosed();
  setIsLoaded(false, false);
}

void QFDemoPlayAd::closeAdv() {
  // Invalidates the timers of the current play, both a show that has not happened yet and a
  // pending self-close.
  ++plays_;
  // A video taken down before its end was not watched through.
  if (onScreen_ && type_ == QFAdvEnum::AdvType::video) qf_didSkip();
  onScreen_ = false;
  setIsLoaded(false, false);
}

// ---- banners and custom ads ----

template <class Base>
void QFDemoStayingChannel<Base>::load(ad::Staying::ResultCallback callback) {
  // Kept for show, which takes no outcome of its own: repeated shows after one load all end the
  // same way.
  loaded_ = QFDemoOutcomes::take(scope_, arg_);
  DemoOutcome outcome = loaded_;
  if (outcome == DemoOutcome::noAnswer) return;
  // The timer holds copies of the callback and the outcome but not the channel, so the answer
  // arrives even if the channel is gone. An empty optional means success.
  after(QFDemoPlacement::of(arg_).loadSeconds, [callback, outcome] {
    callback(outcome == DemoOutcome::noFill ? ad::Staying::Error(QFError(0, QFDemoPlacement::kNoFill)) : std::nullopt);
  });
}

template <class Base>
void QFDemoStayingChannel<Base>::show(const typename Base::StyleType& style, ad::Staying::ResultCallback showBack,
                                      ad::Staying::Action clickBack) {
  QFLog::logInfo(TAG, scope_ + " show " + arg_ + " " + style.ToString());
  DemoOutcome outcome = loaded_;
  // The click comes after the show is reported, and a failed show returns first, so it never
  // brings a click.
  after(0, [showBack, clickBack, outcome] {
    if (outcome == DemoOutcome::showFail) return showBack(QFError(0, QFDemoPlacement::kShowFailed));
    showBack(std::nullopt);
    if (outcome == DemoOutcome::click) clickBack();
  });
}

// The template's bodies live in this source file, so other files can link only against the
// instantiations listed here. A channel on another base needs its own line.
template class QFDemoStayingChannel<ad::BannerAd::QFChannelBannerAd>;
template class QFDemoStayingChannel<ad::CustomAd::QFChannelCustomAd>;

// The handle is made on the first play and reused later. Connecting the callbacks inside the same
// branch keeps them from being added again at each play.
template <class HandleT, std::shared_ptr<HandleT> (*Create)(const std::string&), QFAdvEnum::AdvType Type>
void QFDemoStayingAd<HandleT, Create, Type>::playAdv(const Json& data) {
  if (!handle_) {
    handle_ = Create(arg());
    reportThrough(*handle_, *this);
  }
  handle_->show(data);
}

// The arguments repeat those of the QFDemoBannerAd and QFDemoCustomAd aliases in the header. If an
// alias changes, its line here has to change too, or playAdv has no definition for the new type.
template class QFDemoStayingAd<ad::BannerAd::QFAdvBannerAd,
                               &ad::BannerAd::QFAdvBannerManager::CreateBannerAd<QFDemoChannelBannerAd>,
                               QFAdvEnum::AdvType::banner>;
template class QFDemoStayingAd<ad::CustomAd::QFAdvCustomAd,
                               &ad::CustomAd::QFAdvCustomManager::CreateCustomAd<QFDemoChannelCustomAd>,
                               QFAdvEnum::AdvType::custom>;

// ---- native ads ----

void QFDemoChannelNativeAd::load(ad::NativeAd::DataCallback callback) {
  // Taken under kScope, the same scope QFDemoNativeAd reads back with `last` to decide on a click.
  DemoOutcome outcome = QFDemoOutcomes::take(kScope, arg_);
  if (outcome == DemoOutcome::noAnswer) return;
  // Read once per load; the native data is copied into the timer, so a configuration change during
  // the wait does not alter this answer.
  QFDemoPlacement placement = QFDemoPlacement::of(arg_);
  after(placement.loadSeconds, [callback, outcome, data = placement.nativeData] {
    // A native show cannot fail on the channel: its failure outcome fails the load instead.
    if (outcome == DemoOutcome::noFill) return callback(std::nullopt, QFError(0, QFDemoPlacement::kNoFill));
    if (outcome == DemoOutcome::showFail) return callback(std::nullopt, QFError(0, QFDemoPlacement::kShowFailed));
    callback(data, std::nullopt);
  });
}

QFAdvEnum::AdvType QFDemoNativeAd::advType() const { return QFDemoPlacement::of(arg()).nativeType; }

void QFDemoNativeAd::playAdv(const Json& data) {
  // The last play's handle leaves the item's displays before the next one joins.
  if (handle_) handle_->close();
  handle_ = ad::NativeAd::QFAdvNativeManager::CreateNativeAd<QFDemoChannelNativeAd>(
      arg(), advType(), ad::NativeAd::QFAdvNativeAdShowType::game);
  // The callback below is stored in the handle itself, so a strong pointer would make the handle
  // keep itself alive.
  std::weak_ptr<ad::NativeAd::QFAdvNativeAd> shownHandle = handle_;
  std::string key = arg();
  // The click of the outcome comes from the user, so through the handle.
  reportThrough(*handle_, *this, [shownHandle, key] {
    // Looks up the outcome of the latest load under this key. The key is a copy because this may
    // run after the ad object is gone.
    if (QFDemoOutcomes::last(QFDemoChannelNativeAd::kScope, key) != DemoOutcome::click) return;
    // Deferred so the click comes after the show callback has returned; if the handle is gone by
    // then, the click is dropped.
    after(0, [shownHandle] {
      if (auto h = shownHandle.lock()) h->click();
    });
  });
  handle_->show(data);
}

void QFDemoNativeAd::closeAdv() {
  if (handle_) handle_->close();
}

// Before the first play there is no handle, and only the base class handles the click.
void QFDemoNativeAd::clickAdv() {
  QFAdvObjectBase::clickAdv();
  if (handle_) handle_->click();
}

}  // namespace QFSDK::Modules::QFModuleDemo
