/*
 * Checks how the SDK's package configuration is read, replaced by a remote one and merged with a
 * change notice. The tests fill the fixture's `config` and call install() before reading, because
 * later edits to `config` are not what the getters see. Remote values come by two routes:
 * RequestConfig fetches an encoded file that depends on the build information and puts it in place
 * of the local data, while QFVex fetches plain JSON that is merged over it key by key. Tests that
 * load the configuration anew inside a loop reset the shared state first.
 */
#include <gtest/gtest.h>

#include "platform/assets/Resources.h"
#include "platform/codec/Bytes.h"
#include "platform/files/Files.h"
#include "sdk/base/QFChannelInfo.h"
#include "sdk/base/QFConfig.h"
#include "sdk/base/QFModuleRegistry.h"
#include "sdk/base/QFVex.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "tests/sdk/base/SdkConfigFixture.h"

using namespace QFSDK::Base;
using platform::Json;
using testing_support::runFramesUntil;

namespace {

class PackageConfig : public sdk_test::SdkConfigTest {
 protected:
  // Runs RequestConfig as start-up does and waits for its one `after`.
  int requestConfig() {
    int afters = 0;
    // The first callback stores the received configuration as the local data. The second must come
    // whether or not a request was sent or its reply could be decoded, since start-up continues
    // from it.
    QFConfig::RequestConfig([](Json v) { QFConfig::SetLocalJsonData(std::move(v)); }, [&] { ++afters; });
    runFramesUntil([&] { return afters > 0; }, 5);
    // Extra frames let a second `after` show itself. If the wait ran out instead, the count would
    // be 0, so the one check below covers both mistakes.
    runFrames(3);
    EXPECT_EQ(afters, 1);
    return afters;
  }
};

TEST_F(PackageConfig, GettersReadOnlyTheirOwnJsonKind) {
  // Numbers lose their fraction towards zero: 12.9 reads as 12 and -3.7 as -3, not -4.
  config["i_sdk_banner_refresh_intervals"] = 12.9;
  // Text holding digits is not converted, so getIntValue returns the caller's default of 30 here
  // and not 12.
  config["i_sdk_custom_refresh_intervals"] = "12";
  config["i_neg"] = -3.7;
  // getStringValue trims the spaces at both ends, so this reads as "text".
  config["s_padded"] = "  text  ";
  config["s_number"] = 5;
  config["b_true"] = true;
  config["o_obj"] = Json{{"a", 1}};
  install();
  struct Case {
    const char* key;
    std::optional<std::string> text;
    int whole;  // default 30
    bool flag;  // default false
  } cases[] = {
      {"i_sdk_banner_refresh_intervals", std::nullopt, 12, false},
      {"i_sdk_custom_refresh_intervals", "12", 30, false},
      {"i_neg", std::nullopt, -3, false},
      {"s_padded", "text", 30, false},
      {"s_number", std::nullopt, 5, false},
      {"b_true", std::nullopt, 30, true},
      {"s_common_close_vex", std::nullopt, 30, false},
      {"o_obj", std::nullopt, 30, false},
      {"missing", std::nullopt, 30, false},
  };
  // Each key goes through all three getters. Where the JSON kind does not match, the text is
  // absent and the number and flag are the defaults passed in.
  for (auto& c : cases) {
    EXPECT_EQ(QFConfig::getStringValue(c.key), c.text) << c.key;
    EXPECT_EQ(QFConfig::getIntValue(c.key, 30), c.whole) << c.key;
    EXPECT_EQ(QFConfig::getBoolValue(c.key, false), c.flag) << c.key;
  }
  EXPECT_EQ(QFConfig::GetJsonData("o_obj"), (Json{{"a", 1}}));
  EXPECT_TRUE(QFConfig::GetJsonData("missing").is_null());
  EXPECT_TRUE(logs.contains("QFSDK/Base/QFConfig: QFConfig Init"));
}

TEST_F(PackageConfig, AMissingOrBrokenLocalConfigurationReadsAsTheShippedDesktopOne) {
  struct Case {
    const char* what;
    std::optional<std::string> text;  // none: no resource at all
    const char* logged;
  } cases[] = {
      {"missing", std::nullopt, "Readjson 找不到cConfig文件，请先编译资源."},
      {"not JSON", "{\"s_common_close_vex\": fal", "Readjson cConfig: "},
      {"not an object", "[1, 2]", "cConfig is missing or not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // QFConfig is one shared instance, so without the reset the later cases would still read what
    // the first one loaded. Debug logging is switched on again afterwards.
    platform::resetAllForTests();
    QFSDK::Tools::QFLog::setDebug(true);
    logs.clear();
    std::filesystem::path res = dataDir / c.what;
    std::filesystem::create_directories(res);
    // The "missing" case gets its folder but no file, which tells an absent resource from an
    // unreadable one.
    if (c.text) platform::files::writeFileAtomic(res / "cConfig.json", *c.text);
    platform::Resources::setRoot(res.string());
    // The remote configuration stays closed and statistics stay off, as on the shipped desktop.
    EXPECT_TRUE(QFConfig::getBoolValue("s_common_close_vex", false));
    // The default passed in is the opposite of the expected value, so a pass shows that the value
    // was read from the shipped configuration and not defaulted.
    EXPECT_EQ(QFConfig::getIntValue("i_sdk_bulkstat_mode", 1), 0);
    EXPECT_EQ(QFConfig::getStringValue("s_sdk_module_list"), "QFModuleCDK,QFModuleDemo");
    EXPECT_EQ(QFConfig::Instance().localJsonData(), QFConfig::shippedConfig());
    EXPECT_TRUE(logs.contains(platform::LogLevel::Error, c.logged));
    EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "the shipped desktop configuration is used"));
  }
}

