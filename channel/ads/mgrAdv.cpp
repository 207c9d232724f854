/*
 * Decides whether an ad point may show an ad, sends requests and closes to the SDK, and turns the
 * SDK's answers into game messages. A request carries the point's name in its userData text, and
 * the answer brings that text back, which is how the handlers find the point again. Availability
 * rests on shared tables: advCnf holds cool-downs by ad type, advPointCnf cool-downs and caps by
 * point, advData the views so far. awake must run first, as it registers the handlers and creates
 * the type entries; hotfixVex then fills the tables from the remote configuration.
 */
#include "channel/ads/mgrAdv.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <set>
#include <stdexcept>

#include "channel/bridge/SdkBridge.h"
#include "channel/facade/mgrSdk.h"
#include "channel/records/SdkCommands.h"
#include "channel/screens/PanelLocalBanner.h"
#include "channel/screens/PanelLocalInterstitial.h"
#include "channel/statistics/GameStatistics.h"
#include "channel/web/QFWebRequest.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "framework/ui/mgrAlert.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/UIPackage.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrAdv", [] { mgrAdv::resetForTests(); });

constexpr const char* kLogNoRow = "广告db无效";
constexpr const char* kLogTypeOff = "广告无次数或广告类型CD中";
constexpr const char* kLogNoViewsLeft = "广告点无次数";
constexpr const char* kLogNoBannerInst = "免banner插屏";
constexpr const char* kLogBannerOff = "banner广告没有开启";
constexpr const char* kLogInstOff = "插屏广告没有开启";
constexpr const char* kLogRollLost = "广告概率无效";
constexpr const char* kLogPointCd = "广告点CD中";
constexpr const char* kLogRequest = "调用广告";
constexpr const char* kLogDispatched = "触发广告";
constexpr const char* kLogFreeTicket = "no ads suc!";
constexpr const char* kFreeTicketMsg = "no ads";
constexpr const char* kTipTicketsLeft = "Remaining {0} Video Awards.";
constexpr const char* kLogUnknownCode = "广告未知code:";
constexpr const char* kLogShown = "广告弹出成功:";
constexpr const char* kTipVideoFailed = "广告播放失败.";
constexpr const char* kLogClickResult = "mgrAdv:clickAdvResult code:";
constexpr const char* kLogNativeClickResult = "这个消息好像没有作用";
constexpr const char* kLogClose = "mgrAdv.closeAdv ";
constexpr const char* kLogVexKey = "error vexKey:";
constexpr const char* kLogNativeResult = "mgrAdv:openNativeAdvResult code:";
constexpr const char* kLogNativeFailed = "打开原生广告失败:";
constexpr const char* kLogNativeNoPoint = "mgrAdv.openNativeAdvResult userData数据异常";

constexpr const char* kShortWebp = ".short.webp";
constexpr int kUncapped = 10000;
constexpr float kFreeTicketDelay = 0.1f;
// The SDK's placeholder picture for "no picture".
constexpr int kPlaceholderSize = 8;

// Entry `index` of the list named `key` in `lists`, else 0.
float listValue(const std::map<std::string, std::vector<int>>& lists, const std::string& key, int index) {
  auto it = lists.find(key);
  // A missing list and an index outside it both give 0. As a cool-down that means none; as a cap,
  // getMaxCount reads it as uncapped.
  if (it == lists.end() || index < 0 || index >= static_cast<int>(it->second.size())) return 0;
  return static_cast<float>(it->second[static_cast<size_t>(index)]);
}

std::string pointText(const std::string& advName) { return AdvUserData{advName, std::nullopt, false}.toText(); }

// The point an SDK answer is about; an answer naming none is a fault of the sender.
std::shared_ptr<db_d::adv_db> requireRow(const std::optional<AdvUserData>& userData, const char* handler) {
  auto row = userData && userData->advName ? mgrAdv::getAdvDb(*userData->advName) : nullptr;
  if (!row) throw std::runtime_error(std::string(handler) + ": userData names no ad point");
  return row;
}

