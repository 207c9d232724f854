// Ads that stay on screen in a rectangle while the game goes on: banners and custom ads. Both
// kinds run this code and differ only by a Kind (log tags, configuration keys, the channel and
// style types, how the rectangle is chosen). A network supplies a channel object per placement;
// the item of the placement decides when to load and what to show; light handles hand it to the
// ad objects, and any number of handles of one key share its item.
//
// Configuration is read at each use, so package or remote changes take effect at once.
// Sections: channel and handle interfaces; the item; the handle; the manager.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/codec/Format.h"
#include "platform/codec/Json.h"
#include "sdk/base/QFConfig.h"
#include "sdk/base/ad/QFPlacementItems.h"
#include "sdk/tools/QFError.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTimer.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Base::Ad::Staying {

using Error = std::optional<Tools::QFError>;
// Null error: success.
using ResultCallback = std::function<void(const Error&)>;
using Action = std::function<void()>;

// ---- the rectangle ----

// Handed unchanged to the channel, which decides what the numbers mean on screen. Tag makes each
// kind's Style a type of its own.
template <class Tag>
struct StyleOf {
  double x = 0.5;
  double y = 0;
  double width = 1;
  double height = 0;
  std::string ToString() const {
    return platform::codec::formatText("x:{0} y:{1} width:{2} height:{3}", x, y, width, height);
  }
};

// The layout's numbers over the given defaults.
template <class Style>
Style styleFrom(const platform::Json& layout, Style style) {
  style.x = Tools::QFTools::getDoubleValue(layout, "x", style.x);
  style.y = Tools::QFTools::getDoubleValue(layout, "y", style.y);
  style.width = Tools::QFTools::getDoubleValue(layout, "width", style.width);
  style.height = Tools::QFTools::getDoubleValue(layout, "height", style.height);
  return style;
}

// The member `key` of `object` (null when missing), logged under `tag` as `label` followed by
// its text form (the label alone when missing).
const platform::Json* loggedMember(const char* tag, const char* label, const platform::Json& object,
                                   const std::string& key);
// The first of the candidates that is a JSON object, else an empty object.
platform::Json firstObject(std::initializer_list<const platform::Json*> candidates);

// ---- channel and handle interfaces ----

// One placement of a network.
template <class Style>
class Channel {
 public:
  using StyleType = Style;
  virtual ~Channel() = default;
  // Once, with the placement key, when the item is made.
  virtual void Init(const std::string& arg) = 0;
  virtual void load(ResultCallback callback) = 0;
  // showBack once shown (null) or failed; clickBack on each click of the user.
  virtual void show(const Style& style, ResultCallback showBack, Action clickBack) = 0;
  virtual void close() = 0;
  virtual void destroy() = 0;
};

// What an ad object holds.
template <class Kind>
class Handle {
 public:
  virtual ~Handle() = default;
  virtual void onError(std::function<void(const Tools::QFError&)> callback) = 0;
  virtual void onShow(Action callback) = 0;
  // Called on each click of the ad while this handle shows it.
  virtual void onClick(Action callback) = 0;
  virtual void onClose(Action callback) = 0;
  virtual void show(const platform::Json& data) = 0;
  virtual void close() = 0;
  // Destroys the item of the key for every handle of it; a later show of any of them answers
  // "未知错误".
  virtual void destroy() = 0;
};

// ---- the item ----

template <class Kind>
class Item : public QFPlacementCounters, public std::enable_shared_from_this<Item<Kind>> {
 public:
  using Style = typename Kind::Style;
  using ChannelAd = typename Kind::ChannelAd;
  static constexpr const char* TAG = Kind::itemTag;
  static constexpr const char* kPlaying = "正在播放中";

  Item(std::string key, std::shared_ptr<ChannelAd> channel) : arg(std::move(key)), channelAd(std::move(channel)) {
    remainShowTime = adIntervals();
    remainShowNumber = allowShowNum();
    channelAd->Init(arg);
  }

  int adIntervals() const { return QFConfig::getIntValue(Kind::intervalsKey, 30); }
  int allowShowNum() const { return QFConfig::getIntValue(Kind::showCountKey, 2); }
  int requestCD() const { return requestCdSeconds(Kind::cdKey); }

