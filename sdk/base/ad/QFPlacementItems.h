// What the banner, custom and native managers share: one item per placement key, ticked every
// second for the process's life, whose counters decide when a new ad may be loaded; every
// channel load gets 20 s before it is answered "加载超时".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFSingleton.h"
#include "sdk/tools/QFTimer.h"

namespace QFSDK::Base::Ad {

constexpr float kChannelLoadTimeout = 20;
constexpr const char* kLoadTimeoutText = "加载超时";
constexpr const char* kUnknownErrorText = "未知错误";

// Seconds between load starts: the key's milliseconds (default 30000) in whole seconds, at least 15.
int requestCdSeconds(const char* key);

// The seconds and counts of one placement's loaded ad.
struct QFPlacementCounters {
  int remainRequestTime = 0;  // until another load may start
  int remainShowTime = 0;     // of showing left for the loaded ad
  int remainShowNumber = 0;   // shows left for the loaded ad

  // One second passes: the load cool-down runs down, and the show time while shown.
  void countSecond(bool isShowing);
  // "allowLoad:{0},isShowing:{1},rmRequestTime:{2},rmShowTime:{3},rmShowNumber:{4}"
  std::string stateLine(bool allowLoad, bool isShowing) const;
};

// A process-wide manager of placement items: made on first use, it logs "Init" under
// Derived::TAG and ticks every item each second (Derived::showOneSecond), in key order.
template <class Derived, class Item>
class QFPlacementManager : public Tools::QFSingleton<Derived> {
 public:
  // The item of a placement key, or null.
  std::shared_ptr<Item> item(const std::string& arg) const {
    auto it = items_.find(arg);
    return it == items_.end() ? nullptr : it->second;
  }

 protected:
  void Init() override {
    Tools::QFLog::logInfo(Derived::TAG, "Init");
    // The tick ends itself once this manager is gone (tests start every case with a new one);
    // the timer service may be gone first at exit, so the manager never reaches for it.
    std::weak_ptr<int> alive = alive_;
    Tools::QFTimer::callLoop(1.0f, [alive](Tools::QFTimer& timer) {
      if (alive.expired() || !Derived::hasInstance()) return timer.stop();
      Derived::Instance().tickAll();
    });
  }

  // A destroyed item leaves the map, unless the key already holds a newer one.
  void forget(const std::string& arg, const std::shared_ptr<Item>& gone) {
    auto it = items_.find(arg);
    if (it != items_.end() && it->second == gone) items_.erase(it);
  }

  std::map<std::string, std::shared_ptr<Item>> items_;

 private:
  void tickAll() {
    // A tick may destroy items: walk a copy.
    std::vector<std::shared_ptr<Item>> all;
    all.reserve(items_.size());
    for (auto& [arg, i] : items_) all.push_back(i);
    for (auto& i : all) static_cast<Derived*>(this)->showOneSecond(*i);
  }

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace QFSDK::Base::Ad
