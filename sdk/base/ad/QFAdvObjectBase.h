// Base of every ad object: one placement (`arg`) of one ad network, made by the ad manager's
// factory the first time a template names its class and kept by its owner (QFAdvBase) for the
// module's life. A request reaches it through the link that createAdvAD makes; the object keeps
// that link weakly (the chain owns it), so events after the request ended reach nobody.
//
// The load and play state machine and the statistics come with the ad objects; until a class
// fills in openAdv, an object refuses every request as not set up.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/codec/Json.h"
#include "sdk/base/ad/QFAdvEnum.h"

namespace QFSDK::Base::Ad {

class QFAdvAD;
class QFAdvDelegate;
class QFAdvItem;
class QFAdvRegistry;

class QFAdvObjectBase : public std::enable_shared_from_this<QFAdvObjectBase> {
 public:
  static constexpr const char* TAG = "Ad.QFAdvObjectBase";
  static constexpr const char* kNotConfigured = "该广告对象未初始化好";

  // The ad-object factory the ad manager hands to templates: (moduleName, arg, loadType) to the
  // object, or null when there is none.
  using Callback =
      std::function<std::shared_ptr<QFAdvObjectBase>(const std::string& moduleName, const std::string& arg,
                                                     QFAdvEnum::LoadType loadType)>;

  QFAdvObjectBase(std::string arg, QFAdvEnum::LoadType loadType);
  virtual ~QFAdvObjectBase() = default;

  virtual QFAdvEnum::AdvType advType() const = 0;

  // A new link for the request whose actions are this object's: show opens the request here,
  // close closes it, click clicks. The caller binds it under its own link and shows it.
  std::shared_ptr<QFAdvAD> createAdvAD(const std::shared_ptr<QFAdvItem>& advItem);

  // The class name the object was registered under (owner tables file objects by it).
  const std::string& typeName() const { return typeName_; }
  const std::string& arg() const { return arg_; }
  void setArg(std::string value) { arg_ = std::move(value); }
  QFAdvEnum::LoadType loadType() const { return loadType_; }
  void setLoadType(QFAdvEnum::LoadType value) { loadType_ = value; }
  bool isPlaying() const { return isPlaying_; }
  void setIsPlaying(bool value) { isPlaying_ = value; }

  // The link of the request being played; empty when none (or when that request has ended).
  std::weak_ptr<QFAdvDelegate> dele;

 protected:
  // Opens the request of `dele` on this object. The base refuses with kNotConfigured.
  virtual void openAdv(const std::shared_ptr<QFAdvDelegate>& dele);
  // Closes the request: the base forgets the link and marks it closed.
  virtual void closeAD(const std::shared_ptr<QFAdvDelegate>& dele);
  // The base logs "clickAdv" only.
  virtual void clickAdv();
  // Adds a refusal (code 0, described as "<class>_<arg>") to the link and fails it.
  void failRequest(const std::shared_ptr<QFAdvDelegate>& dele, const std::string& errMsg) const;

 private:
  friend class QFAdvRegistry;

  std::string arg_;
  QFAdvEnum::LoadType loadType_;
  std::string typeName_;
  bool isPlaying_ = false;
};

}  // namespace QFSDK::Base::Ad
