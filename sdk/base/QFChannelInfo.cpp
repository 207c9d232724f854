/*
 * Keeps two process-wide capability records, one for modules to write and one computed from the
 * configuration, and combines them on demand. The first access creates both, subscribes the sdk
 * record to the configuration change notice and fills it. Callers get the channel record itself
 * but copies of the others, so a merged record is a snapshot: later writes or notices show only in
 * the next one requested.
 */
#include "sdk/base/QFChannelInfo.h"

#include "platform/core/Frame.h"
#include "sdk/base/QFConfig.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Base {

using Tools::QFLog;

namespace {
struct Shared {
  std::shared_ptr<QFChannelInfo> channel;
  std::shared_ptr<QFChannelInfo> sdk;
};
Shared& shared() {
  static Shared s;
  static int hook = platform::registerResetHook("QFChannelInfo", [] { s = Shared{}; });
  (void)hook;
  // Testing one pointer is enough because both are set and reset together.
  if (!s.channel) {
    s.channel = std::make_shared<QFChannelInfo>(QFChannelInfo::Type::channel);
    s.sdk = std::make_shared<QFChannelInfo>(QFChannelInfo::Type::sdk);
    // Must follow make_shared: addListener takes a weak pointer to the record, which is empty
    // until a shared_ptr owns it.
    s.sdk->addListener();
    // The listener reacts only to later notices, so the first fill is made by hand.
    s.sdk->updateSDKInfo();
  }
  return s;
}
}  // namespace

const char* QFChannelInfo::typeName(Type t) {
  switch (t) {
    case Type::channel: return "channel";
    case Type::sdk: return "sdk";
    case Type::merge: return "merge";
  }
  return "channel";
}

QFChannelInfo::QFChannelInfo(Type kind)
    : type(kind), equipmentModel(Tools::QFTools::CurrentDeviceModel()), osVersionMessage(Tools::QFTools::OperatingSystem()) {
  QFLog::logInfo(TAG, std::string("Init type:") + typeName(kind));
}

void QFChannelInfo::addListener() {
  if (listener_) return;
  // The record owns the listener. A shared pointer captured here would close a cycle and keep the
  // record alive after a reset.
  std::weak_ptr<QFChannelInfo> self = weak_from_this();
  listener_ = Event::makeCallBack([self](Event::QFEvent&) {
    if (auto s = self.lock()) s->updateSDKInfo();
  });
  // Priority 1 runs after QFConfig's INT_MAX listener, so the switches are read from the fresh
  // merge.
  Event::QFSDKEventDispatcher::getInstance().addEventListener("/sdk/vex_did_change", 1, listener_);
}

void QFChannelInfo::updateSDKInfo() {
  if (type != Type::sdk) return;
  // A missing key counts as 0 and is off; so is any number other than 1, such as 2.
  auto on = [](const char* key) { return QFConfig::getIntValue(key, 0) == 1; };
  isLoginEnabled = true;
  isShareEnabled = on("i_sdk_share_mode");
  isSupportRecordShare = on("i_sdk_support_record_share");
  isPayEnabled = on("i_sdk_pay_mode");
  isSupportVibrate = on("i_sdk_phone_vibrate");
  isSupportOpenUrl = on("i_sdk_support_open_url");
  isSupportFollowOfficialAccount = on("i_sdk_support_offical_account");
  isSupportFavoriteGuide = on("i_sdk_support_favorite_guide");
  isSupportInstallShortcut = on("i_sdk_installShortcut_mode");
}

std::shared_ptr<QFChannelInfo> QFChannelInfo::DeepCopy() const {
  // The copy constructor is private, which rules out make_shared here.
  auto copy = std::shared_ptr<QFChannelInfo>(new QFChannelInfo(*this));
  copy->listener_.reset();  // the shared record's listener stays with it
  return copy;
}

std::shared_ptr<QFChannelInfo> QFChannelInfo::mergeSDKInfo() {
  auto& s = shared();
  // Fields not combined below, such as the names, the language and isSupportBulkstatEncrypt, come
  // from the channel record alone.
  auto m = s.channel->DeepCopy();
  m->type = Type::merge;
  const QFChannelInfo& k = *s.sdk;
  m->isLoginEnabled = m->isLoginEnabled && k.isLoginEnabled;
  m->isShareEnabled = m->isShareEnabled && k.isShareEnabled;
  m->isSupportRecordShare = m->isSupportRecordShare && k.isSupportRecordShare;
  m->isPayEnabled = m->isPayEnabled && k.isPayEnabled;
  m->isSupportVibrate = m->isSupportVibrate && k.isSupportVibrate;
  m->isSupportOpenUrl = m->isSupportOpenUrl && k.isSupportOpenUrl;
  m->isSupportFollowOfficialAccount = m->isSupportFollowOfficialAccount && k.isSupportFollowOfficialAccount;
  m->isSupportFavoriteGuide = m->isSupportFavoriteGuide && k.isSupportFavoriteGuide;
  m->isSupportInstallShortcut = m->isSupportInstallShortcut && k.isSupportInstallShortcut;
  return m;
}

std::shared_ptr<QFChannelInfo> QFChannelInfo::getTypeInfo(Type t) {
  switch (t) {
    case Type::channel: return shared().channel;
    case Type::sdk: return shared().sdk->DeepCopy();
    case Type::merge: return mergeSDKInfo();
  }
  return shared().channel;
}

}  // namespace QFSDK::Base
