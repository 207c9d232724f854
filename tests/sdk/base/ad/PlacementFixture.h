// Shared fixture of the banner, custom and native manager tests: the test package configuration
// (its keys changed by setKeys, which takes effect at once, as a remote change would) and
// scripted channel objects that record every call and hold their callbacks until the test answers
// them (or answer at once with `autoAnswer`).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "sdk/base/QFConfig.h"
#include "sdk/base/ad/banner/QFAdvBannerManager.h"
#include "sdk/base/ad/custom/QFAdvCustomManager.h"
#include "sdk/base/ad/native/QFAdvNativeManager.h"
#include "tests/sdk/base/SdkConfigFixture.h"

namespace sdk_test {

namespace ad = QFSDK::Base::Ad;
using QFSDK::Tools::QFError;

struct ChannelScript {
  std::vector<std::string> calls;  // "init k", "load k", "show k <style>", "close k", "destroy k", "click k"
  std::map<std::string, ad::Staying::ResultCallback> loads;  // the last one of each key
  std::map<std::string, ad::Staying::ResultCallback> shows;
  std::map<std::string, ad::Staying::Action> clicks;
  std::map<std::string, ad::NativeAd::DataCallback> nativeLoads;
  bool autoAnswer = false;  // loads and shows succeed inside the call
  static ChannelScript& get() {
    static ChannelScript s;
    return s;
  }
  int count(const std::string& call) const {
    int n = 0;
    for (auto& c : calls) n += c == call;
    return n;
  }
};

template <class Base>
class ScriptStayingChannel : public Base {
 public:
  void Init(const std::string& arg) override {
    arg_ = arg;
    log("init");
  }
  void load(ad::Staying::ResultCallback callback) override {
    log("load");
    if (ChannelScript::get().autoAnswer) return callback(std::nullopt);
    ChannelScript::get().loads[arg_] = std::move(callback);
  }
  void show(const typename Base::StyleType& style, ad::Staying::ResultCallback showBack,
            ad::Staying::Action clickBack) override {
    ChannelScript::get().calls.push_back("show " + arg_ + " " + style.ToString());
    ChannelScript::get().clicks[arg_] = clickBack;
    if (ChannelScript::get().autoAnswer) return showBack(std::nullopt);
    ChannelScript::get().shows[arg_] = std::move(showBack);
  }
  void close() override { log("close"); }
  void destroy() override { log("destroy"); }

 private:
  void log(const char* what) { ChannelScript::get().calls.push_back(std::string(what) + " " + arg_); }
  std::string arg_;
};

using BannerChannel = ScriptStayingChannel<ad::BannerAd::QFChannelBannerAd>;
using CustomChannel = ScriptStayingChannel<ad::CustomAd::QFChannelCustomAd>;

class NativeChannel : public ad::NativeAd::QFChannelNativeAd {
 public:
  void Init(const std::string& arg) override {
    arg_ = arg;
    ChannelScript::get().calls.push_back("init " + arg_);
  }
  void load(ad::NativeAd::DataCallback callback) override {
    ChannelScript::get().calls.push_back("load " + arg_);
    ChannelScript::get().nativeLoads[arg_] = std::move(callback);
  }
  void click() override { ChannelScript::get().calls.push_back("click " + arg_); }
  void show() override { ChannelScript::get().calls.push_back("show " + arg_); }

 private:
  std::string arg_;
};

class PlacementTest : public SdkConfigTest {
 protected:
  void SetUp() override {
    SdkConfigTest::SetUp();
    ChannelScript::get() = ChannelScript{};
    install();
  }
  // Package keys changed now; the managers read them at each use.
  void setKeys(const platform::Json& keys) {
    for (auto it = keys.begin(); it != keys.end(); ++it) config[it.key()] = it.value();
    QFSDK::Base::QFConfig::SetLocalJsonData(config);
  }
  // Answers the key's waiting load or show (null error: success).
  void answerLoad(const std::string& key, std::optional<QFError> error = std::nullopt) {
    auto cb = ChannelScript::get().loads.at(key);
    cb(error);
  }
  void answerShow(const std::string& key, std::optional<QFError> error = std::nullopt) {
    auto cb = ChannelScript::get().shows.at(key);
    cb(error);
  }
  std::vector<std::string>& calls() { return ChannelScript::get().calls; }
};

}  // namespace sdk_test
