#include "sdk/base/ad/QFAdvObjectBase.h"

#include "platform/codec/Format.h"
#include "sdk/base/ad/QFAdvAD.h"
#include "sdk/base/ad/QFAdvDelegate.h"
#include "sdk/tools/QFLog.h"

namespace QFSDK::Base::Ad {

using Tools::QFLog;

QFAdvObjectBase::QFAdvObjectBase(std::string arg, QFAdvEnum::LoadType loadType)
    : arg_(std::move(arg)), loadType_(loadType) {}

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

void QFAdvObjectBase::openAdv(const std::shared_ptr<QFAdvDelegate>& link) { failRequest(link, kNotConfigured); }

void QFAdvObjectBase::closeAD(const std::shared_ptr<QFAdvDelegate>& link) {
  isPlaying_ = false;
  if (dele.lock() == link) dele.reset();
  if (link) link->setIsClosed(true);
}

void QFAdvObjectBase::clickAdv() { QFLog::logInfo(TAG, "clickAdv"); }

void QFAdvObjectBase::failRequest(const std::shared_ptr<QFAdvDelegate>& link, const std::string& errMsg) const {
  if (!link) return;
  link->refuse(Tools::QFError(0, errMsg, platform::codec::formatText("{0}_{1}", typeName_, arg_)));
}

}  // namespace QFSDK::Base::Ad