  void performSecond() {
    countSecond(isShowing);
    Tools::QFLog::logInfo(TAG, stateLine(allowLoad(), isShowing));
  }

  // Whether a new ad may be loaded; a clicked ad is replaced at once.
  bool allowLoad() const {
    if (hadClick) return true;
    if (remainRequestTime > 0) return false;
    if (!loadSuccess) return true;
    if (!hadshown) return false;
    if (remainShowTime == 0) return true;
    if (isShowing) return false;
    return remainShowNumber <= 0;
  }

  // One load at a time; its result (or the time-out) is accepted once, and shows the ad when a
  // show is waiting.
  void loadData() {
    if (isLoading || !channelAd) return;
    isLoading = true;
    remainRequestTime = requestCD();
    auto accepted = std::make_shared<bool>(false);
    std::weak_ptr<Item> weak = this->weak_from_this();
    ResultCallback result = [weak, accepted](const Error& error) {
      auto self = weak.lock();
      if (!self || *accepted || !self->isLoading) return;
      *accepted = true;
      self->loaded(error);
    };
    // Not cancelled by an answer: accepting once makes it harmless.
    Tools::QFTimer::callLater(kChannelLoadTimeout, [result] { result(Tools::QFError(0, kLoadTimeoutText)); });
    channelAd->load(result);
  }

  // `clicked` runs on each click of the ad while this show is the current one.
  void show(const Style& style, ResultCallback callback, Action clicked = nullptr) {
    // A handle of this key destroyed the item: its channel is released.
    if (!channelAd) return callback(Tools::QFError(0, kUnknownErrorText));
    if (isShowing) return callback(Tools::QFError(0, kPlaying));
    isShowing = true;
    showStyle = style;
    showCallback = std::move(callback);
    showClicked = std::move(clicked);
    if (allowLoad() || isLoading) {
      loadData();  // a running load is joined: its result shows the ad
    } else if (loadSuccess) {
      channelShow();
    } else {
      isShowing = false;
      answer(err ? err : Error(Tools::QFError(0, kUnknownErrorText)));
    }
  }

  void channelShow() {
    if (!isShowing) return;  // nobody wants the ad now; it stays loaded
    if (!loadSuccess || !channelAd) {
      callBackForShow(err ? err : Error(Tools::QFError(0, kUnknownErrorText)));
      return;
    }
    auto accepted = std::make_shared<bool>(false);
    std::weak_ptr<Item> weak = this->weak_from_this();
    auto showBack = [weak, accepted](const Error& error) {
      auto self = weak.lock();
      if (!self || *accepted) return;
      *accepted = true;
      self->shown(error);
    };
    auto clickBack = [weak] {
      auto self = weak.lock();
      if (!self) return;
      self->hadClick = true;
      if (Action clicked = self->showClicked) clicked();
    };
    channelAd->show(showStyle, showBack, clickBack);
  }

  // Answers the waiting show, if any; an error ends the show.
  void callBackForShow(const Error& error) {
    if (!showCallback) return;
    if (error) isShowing = false;
    answer(error);
  }

  // The waiting show, if any, stays unanswered until a later show replaces it.
  void close() {
    isShowing = false;
    showClicked = nullptr;
    if (channelAd) channelAd->close();
  }

  void destroy() {
    close();
    if (channelAd) channelAd->destroy();
    channelAd.reset();
  }

  std::string arg;
  std::shared_ptr<ChannelAd> channelAd;  // null once destroyed
  Error err;                             // of the last failed load or show
  bool isShowing = false;
  bool hadClick = false;
  bool hadshown = false;
  bool isLoading = false;
  bool loadSuccess = false;
  Style showStyle;
  ResultCallback showCallback;

 private:
  void answer(const Error& error) {
    ResultCallback cb = std::move(showCallback);
    showCallback = nullptr;
    if (cb) cb(error);
  }

  void loaded(const Error& error) {
    isLoading = false;
    err = error;
    if (error) {
      loadSuccess = false;
    } else {
      loadSuccess = true;
      hadshown = false;
      hadClick = false;
      remainRequestTime = requestCD();
      remainShowTime = adIntervals();
      remainShowNumber = allowShowNum();
    }
    channelShow();
  }