// The tail must be given in lower case, since only the characters of s are lowered: "A.SHORT.WEBP"
// matches ".short.webp", but a tail with capitals would match nothing.
bool endsWithNoCase(const std::string& s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  return std::equal(tail.begin(), tail.end(), s.end() - static_cast<std::ptrdiff_t>(tail.size()),
                    [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}
}  // namespace

void mgrAdv::awake() {
  (void)kResetHook;
  SdkBridge::registerCmd<SdkStruct::R_openAdvResult>(SdkCmd::kOpenAdvResult, &mgrAdv::onAdvShowResult_V6);
  SdkBridge::registerCmd<SdkStruct::R_openNativeAdvResult>(SdkCmd::kOpenNativeAdvResult,
                                                            &mgrAdv::openNativeAdvResult);
  SdkBridge::registerCmd<SdkStruct::R_clickNativeAdvResult>(SdkCmd::kClickNativeAdvResult,
                                                             &mgrAdv::clickNativeAdvResult_V6);
  SdkBridge::registerCmd<SdkStruct::R_clickAdvResult>(SdkCmd::kClickAdvResult, &mgrAdv::clickAdvResult_V6);
  // Every overwrite of the remote configuration rebuilds the tables from here on.
  mgrSdk::rebuildAdTables = &mgrAdv::hotfixVex;
  // checkTypeActive refuses a type that has no entry here, so a type missing from this list could
  // not pass the checks.
  for (const char* type : {AdvType::video, AdvType::interstitial, AdvType::banner, AdvType::url, AdvType::embedded})
    advCnf[type] = ADV_INFO{};

  // The stored counts replace advData only when they can be read; otherwise the map stays as it
  // was.
  if (std::map<std::string, int> counts; FileRecord::readEntries(kAdvDataKey, counts, "mgrAdv"))
    advData = std::move(counts);
  // Empty, "0" and any case of "false" are off.
  _isNoBannerAndInst = Tools::safeParseBool(FileRecord::getData(kNoBannerKey).value_or(""));
  if (FreeAdvInfo stored; FileRecord::readEntries(kFreeAdvKey, stored, "mgrAdv")) free_adv_data = stored;

  // The tickets are refilled here only, at the first creation on a new calendar day.
  int64_t now = Tools::nowSecond();
  // With maxCount 5 and 2 tickets left from yesterday, the count becomes 5, not 7: unused tickets
  // do not add up. The save keeps a second start on the same day from refilling again.
  if (!Tools::isOneDay(free_adv_data.lastTime, now)) {
    free_adv_data.lastTime = now;
    free_adv_data.count = free_adv_data.maxCount;
    saveRecord();
  }
}

// ---- availability ----------------------------------------------------------------------------

bool mgrAdv::hasAdv(const std::string& advName) { return getAdvDb(advName) != nullptr; }

std::shared_ptr<db_d::adv_db> mgrAdv::getAdvDb(const std::string& advName) {
  if (advName.empty()) return nullptr;
  return db::get_adv_db(advName);
}

// The end of a cool-down is inclusive: with nextTime 130 the type is refused at 129.9 and passes
// at 130.
bool mgrAdv::checkTypeActive(const std::string& type) {
  auto it = advCnf.find(type);
  return it != advCnf.end() && it->second.enable && it->second.nextTime <= platform::Time::time();
}

int mgrAdv::getMaxCount(const std::string& adName) {
  auto row = getAdvDb(adName);
  if (!row) return 0;
  // Two cases count as uncapped: a point without a count key, and below, a table entry of 0. A
  // point that has a key but no table entry yet gets 0, so checkCount refuses it until hotfixVex
  // has run.
  if (row->vexCountKey.empty()) return kUncapped;
  auto it = advPointCnf.find(adName);
  if (it == advPointCnf.end()) return 0;  // before the first hot-fix
  return it->second.maxCount != 0 ? it->second.maxCount : kUncapped;
}

bool mgrAdv::checkCount(const std::string& adName) {
  auto it = advData.find(adName);
  int views = it == advData.end() ? 0 : it->second;
  // With a cap of 3, stored views of 0, 1 and 2 pass and 3 is refused. The number grows in
  // addCount, after a successful answer, not at the request.
  return views < getMaxCount(adName);
}

int mgrAdv::getVexRatByKey(const std::string& key, int idx, int defaultRate) {
  if (key.empty()) return defaultRate;
  auto it = VEX_RATIOS.find(key);
  // For the list {30, 60}, index 1 gives 60, while index 2 falls back to defaultRate, as a missing
  // list does.
  if (it == VEX_RATIOS.end() || idx < 0 || idx >= static_cast<int>(it->second.size())) return defaultRate;
  return it->second[static_cast<size_t>(idx)];
}

// Tests the type, the ratio of a video point and the view cap, without a random roll or the
// point's own cool-down. Asking again therefore gives the same answer while the tables, counts and
// type cool-down allow it; checkActive adds the rest.
bool mgrAdv::getActive(const std::string& adName) {
  auto row = getAdvDb(adName);
  if (!row) {
    platform::log::info(kLogNoRow);
    return false;
  }
  if (!checkTypeActive(row->advType)) {
    platform::log::info(kLogTypeOff);
    return false;
  }
  // Only a video point is switched off by its ratio here; a negative ratio passes.
  if (row->advType == AdvType::video && getVexRatByKey(row->vexKey, row->vexIndex, row->defaultRate) == 0)
    return false;
  if (!checkCount(adName)) {
    platform::log::info(kLogNoViewsLeft);
    return false;
  }
  return true;
}

// Ends in a random roll for a point that passes the earlier tests, so two calls in a row can
// differ. Call it once per decision and keep the result.
bool mgrAdv::checkActive(const std::string& advName, bool /*checkGuide*/) {
  if (!getActive(advName)) return false;
  // The row needs no null test, because getActive has just refused names without one.
  auto row = getAdvDb(advName);
  int ratioIndex = row->vexIndex;
  bool isBanner = row->advType == AdvType::banner;
  if (isBanner || row->advType == AdvType::interstitial) {
    if (isNoBannerAndInst()) {
      platform::log::info(kLogNoBannerInst);
      return false;
    }
    // The switch list holds switch numbers (vexIndex + 1); the ratio list runs parallel to it.
    const auto& switches = isBanner ? db::vex_db::ad_banner_switchs : db::vex_db::ad_interstitial_switchs;
    // With vexIndex 2 the search is for switch 3. In the list {1, 3} it stands at position 1, so
    // the ratio is read at index 1 instead of 2.
    auto it = std::find(switches.begin(), switches.end(), row->vexIndex + 1);
    if (it == switches.end()) {
      platform::log::info(isBanner ? kLogBannerOff : kLogInstOff);
      return false;
    }
    ratioIndex = static_cast<int>(it - switches.begin());
  }
  // For a banner or interstitial ratioIndex is now the position in the switch list; for other
  // types it is still the row's vexIndex.
  if (!Tools::randomEnable(getVexRatByKey(row->vexKey, ratioIndex, row->defaultRate))) {
    platform::log::info(kLogRollLost);
    return false;
  }
  if (!checkCd(advName)) {
    platform::log::info(kLogPointCd);
    return false;
  }
  return true;
}

// A point without a table entry has no cool-down of its own, so it passes here even before the
// first hotfixVex.
bool mgrAdv::checkCd(const std::string& advName) {
  auto it = advPointCnf.find(advName);
  return it == advPointCnf.end() || it->second.nextTime <= platform::Time::time();
}

// ---- requests and closes ---------------------------------------------------------------------

bool mgrAdv::dispatchAdv(const std::string& advName, const std::optional<std::string>& param, bool ignoreCheck,
                         bool /*showLoading*/) {
  // An unknown point is refused even with ignoreCheck, since the row supplies the ad id and type
  // needed below.
  auto row = getAdvDb(advName);
  if (!row) return false;
  platform::log::info(kLogRequest + advName);
  if (!ignoreCheck && !checkActive(advName)) return false;
  // The flag is set only when music was on, so the answer does not switch on music the player had
  // turned off.
  if (row->pauseSound && mgrSound::musicEnabled()) {
    bSoundPaused = true;
    mgrSound::pauseMusic();
  }
  // Cool-downs start with the request, whatever its outcome.
  float now = platform::Time::time();
  // With a deltaTime of 30, a request at time 100 closes the type until 130. Both cool-downs are
  // written even when ignoreCheck skipped their tests.
  if (auto type = advCnf.find(row->advType); type != advCnf.end()) type->second.nextTime = now + type->second.deltaTime;
  if (auto point = advPointCnf.find(advName); point != advPointCnf.end())
    point->second.nextTime = now + point->second.deltaTime;
  platform::log::info(kLogDispatched + advName);
  // Counted before the ticket branch in dispatchToSdk, so a request paid with a ticket is reported
  // as well.
  statisVideoClick(advName);
  dispatchToSdk(*row, param);
  // True means the request was sent or a ticket was spent, not that an ad is showing; the result
  // comes later as ADV_SHOW_SUC or ADV_SHOW_FAIL.
  return true;
}

void mgrAdv::dispatchToSdk(const db_d::adv_db& row, const std::optional<std::string>& param) {
  AdvUserData userData{row.advName, param, false};
  bool video = row.advType == AdvType::video;
  // The matching false is sent by onAdvSuc or onAdvFail, so listeners stay in the video state
  // until an answer with code 0 or 1 arrives.
  if (video) QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_VISIBLE, true);
  if (row.advType == AdvType::banner) _openBannerNativeAdv(userData);

  // A ticket stands in for a rewarded video only: banners, interstitials and native cells that
  // screens request on their own must not use up what the player bought.
  if (video && freeAdvCount() > 0) {
    // The ticket is taken and saved before the reward is given: with 3 left, 2 are stored now and
    // the tip after the answer names 2.
    setFreeAdvCount(freeAdvCount() - 1);
    platform::log::info(kLogFreeTicket);
    SdkStruct::R_openAdvResult answer;
    answer.code = 1;
    answer.userData = userData.toText();
    answer.msg = kFreeTicketMsg;
    // The made-up answer runs through the same handler as a real one, so the count, the music and
    // the messages behave alike. The delay lets dispatchAdv return to its caller first. The answer
    // is captured by value because the local ends with this call.
    Timer::callLater(kFreeTicketDelay, [answer] {
      onAdvShowResult_V6(answer);
      mgrAlert::alertFmtText(kTipTicketsLeft, freeAdvCount());
    });
    return;
  }
  SdkBridge::sendToSdk(SdkCmd::kOpenAdv, SdkStruct::C_openAdv{row.advId, userData.toText(), row.tag});
}