TEST_F(PackageConfig, TextOneDoesNotCloseTheRemoteConfigurationButTrueDoes) {
  // The switch counts only as a JSON true. The text "1" leaves the remote configuration open, so
  // one request is sent; with true there is none.
  for (Json closeValue : {Json("1"), Json(true)}) {
    platform::resetAllForTests();
    QFSDK::Tools::QFLog::setDebug(true);
    config["s_common_close_vex"] = closeValue;
    install();
    // Requests are counted as a difference, so those of the previous round do not matter.
    int before = vexRequests();
    bool settled = false;
    QFVex::startWork();
    QFVex::getTrimVexString([&](const std::string&) { settled = true; });
    runFramesUntil([&] { return settled; });
    // A request sent late, after the callback, would still be caught in these frames.
    runFrames(3);
    EXPECT_EQ(vexRequests() - before, closeValue.is_boolean() ? 0 : 1) << closeValue;
  }
}

TEST_F(PackageConfig, MergedCapabilityIsChannelAndSdk) {
  config["i_sdk_pay_mode"] = 1;
  config["i_sdk_share_mode"] = 0;
  config["i_sdk_installShortcut_mode"] = 1;
  install();
  // This is the shared channel record itself, so writing to its fields changes what the merged
  // record is built from. The SDK record, tested at the end, is handed out as a copy.
  auto channel = QFChannelInfo::getTypeInfo(QFChannelInfo::Type::channel);
  struct Case {
    bool channelPay, channelShare, channelShortcut;
    bool pay, share, shortcut;
  } cases[] = {
      {false, true, false, false, false, false},
      {true, true, true, true, false, true},
  };
  // A merged switch needs both sides. In the first row pay is on in the package but off in the
  // channel, and sharing is the reverse, so both end up off. In the second the channel allows
  // everything and only sharing, 0 in the package, stays off.
  for (auto& c : cases) {
    channel->isPayEnabled = c.channelPay;
    channel->isShareEnabled = c.channelShare;
    channel->isSupportInstallShortcut = c.channelShortcut;
    channel->isLoginEnabled = true;
    channel->appName = "demo app";
    auto merged = QFChannelInfo::getTypeInfo(QFChannelInfo::Type::merge);
    EXPECT_EQ(merged->type, QFChannelInfo::Type::merge);
    EXPECT_EQ(merged->isPayEnabled, c.pay);
    EXPECT_EQ(merged->isShareEnabled, c.share);
    EXPECT_EQ(merged->isSupportInstallShortcut, c.shortcut);
    EXPECT_TRUE(merged->isLoginEnabled);
    EXPECT_EQ(merged->appName, "demo app") << "texts come from the channel record";
  }
  auto sdk = QFChannelInfo::getTypeInfo(QFChannelInfo::Type::sdk);
  EXPECT_TRUE(sdk->isPayEnabled);
  sdk->isPayEnabled = false;  // a copy: the shared record keeps its value
  EXPECT_TRUE(QFChannelInfo::getTypeInfo(QFChannelInfo::Type::sdk)->isPayEnabled);
}

// Without build information there is no digest to form the address from. The request is skipped
// with a warning, the local values stay, and `after` still comes.
TEST_F(PackageConfig, WithoutBuildInformationNoRequestIsSent) {
  config["s_marker"] = "local";
  install();
  requestConfig();
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_EQ(QFConfig::getStringValue("s_marker"), "local");
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "QFSDK/Base/QFConfig: 找不到qf_build_info文件."));
}

