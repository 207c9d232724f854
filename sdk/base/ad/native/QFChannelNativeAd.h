// What a network supplies for native ads (ads delivered as data the game draws itself): the
// data of one loaded ad and the channel object of one placement.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sdk/tools/QFError.h"

namespace QFSDK::Base::Ad::NativeAd {

// One loaded native ad; a missing text goes to the game as JSON null.
struct QFAdvNativeData {
  std::optional<std::string> title;
  std::optional<std::string> desc;
  std::optional<std::string> icon;
  std::optional<std::string> url;
  std::optional<std::string> targetTitle;
  std::optional<std::string> adSource;
};

// Who displays the data: the game (from "/c/openNativeAdvResult") or the SDK side.
enum class QFAdvNativeAdShowType { game = 0, sdk = 1 };

// Data and no error on success; no data and an error on failure.
using DataCallback =
    std::function<void(const std::optional<QFAdvNativeData>& data, const std::optional<Tools::QFError>& error)>;

class QFChannelNativeAd {
 public:
  virtual ~QFChannelNativeAd() = default;
  // Once, with the placement key, when the item is made.
  virtual void Init(const std::string& arg) = 0;
  virtual void load(DataCallback callback) = 0;
  // The displayed ad was clicked.
  virtual void click() = 0;
  // The loaded ad is being displayed (told once per loaded ad).
  virtual void show() = 0;
};

// A rectangle of the native kind, 0 all round when new; nothing reads it.
struct Style {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

}  // namespace QFSDK::Base::Ad::NativeAd
