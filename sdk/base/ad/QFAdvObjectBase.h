// Base of every ad object: one placement (`arg`) of one ad network, made by the ad manager's
// factory the first time a template names its class and kept by its owner (QFAdvBase) for the
// module's life. A request reaches it through the link that createAdvAD makes; the object keeps
// that link weakly (the chain owns it), so events after the request ended reach nobody.
//
// The base runs the load and play state machine and the statistics; a concrete object supplies
// the network part (the pure virtuals) and reports what its network does through the qf_* events.
//
// Sections: the network's part; requests; loading; events; statistics.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/codec/Json.h"
#include "sdk/base/ad/QFAdvEnum.h"
#include "sdk/tools/QFError.h"

namespace QFSDK::Base::Ad {

class QFAdvAD;
class QFAdvDelegate;
class QFAdvItem;
class QFAdvRegistry;

class QFAdvObjectBase : public std::enable_shared_from_this<QFAdvObjectBase> {
 public:
  static constexpr const char* TAG = "Ad.QFAdvObjectBase";
  static constexpr const char* kNotConfigured = "该广告对象未初始化好";
  static constexpr const char* kPlaying = "该广告对象正在播放中";
  static constexpr const char* kNotAllowed = "该广告对象暂时不允许播放";
  static constexpr const char* kNotReady = "该广告对象未准备好";
  static constexpr const char* kSkipped = "跳过了广告";
  // Seconds before a preload is tried again after a failed load (and for perload(true)).
  static constexpr float kReloadDelay = 20;

  // The ad-object factory the ad manager hands to templates: (moduleName, arg, loadType) to the
  // object, or null when there is none.
  using Callback =
      std::function<std::shared_ptr<QFAdvObjectBase>(const std::string& moduleName, const std::string& arg,
                                                     QFAdvEnum::LoadType loadType)>;

  // `loadType` is the one asked for; the maker settles it with applyLoadTypeRule once the object
  // is whole (the rule reads the class's support_loadType).
  QFAdvObjectBase(std::string arg, QFAdvEnum::LoadType loadType);
  virtual ~QFAdvObjectBase() = default;

  // ---- the network's part ----
  virtual QFAdvEnum::AdvType advType() const = 0;
  // The network's name in statistics.
  virtual std::string advertiser() const = 0;
  virtual QFAdvEnum::LoadType support_loadType() const = 0;
  // The owner and the object are both ready: set up, then set configSuccess when loads may start.
  virtual void initAdv() = 0;
  // Plays the loaded ad for the request data; the outcome comes back as qf_* events.
  virtual void playAdv(const platform::Json& data) = 0;
  // Loads one ad; the outcome comes back as qf_loadSuccess or qf_loadFailed.
  virtual void loadAdv() = 0;
  // The request is being closed: the network takes its ad down.
  virtual void closeAdv() = 0;
  virtual bool isReady() = 0;
  // The base logs "clickAdv" only.
  virtual void clickAdv();

  // Both load types supported: preload when the asked type has the preload bit, else ordinary;
  // otherwise whatever the class supports.
  void applyLoadTypeRule();

  // ---- requests ----
  // A new link for the request whose actions are this object's: show opens the request here,
  // close closes it, click clicks. The caller binds it under its own link and shows it.
  std::shared_ptr<QFAdvAD> createAdvAD(const std::shared_ptr<QFAdvItem>& advItem);
  // Plays the request of `dele` here, or fails its link with the reason.
  void openAdv(const std::shared_ptr<QFAdvDelegate>& dele);
  // The network closes its ad, the close is reported, and the request's link is forgotten.
  void closeAD(const std::shared_ptr<QFAdvDelegate>& dele);

  // ---- loading ----
  // Starts a load unless one is loaded or running; `delay`: 20 s from now.
  void perload(bool delay);
  // False: a preload object loads again (after 20 s with `delay`); an ordinary one counts as loaded.
  void setIsLoaded(bool value, bool delay);
  bool configSuccess() const { return _configSuccess; }
  // The first true: nothing loaded yet; a preload object starts loading.
  void setConfigSuccess(bool value);
  bool adBaseConfigSuccess() const { return _adBaseConfigSuccess; }
  // The first true runs initAdv().
  void setAdBaseConfigSuccess(bool value);

  // ---- events of the network ----
  void qf_startLoad();
  void qf_loadSuccess();
  void qf_loadFailed(const Tools::QFError& error);
  void qf_showSuccess();
  void qf_showFailed(const Tools::QFError& error);
  void qf_didClicked();
  void qf_didSkip();
  void qf_didClosed();

  // ---- statistics ----
  // One "advInfo" record about the request being played; nothing while idle.
  void reportAdvLog(QFAdvEnum::StatisType type, const std::string& failMsg) const;
  // The type's name, with inter "interstitial", embed "embedded" and intervideo "fullscreen".
  std::string statisAdvType() const;

  // The class name the object was registered under (owner tables file objects by it).
  const std::string& typeName() const { return typeName_; }
  const std::string& arg() const { return arg_; }
  void setArg(std::string value) { arg_ = std::move(value); }
  QFAdvEnum::LoadType loadType() const { return loadType_; }
  void setLoadType(QFAdvEnum::LoadType value) { loadType_ = value; }
  bool isPlaying() const { return isPlaying_; }
  void setIsPlaying(bool value) { isPlaying_ = value; }
  bool isLoaded() const { return isLoaded_; }
  bool isloading() const { return isloading_; }
  bool loadWillShow() const { return loadWillShow_; }
  const std::optional<Tools::QFError>& loadError() const { return loadError_; }

  // The link of the request being played; empty when none (or when that request has ended).
  std::weak_ptr<QFAdvDelegate> dele;

 protected:
  // Adds a refusal (code 0, described as "<class>_<arg>") to the link and fails it.
  void failRequest(const std::shared_ptr<QFAdvDelegate>& dele, const std::string& errMsg) const;

 private:
  friend class QFAdvRegistry;

  void report(const std::shared_ptr<QFAdvDelegate>& link, QFAdvEnum::StatisType type,
              const std::string& failMsg) const;
  // Records the refusal of the request being opened, then fails its link.
  void refuse(const std::shared_ptr<QFAdvDelegate>& link, const std::string& errMsg, const std::string& statisMsg);
  void play(const std::shared_ptr<QFAdvDelegate>& link);
  // Nothing is loaded: a preload object loads (after 20 s with `delay`), an ordinary one counts
  // as loaded.
  void notLoaded(bool delay);

  std::string arg_;
  QFAdvEnum::LoadType loadType_;
  std::string typeName_;
  bool _adBaseConfigSuccess = false;
  bool _configSuccess = false;
  bool isLoaded_ = false;
  bool isloading_ = false;
  bool loadWillShow_ = false;
  std::optional<Tools::QFError> loadError_;
  bool isPlaying_ = false;
};

}  // namespace QFSDK::Base::Ad