TEST_F(PackageConfig, EncodedRemoteConfigurationUnderTheDigestPathIsUsed) {
  // Module names in a remote list are kept only if registered here. "QFModuleEvil" is not, so it
  // is removed and the other two keep their remote order.
  QFModuleRegistry::add("QFModuleCDK");
  QFModuleRegistry::add("QFModuleDemo");
  const std::string buildInfo = R"({"build":"2024-05-01 10:00","commit":"abc123"})";
  config["s_marker"] = "local";
  install(buildInfo);
  Json remote = {{"s_marker", "remote"},
                 {"s_sdk_module_list", "QFModuleDemo,QFModuleEvil,QFModuleCDK"},
                 {"s_sdk_bulkstat_url", "file:///etc/passwd"},
                 {"s_sdk_cdk_url", server.url("/cdk2")},
                 {"i_sdk_pay_mode", 1}};
  {
    // Digest and body are set under one lock, so code that takes `m` cannot see the new digest
    // with the old body.
    std::lock_guard lock(m);
    // The digest is taken over the raw build information text. The same text is needed to encode
    // the body, so both must use exactly what was installed.
    remoteDigest = platform::codec::md5Hex(buildInfo);
    remoteBody = testing_support::encodeRemotePackageConfig(remote.dump(), buildInfo);
  }
  requestConfig();
  EXPECT_EQ(server.requestCount("/h5_games_res/sdkres/" + remoteDigest + "/cConfig.json"), 1);
  EXPECT_TRUE(logs.contains("QFSDK/Base/QFConfig: request remote config success"));
  EXPECT_EQ(QFConfig::getStringValue("s_marker"), "remote");
  EXPECT_EQ(QFConfig::getIntValue("i_sdk_pay_mode", 0), 1);
  // Outside input: unknown modules and non-http(s) addresses are dropped with a warning.
  EXPECT_EQ(QFConfig::getStringValue("s_sdk_module_list"), "QFModuleDemo,QFModuleCDK");
  // A dropped address reads as absent, while the http address beside it is kept.
  EXPECT_EQ(QFConfig::getStringValue("s_sdk_bulkstat_url"), std::nullopt);
  EXPECT_EQ(QFConfig::getStringValue("s_sdk_cdk_url"), server.url("/cdk2"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "QFModuleEvil"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "s_sdk_bulkstat_url"));
}

TEST_F(PackageConfig, UndecodableRemoteRepliesFallBackToTheLocalConfiguration) {
  const std::string buildInfo = "build-7";
  const std::string digest = platform::codec::md5Hex(buildInfo);
  // The first four cases answer under the right digest with a body that fails at a different
  // stage, from decoding to the check for an object. The last serves another digest, so the
  // requested path is not found.
  struct Case {
    const char* what;
    std::string digestServed;
    std::string body;
  } cases[] = {
      {"garbage", digest, "this is not what the service sends"},
      {"too short", digest, "abc"},
      {"not JSON inside", digest, testing_support::encodeRemotePackageConfig("not json {", buildInfo)},
      {"JSON but no object", digest, testing_support::encodeRemotePackageConfig("[1,2,3]", buildInfo)},
      {"missing (404)", "0000", ""},
  };
  for (auto& c : cases) {
    platform::resetAllForTests();
    QFSDK::Tools::QFLog::setDebug(true);
    logs.clear();
    config["s_marker"] = "local";
    install(buildInfo);
    {
      std::lock_guard lock(m);
      remoteDigest = c.digestServed;
      remoteBody = c.body;
    }
    requestConfig();
    EXPECT_EQ(QFConfig::getStringValue("s_marker"), "local") << c.what;
    // The decoding error is expected only where a reply body arrived; a 404 leaves nothing to
    // decode.
    if (c.digestServed == digest) {
      EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "QFSDK/Base/QFConfig: 远端Config解析失败")) << c.what;
    }
  }
}

TEST_F(PackageConfig, ChangeNoticeRemergesSoRemoteValuesWin) {
  config["s_both"] = "local";
  config["s_local_only"] = "kept";
  install();
  EXPECT_EQ(QFConfig::getStringValue("s_both"), "local");
  // The pay switch comes as the text "1" and still turns pay on in the SDK record, as checked at
  // the end.
  setVexReply(200, R"({"code":1,"s_both":"remote","i_sdk_pay_mode":"1"})");
  bool settled = false;
  QFVex::startWork();
  QFVex::getTrimVexString([&](const std::string&) { settled = true; });
  runFramesUntil([&] { return settled; });
  EXPECT_EQ(QFConfig::getStringValue("s_both"), "remote");
  // The merge works key by key: a key absent from the notice keeps its local value instead of
  // vanishing with the rest.
  EXPECT_EQ(QFConfig::getStringValue("s_local_only"), "kept");
  EXPECT_TRUE(QFChannelInfo::getTypeInfo(QFChannelInfo::Type::sdk)->isPayEnabled)
      << "the SDK record follows the change notice";
}

}  // namespace