void mgrAdv::requestRewardedAd(const std::string& advName, const std::string& question, std::function<void()> request) {
  // Without a request of its own the caller gets a plain dispatch that skips the checks. The name
  // is captured by value, since the dialog can outlast this call.
  if (!request) request = [advName] { dispatchAdv(advName, std::nullopt, true, false); };
  // With confirmation switched off the request runs at once and the cool-down below is not looked
  // at. With it on, a point still cooling down gets a tip instead of the question, and declining
  // the question does nothing.
  if (!db::vex_db::b_adv_confirm) {
    request();
    return;
  }
  if (!checkCd(advName)) {
    mgrAlert::alertText(kAdCdTip);
    return;
  }
  mgrAlert::alertDialog(question, std::move(request), [] {});
}

void mgrAdv::closeAdv(const std::string& advName) {
  auto row = getAdvDb(advName);
  if (!row) return;
  platform::log::info(kLogClose + advName);
  // A banner has a local screen and a native half too, so closing it sends the native close
  // command first and the plain close command after it.
  if (row->advType == AdvType::banner) _closeBannerNativeAdv(advName);
  SdkBridge::sendToSdk(SdkCmd::kCloseAdv, SdkStruct::C_closeAdv{row->advId, pointText(advName)});
}

void mgrAdv::statisVideoShow(const std::string& adName) {
  auto row = getAdvDb(adName);
  if (row && !row->tag.empty()) GameStatistics::statisVideoPointEvent(row->tag, "1");
}

