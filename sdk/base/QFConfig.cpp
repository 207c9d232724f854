/*
 * Holds the package settings as a local JSON object and a merged one, and chooses where the local
 * one comes from. Getters read the merge, which is rebuilt from the local data and the QFVex
 * values at start, at each change notice and whenever local data is stored. RequestConfig tries
 * its sources in order and hands a host or downloaded configuration to the caller's action, which
 * decides what to do with it; some fallback paths store the local file directly instead.
 */
#include "sdk/base/QFConfig.h"

#include <climits>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/net/CurlWorker.h"
#include "sdk/base/QFEndpoints.h"
#include "sdk/base/QFModuleRegistry.h"
#include "sdk/base/QFVex.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/tools/QFHttp.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTools.h"
#include "sdk/wasm/QFBridge.h"

namespace QFSDK::Base {

using platform::Json;
using Tools::QFLog;
using Tools::QFTools;

namespace {
// Returns a reference to spare a copy of the whole configuration on each read, hence the static
// empty object. The reference is meant for immediate use, as the next merge replaces the data
// behind it.
const Json& data() {
  static const Json empty = Json::object();
  auto& c = QFConfig::Instance();
  if (!c.mergeJsonData().is_null()) return c.mergeJsonData();
  if (!c.localJsonData().is_null()) return c.localJsonData();
  return empty;
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test must come first: the subtraction is unsigned and would wrap for a key shorter
  // than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// sdk/config/cConfig.json as the build found it.
constexpr const char* kShippedConfig =
#include "QFShippedConfig.inc"
    ;
}  // namespace

void QFConfig::Init() {
  QFLog::logInfo(TAG, "QFConfig Init");
  vexListener_ = Event::makeCallBack([](Event::QFEvent&) { QFConfig::Instance().trimMergeJsonData(); });
  // Runs before every other listener of the change notice, so they read the new merge.
  Event::QFSDKEventDispatcher::getInstance().addEventListener("/sdk/vex_did_change", INT_MAX, vexListener_);
  // Has to precede the merge, which starts from a copy of this data.
  localJsonData_ = readLocal();
  trimMergeJsonData();
}

Json QFConfig::shippedConfig() { return platform::codec::parseJson(kShippedConfig); }

Json QFConfig::readLocal() {
  // Readjson logs a missing or unparsable resource.
  Json local = QFTools::Readjson(CONFIG_FILE_NAME);
  if (local.is_object()) return local;
  // An empty object would turn the remote configuration on and every SDK service to its default.
  QFLog::logError(TAG, std::string(CONFIG_FILE_NAME) + " is missing or not an object: the shipped desktop configuration is used");
  return shippedConfig();
}

// Overlays the remote values on the local ones key by key: local {"i_a":1,"i_b":2} with remote
// {"i_b":5} gives {"i_a":1,"i_b":5}. A nested object is replaced whole, not merged inside. If the
// remote data is no object, the result is the local data alone, and it is an object in either
// case.
void QFConfig::trimMergeJsonData() {
  QFLog::logInfo(TAG, "trimMergeJsonData");
  Json copy = localJsonData_.is_object() ? localJsonData_ : Json::object();
  const Json& remote = QFVex::Instance().mergeJsonData();
  if (remote.is_object())
    for (auto it = remote.begin(); it != remote.end(); ++it) copy[it.key()] = it.value();
  mergeJsonData_ = std::move(copy);
}

std::optional<std::string> QFConfig::getStringValue(const std::string& key) {
  return QFTools::getStringValue(data(), key);
}

int QFConfig::getIntValue(const std::string& key, int def) { return QFTools::getIntValue(data(), key, def); }

bool QFConfig::getBoolValue(const std::string& key, bool def) { return QFTools::getBoolValue(data(), key, def); }

Json QFConfig::GetJsonData(const std::string& key) { return QFTools::GetJsonData(data(), key); }

std::string QFConfig::localJsonString() {
  const Json& d = Instance().localJsonData_;
  return d.is_null() ? "{}" : platform::codec::dumpJson(d);
}

std::string QFConfig::mergeJsonString() {
  const Json& d = Instance().mergeJsonData_;
  return d.is_null() ? "{}" : platform::codec::dumpJson(d);
}

void QFConfig::SetLocalJsonData(Json value) {
  auto& c = Instance();
  c.localJsonData_ = std::move(value);
  c.trimMergeJsonData();
}

std::optional<std::string> QFConfig::ReadBuildInfo() { return QFTools::ReadBuiltinText(BUILD_INFO_NAME); }

Json QFConfig::sanitizeDownloaded(Json config) {
  if (!config.is_object()) return config;
  // The header has no increment because erase already returns the next element; stepping again
  // would skip one.
  for (auto it = config.begin(); it != config.end();) {
    const std::string& key = it.key();
    const Json& v = it.value();
    std::string reason;
    if (key == "s_sdk_module_list") {
      if (!v.is_string()) {
        reason = "not a text";
      } else {
        std::string kept;
        std::stringstream in(v.get<std::string>());
        std::string name;
        // Names are matched exactly as split, without trimming spaces. With x unregistered,
        // "a,x,b" becomes "a,b".
        while (std::getline(in, name, ',')) {
          if (!QFModuleRegistry::contains(name)) {
            QFLog::logWarning(TAG, "downloaded configuration names an unknown module, ignored: " + name);
            continue;
          }
          if (!kept.empty()) kept += ",";
          kept += name;
        }
        // If no name survives, the key stays with an empty text rather than being removed.
        it.value() = kept;
      }
    } else if (endsWith(key, "_url") || endsWith(key, "_addr")) {
      // The type test guards the get, which throws on a value that is not a string.
      if (!v.is_string() || !platform::net::isAbsoluteUrl(v.get<std::string>())) reason = "not an http(s) address";
    }
    if (!reason.empty()) {
      // Logged before the erase because key refers into the element about to be removed.
      QFLog::logWarning(TAG, "downloaded configuration value ignored: " + key + " (" + reason + ")");
      it = config.erase(it);
    } else {
      ++it;
    }
  }
  return config;
}

void QFConfig::RequestConfig(std::function<void(Json)> action, std::function<void()> after) {
  auto finish = [after] {
    if (after) after();
  };
  std::string buildInfo;
  if (auto text = ReadBuildInfo()) {
    buildInfo = *text;
  } else {
    QFLog::logWarning(TAG, std::string("找不到") + BUILD_INFO_NAME + "文件.");
  }
  // An empty file counts as a missing one. The local configuration is stored here directly, and
  // action is not called.
  if (buildInfo.empty()) {
    SetLocalJsonData(readLocal());
    finish();
    return;
  }
  // In the editor the data loaded by Init stays in place and only after runs.
  if (platform::Application::isEditor()) {
    finish();
    return;
  }
  std::string hostText;
  if (auto bridge = Wasm::QFBridge::Instance()) hostText = bridge->GetOutConfig();
  QFLog::logInfo(TAG, "jsConfig:" + hostText);
  // Without a bridge, or with an empty answer from it, control falls through to the remote
  // request.
  if (!hostText.empty()) {
    if (auto parsed = platform::codec::tryParseJson(hostText)) {
      if (action) action(*parsed);
    } else {
      QFLog::logError(TAG, "jsConfig解析失败");
      if (action) action(readLocal());
    }
    finish();
    return;
  }

  // The digest serves twice: as the folder in the address and, by its length, as the prefix to
  // strip from the reply.
  std::string digest = QFTools::MD5(buildInfo);
  std::string address = QFEndpoints::resourceUrl() + "/h5_games_res/sdkres/" + digest + "/cConfig.json";
  QFLog::logInfo(TAG, "RequestConfig:" + address);
  if (!platform::net::isAbsoluteUrl(address)) {
    QFLog::logError(TAG, " Uri.TryCreate error:" + address);
    // Still answered on a later frame, as a failed request.
  }
  // Everything is captured by value, since the reply arrives after this function has returned.
  Tools::QFHttp::GetRequest(address, [digest, buildInfo, action, after](bool ok, const std::string& text) {
    finishRemote(ok, text, digest, buildInfo, action, after);
  });
}

void QFConfig::finishRemote(bool ok, const std::string& text, const std::string& digest, const std::string& buildInfo,
                            const std::function<void(Json)>& action, const std::function<void()>& after) {
  if (!ok) {
    QFLog::logError(TAG, text);
    // A failed request stores the local configuration itself and leaves action uncalled, whereas a
    // reply that cannot be decoded passes it to action.
    SetLocalJsonData(readLocal());
  } else {
    QFLog::logInfo(TAG, "request remote config success");
    // The reply is the digest, then the Base64 text rotated by the build information's length.
    std::optional<Json> decoded;
    if (text.size() >= digest.size()) {
      std::string rest = text.substr(digest.size());
      size_t n = buildInfo.size();
      // A rotation longer than the text would wrap the subtraction below, so such a reply counts
      // as undecodable.
      if (n <= rest.size()) {
        // Moves the last n characters back to the front: with n = 3, "defgabc" becomes "abcdefg".
        std::string unrotated = rest.substr(rest.size() - n) + rest.substr(0, rest.size() - n);
        if (auto plain = QFTools::Base64Decode(unrotated)) decoded = platform::codec::tryParseJson(*plain);
      }
    }
    // Only an object is a package configuration.
    if (decoded && !decoded->is_object()) decoded.reset();
    if (!decoded) {
      QFLog::logError(TAG, "远端Config解析失败");
      if (action) action(readLocal());
    } else if (action) {
      action(sanitizeDownloaded(std::move(*decoded)));
    }
  }
  // Runs last on both branches, so it sees whatever action has stored.
  if (after) after();
}

}  // namespace QFSDK::Base
