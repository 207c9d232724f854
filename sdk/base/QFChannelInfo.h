// The channel's capabilities: the record the channel module writes (kind channel), the one the
// package configuration gives (kind sdk, refreshed at every "/sdk/vex_did_change") and their
// merge, in which a capability is on only when both records say so.
#pragma once

#include <memory>
#include <string>

#include "sdk/event/QFEvent.h"

namespace QFSDK::Base {

class QFChannelInfo : public std::enable_shared_from_this<QFChannelInfo> {
 public:
  static constexpr const char* TAG = "Base/QFChannelInfo";
  enum class Type { channel = 0, sdk = 1, merge = 2 };
  static const char* typeName(Type t);

  // channel: the shared channel record itself (modules write into it); sdk: a copy of the shared
  // SDK record; merge: the merged copy.
  static std::shared_ptr<QFChannelInfo> getTypeInfo(Type type);

  explicit QFChannelInfo(Type kind);

  // Kind sdk: login on, the eight switches from their "i_" package keys (1 is on).
  void updateSDKInfo();
  // A copy of the channel record, kind merge, each capability = channel AND sdk.
  static std::shared_ptr<QFChannelInfo> mergeSDKInfo();
  std::shared_ptr<QFChannelInfo> DeepCopy() const;
  void addListener();

  Type type;
  std::string channelUserId;
  std::string appName;
  std::string channelName;
  std::string gameLanguage = "zh-cn";
  std::string equipmentModel;
  std::string platformVersionMessage;
  std::string osVersionMessage;
  int cardType = 0;
  bool isLoginEnabled = false;
  bool isShareEnabled = false;
  bool isSupportRecordShare = false;
  bool isPayEnabled = false;
  bool isSupportVibrate = false;
  bool isSupportOpenUrl = false;
  bool isSupportFollowOfficialAccount = false;
  bool isSupportFavoriteGuide = false;
  bool isSupportInstallShortcut = false;
  bool isSupportBulkstatEncrypt = true;

 private:
  QFChannelInfo(const QFChannelInfo&) = default;
  Event::QFEventCallBackPtr listener_;
};

}  // namespace QFSDK::Base