void mgrAdv::statisVideoClick(const std::string& adName) {
  auto row = getAdvDb(adName);
  // A point with an empty tag is left out of the statistics. The value "2" marks a request here,
  // where statisVideoShow sends "1".
  if (row && !row->tag.empty()) GameStatistics::statisVideoPointEvent(row->tag, "2");
}

// ---- SDK answers -----------------------------------------------------------------------------

void mgrAdv::onAdvShowResult_V6(const SdkStruct::R_openAdvResult& data) {
  auto userData = AdvUserData::fromText(data.userData);
  // Code 0 is a failure and code 1 a success; both throw when the text names no known point. Any
  // other code is only logged and tolerates unreadable userData.
  if (data.code == 0) {
    onAdvFail(*requireRow(userData, "onAdvShowResult_V6"), *userData, data.msg);
  } else if (data.code == 1) {
    onAdvSuc(*requireRow(userData, "onAdvShowResult_V6"), *userData);
  } else {
    platform::log::info(kLogUnknownCode + std::to_string(data.code));
    // No message for such an answer, but the music the request paused must not stay off.
    auto row = userData && userData->advName ? getAdvDb(*userData->advName) : nullptr;
    if (row) resumePausedMusic(*row);
  }
}

void mgrAdv::resumePausedMusic(const db_d::adv_db& row) {
  // One flag serves all points. It is cleared before resuming, so a second answer to the same
  // request does not start the music again.
  if (!row.pauseSound || !bSoundPaused) return;
  bSoundPaused = false;
  mgrSound::resumeMusic();
}