  void shown(const Error& error) {
    if (error) {
      loadSuccess = false;
      err = error;
    } else {
      hadshown = true;
      remainShowNumber = std::max(remainShowNumber - 1, 0);
    }
    if (isShowing)
      callBackForShow(err);
    else if (channelAd)
      channelAd->close();  // closed while the channel was still showing
  }

  Action showClicked;
};

// ---- the handle ----

template <class Kind>
class NormalAd : public Handle<Kind>, public std::enable_shared_from_this<NormalAd<Kind>> {
 public:
  // The show action gets the request data, the result callback and the click callback.
  using ShowCall = std::function<void(const platform::Json& data, ResultCallback result, Action clicked)>;

  NormalAd(std::string key, ShowCall show, Action close, Action destroy)
      : arg(std::move(key)), showCall(std::move(show)), closeCall(std::move(close)), destroyCall(std::move(destroy)) {}

  void onError(std::function<void(const Tools::QFError&)> callback) override { onErrorCallback = std::move(callback); }
  void onShow(Action callback) override { onShowCallback = std::move(callback); }
  void onClick(Action callback) override { onClickCallback = std::move(callback); }
  void onClose(Action callback) override { onCloseCallback = std::move(callback); }

  void show(const platform::Json& data) override {
    if (isShowing || !showCall) return;
    isShowing = true;
    auto accepted = std::make_shared<bool>(false);
    std::weak_ptr<NormalAd> weak = this->weak_from_this();
    ResultCallback result = [weak, accepted](const Error& error) {
      auto self = weak.lock();
      if (!self || *accepted) return;
      *accepted = true;
      if (error) {
        self->isShowing = false;
        if (auto cb = self->onErrorCallback) cb(*error);
      } else if (auto cb = self->onShowCallback) {
        cb();
      }
    };
    Action clicked = [weak] {
      auto self = weak.lock();
      if (!self || !self->isShowing) return;
      if (auto cb = self->onClickCallback) cb();
    };
    ShowCall call = showCall;
    call(data, std::move(result), std::move(clicked));
  }

  void close() override {
    if (!isShowing) return;
    isShowing = false;
    if (closeCall) closeCall();
    if (auto cb = onCloseCallback) cb();
  }

  // No close callback is called.
  void destroy() override {
    if (Action call = destroyCall) call();
    isShowing = false;
    showCall = nullptr;
    closeCall = nullptr;
    destroyCall = nullptr;
  }

  bool isShowing = false;
  std::string arg;

 private:
  ShowCall showCall;
  Action closeCall;
  Action destroyCall;
  std::function<void(const Tools::QFError&)> onErrorCallback;
  Action onShowCallback;
  Action onClickCallback;
  Action onCloseCallback;
};

// ---- the manager ----

template <class Derived, class Kind>
class Manager : public QFPlacementManager<Derived, Item<Kind>> {
 public:
  // A new handle on the key's item, made (with a channel object of class C) on the key's first use;
  // an existing item is kept whatever class is named.
  template <class C>
  std::shared_ptr<Handle<Kind>> createAd(const std::string& arg) {
    auto& items = this->items_;
    auto it = items.find(arg);
    if (it == items.end()) it = items.emplace(arg, std::make_shared<Item<Kind>>(arg, std::make_shared<C>())).first;
    std::shared_ptr<Item<Kind>> item = it->second;
    auto show = [item, arg](const platform::Json& data, ResultCallback result, Action clicked) {
      item->show(Kind::chooseStyle(arg, data), std::move(result), std::move(clicked));
    };
    auto close = [item] { item->close(); };
    auto destroy = [item, arg] {
      item->destroy();
      if (Derived::hasInstance()) Derived::Instance().forget(arg, item);
    };
    return std::make_shared<NormalAd<Kind>>(arg, show, close, destroy);
  }

  // One second of one item: it counts, then loads when auto refresh is on and a load is allowed.
  void showOneSecond(Item<Kind>& item) {
    item.performSecond();
    if (QFConfig::getIntValue(Kind::autoRefreshKey, 0) == 1 && item.allowLoad()) item.loadData();
  }
};

}  // namespace QFSDK::Base::Ad::Staying