void mgrAdv::onAdvSuc(const db_d::adv_db& row, const AdvUserData& userData) {
  resumePausedMusic(row);
  // The view is counted and saved before ADV_SHOW_SUC goes out, so a listener that asks checkCount
  // in its handler already sees the new number.
  addCount(row);
  if (row.advType == AdvType::video) QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_VISIBLE, false);
  QFEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, userData);
  platform::log::info(kLogShown + row.advName);
}

// A failure adds no view, but the cool-downs started by dispatchAdv keep running. Video alone gets
// a text for the player; other types fail with just the message to listeners.
void mgrAdv::onAdvFail(const db_d::adv_db& row, const AdvUserData& userData, const std::optional<std::string>& msg) {
  resumePausedMusic(row);
  QFEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_FAIL, userData);
  if (row.advType != AdvType::video) return;
  QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_VISIBLE, false);
  // An empty text counts as no text: both a missing msg and "" show the default tip.
  mgrAlert::alertText(msg && !msg->empty() ? *msg : std::string(kTipVideoFailed));
}

void mgrAdv::clickAdvResult_V6(const SdkStruct::R_clickAdvResult& data) {
  platform::log::info(kLogClickResult + std::to_string(data.code));
  if (data.code != 1) return;
  // Unlike the show result, this needs readable text but not a known point; the context is passed
  // on to the listeners as it came.
  auto userData = AdvUserData::fromText(data.userData);
  if (!userData) throw std::runtime_error("clickAdvResult_V6: unreadable userData");
  QFEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLICK_SUC, *userData);
}

void mgrAdv::clickNativeAdvResult_V6(const SdkStruct::R_clickNativeAdvResult&) {
  platform::log::info(kLogNativeClickResult);
}

// ---- native half -----------------------------------------------------------------------------

void mgrAdv::openNativeAdvResult(const SdkStruct::R_openNativeAdvResult& data) {
  platform::log::info(kLogNativeResult + std::to_string(data.code));
  if (data.code != 1) {
    // Nothing is sent: the waiting cell or screen stays empty.
    platform::log::info(kLogNativeFailed + data.msg.value_or(""));
    return;
  }
  auto userData = AdvUserData::fromText(data.userData);
  auto row = userData && userData->advName ? getAdvDb(*userData->advName) : nullptr;
  // A native answer that names no known point is logged and dropped, where onAdvShowResult_V6
  // would throw.
  if (!row) {
    platform::log::error(kLogNativeNoPoint);
    return;
  }
  std::string type = row->advType;
  // The type and context are captured by value because the picture check may finish in a later
  // frame or after a download, when the locals here are gone.
  checkNativeImage(data.nativeData, [type, user = *userData](std::optional<NativeData> nativeData) {
    NativeAdvLoadedData loaded{std::move(nativeData), user};
    // An interstitial opens its own screen with the content, while an embedded point sends it to
    // the waiting cells. The last branch takes banners and any other type, and waits for the
    // banner screen to finish loading, so its listeners exist when the message goes out.
    if (type == AdvType::interstitial) {
      _openInstNativeAdv(loaded.nativeData, user);
    } else if (type == AdvType::embedded) {
      QFEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, loaded);
    } else if (PanelLocalBanner* banner = findLocalBanner()) {
      // Content for a banner with no local banner screen open is dropped.
      banner->callIfLoaded([loaded] { QFEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, loaded); });
    }
  });
}

// Hands the content to done with an address that can be shown, putting the white dot in place of
// an unusable picture. Title and description pass through unchanged. done may run within this
// call, at the end of the frame or after a download, so callers must not rely on either order.
void mgrAdv::checkNativeImage(std::optional<NativeData> nativeData, std::function<void(std::optional<NativeData>)> done) {
  if (!nativeData) {
    if (done) done(std::nullopt);
    return;
  }
  // A missing address is treated as an empty one. "a/Pic.PNG.Short.webp" loses its last 11
  // characters and becomes "a/Pic.PNG".
  std::string url = nativeData->url.value_or("");
  // The rest keeps its case.
  if (endsWithNoCase(url, kShortWebp)) url.resize(url.size() - std::char_traits<char>::length(kShortWebp));
  nativeData->url = url;
  auto finish = [nativeData, done](std::shared_ptr<platform::Texture2D> picture) mutable {
    // Both sides must be 8 for the placeholder: an 8 by 16 picture is kept. A null picture stands
    // for a failed or skipped download.
    if (!picture || (picture->width() == kPlaceholderSize && picture->height() == kPlaceholderSize))
      nativeData->url = kWhiteDot;
    if (done) done(std::move(nativeData));
  };
  // A picture of the game's own packages (a ui:// address) needs no download: shown when a
  // loaded package holds that picture. Nothing but a web address is ever fetched.
  if (url.rfind("ui://", 0) == 0) {
    const platform::ui::PackageItem* item = platform::ui::UIPackage::getItemByURL(url);
    if (!item || item->type != platform::ui::PackageItemType::Image) {
      platform::log::warning("mgrAdv: native picture " + url + " is no picture of the game's packages");
      nativeData->url = kWhiteDot;
    }
    // The content is copied into the callback here, so a change to the white dot has to be made
    // before this line.
    platform::Frame::atEndOfFrame([nativeData, done] {
      if (done) done(nativeData);
    });
    return;
  }
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    // An empty address gets the white dot without a warning, since content without a picture is an
    // ordinary case.
    if (!url.empty()) platform::log::warning("mgrAdv: native picture address is neither web nor package: " + url);
    platform::Frame::atEndOfFrame([finish]() mutable { finish(nullptr); });
    return;
  }
  if (!QFWebRequest::Inst) {
    platform::log::warning("mgrAdv: no web requests yet, native picture shown as the white dot");
    finish(nullptr);
    return;
  }
  // Cached, so the cell's loader finds the same picture without a second download.
  QFWebRequest::Inst->GetImageRequest(url, std::move(finish), true);
}

void mgrAdv::onNativeAdvClick(const std::string& advName, AdvUserData* userData) {
  auto row = getAdvDb(advName);
  if (!row) return;
  // No context travels as the JSON text "null", as the JSON writer gives it.
  std::string text = "null";
  if (userData) {
    // The mark is written into the caller's own object before it is turned into text, so the SDK
    // receives it and the caller keeps it.
    userData->bClick = true;
    text = userData->toText();
  }
  SdkBridge::sendToSdk(SdkCmd::kClickNativeAdv, SdkStruct::C_clickNativeAdv{row->advId, text, row->tag});
}

void mgrAdv::closeNativeAdv(const std::string& adName, bool bManualClose) {
  auto row = getAdvDb(adName);
  if (!row) return;
  SdkBridge::sendToSdk(SdkCmd::kCloseNativeAdv,
                       SdkStruct::C_closeNativeAdv{row->advId, bManualClose ? 1 : 0, pointText(adName)});
  // Sent after the SDK command and carrying just the name, so each listening cell compares it with
  // its own point.
  QFEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLOSE_NATIVE, adName);
}

// The pointer is looked up afresh for each use and not stored; code that runs later must hold a
// handle instead, as _closeBannerNativeAdv does.
PanelLocalBanner* mgrAdv::findLocalBanner() { return Director::findPanel<PanelLocalBanner>(-1).get(); }

void mgrAdv::_openBannerNativeAdv(const AdvUserData&) {
  // One local banner at most: after its first opening it stays, hidden between banners.
  if (PanelLocalBanner* banner = findLocalBanner())
    banner->setVisible(true);
  else
    Director::openPanel<PanelLocalBanner>();
}

void mgrAdv::_closeBannerNativeAdv(const std::string& advName) {
  if (PanelLocalBanner* banner = findLocalBanner()) {
    banner->setVisible(false);
    // The callback may wait until the screen has loaded, and the screen can be gone by then, so it
    // tests a handle rather than using the raw pointer. Hiding does not wait for that.
    auto weak = banner->handle<PanelLocalBanner>();
    banner->callIfLoaded([weak] {
      if (weak) weak->fillEmpty();
    });
  }
  // Runs even when no local banner is open, so the SDK and the listeners still learn of the close.
  closeNativeAdv(advName, false);
}

void mgrAdv::_openInstNativeAdv(const std::optional<NativeData>& nativeData, const AdvUserData& userData) {
  // An open one only takes the new context and comes to the top; what it shows stays.
  Director::openPanelWithSingleton<PanelLocalInterstitial>(std::any(NativeAdvLoadedData{nativeData, userData}),
                                                          nullptr);
}

// ---- tickets and records ---------------------------------------------------------------------

void mgrAdv::addCount(const db_d::adv_db& row) {
  // Points without a cap keep no count.
  if (row.vexCountKey.empty()) return;
  // A point seen for the first time starts from 0 and gets 1. Saving at once keeps the view if the
  // game ends right after.
  advData[row.advName] += 1;
  saveRecord();
}

void mgrAdv::hotfixVex() {
  std::set<std::string> ratioKeys, cdKeys, countKeys;
  // Several points can share one key, so the sets make each list be read once.
  for (const auto& [name, row] : db::get_adv_db_map()) {
    if (!row->vexKey.empty()) ratioKeys.insert(row->vexKey);
    if (!row->vexCdKey.empty()) cdKeys.insert(row->vexCdKey);
    if (!row->vexCountKey.empty()) countKeys.insert(row->vexCountKey);
  }
  // A key without an integer list keeps the ratios it had from an earlier run. The error is logged
  // only when the field exists but is not such a list; an absent field passes silently.
  for (const auto& key : ratioKeys) {
    if (const auto* list = db::vex_db::intList(key))
      VEX_RATIOS[key] = *list;
    else if (db::vex_db::findField(key))
      platform::log::error(kLogVexKey + key);
  }
  std::map<std::string, std::vector<int>> cdVex, countVex;
  for (const auto& key : cdKeys)
    if (const auto* list = db::vex_db::intList(key)) cdVex[key] = *list;
  for (const auto& key : countKeys)
    if (const auto* list = db::vex_db::intList(key)) countVex[key] = *list;

  std::map<std::string, ADV_INFO> points;
  for (const auto& [name, row] : db::get_adv_db_map()) {
    ADV_INFO info;
    // With the list {0, 60} and vexCdIndex 1 the point gets a cool-down of 60; index 2 would give
    // 0, so none.
    info.deltaTime = listValue(cdVex, row->vexCdKey, row->vexCdIndex);
    info.maxCount = static_cast<int>(listValue(countVex, row->vexCountKey, row->vexCountIndex));
    points[name] = info;
  }
  // The new table replaces the old one whole, so points that left the database disappear and
  // nextTime takes its default. The type entries below are changed in place and keep their
  // nextTime.
  advPointCnf = std::move(points);

  advCnf[AdvType::video].deltaTime = 0;
  advCnf[AdvType::interstitial].deltaTime = db::vex_db::ad_inst_cd;
  advCnf[AdvType::banner].deltaTime = 0;
}

void mgrAdv::setNoBannerAndInst(bool value) {
  _isNoBannerAndInst = value;
  // awake reads this text back: "1" switches banners and interstitials off in checkActive, "0"
  // lets them through.
  FileRecord::setData(kNoBannerKey, value ? "1" : "0");
}

void mgrAdv::setFreeAdvCount(int value) {
  // maxCount stays as it is, so the next daily refill still goes up to the old maximum;
  // resetMaxFreeAdvCount changes both.
  free_adv_data.count = value;
  saveRecord();
}

void mgrAdv::resetMaxFreeAdvCount(int value) {
  free_adv_data.maxCount = value;
  free_adv_data.count = value;
  saveRecord();
}

void mgrAdv::saveRecord() {
  // Both records are written on each call, whichever of them changed. The banner switch is not
  // among them; setNoBannerAndInst stores it.
  FileRecord::setData(kAdvDataKey, platform::codec::dumpJson(platform::Json(advData)));
  FileRecord::setData(kFreeAdvKey, platform::codec::dumpJson(platform::Json(free_adv_data)));
}

// Clears the values in memory and leaves the stored records alone. The type entries go too, so
// checkTypeActive refuses everything until awake runs again.
void mgrAdv::resetForTests() {
  bSoundPaused = false;
  advData.clear();
  advCnf.clear();
  advPointCnf.clear();
  VEX_RATIOS.clear();
  free_adv_data = FreeAdvInfo{};
  _isNoBannerAndInst = false;
}
