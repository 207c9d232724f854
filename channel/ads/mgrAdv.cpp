#include "channel/ads/mgrAdv.h"

#include <set>

#include "channel/facade/mgrSdk.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/vex_db.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrAdv", [] { mgrAdv::resetForTests(); });

// Entry `index` of the list named `key` in `lists`, else 0.
float listValue(const std::map<std::string, std::vector<int>>& lists, const std::string& key, int index) {
  auto it = lists.find(key);
  if (it == lists.end() || index < 0 || index >= static_cast<int>(it->second.size())) return 0;
  return static_cast<float>(it->second[static_cast<size_t>(index)]);
}
}  // namespace

void mgrAdv::awake() {
  // Every overwrite of the remote configuration rebuilds the tables from here on.
  mgrSdk::rebuildAdTables = &mgrAdv::hotfixVex;
  for (const char* type : {AdvType::video, AdvType::interstitial, AdvType::banner, AdvType::url, AdvType::embedded})
    advCnf[type] = ADV_INFO{};

  std::string counts = FileRecord::getData(kAdvDataKey).value_or("");
  if (!counts.empty()) advData = Tools::safeParseJson<std::map<std::string, int>>(counts);
  // Empty, "0" and any case of "false" are off.
  _isNoBannerAndInst = Tools::safeParseBool(FileRecord::getData(kNoBannerKey).value_or(""));
  free_adv_data = Tools::safeParseJson<FreeAdvInfo>(FileRecord::getData(kFreeAdvKey).value_or(""), free_adv_data);

  // The tickets are refilled here only, at the first creation on a new calendar day.
  int64_t now = Tools::nowSecond();
  if (!Tools::isOneDay(free_adv_data.lastTime, now)) {
    free_adv_data.lastTime = now;
    free_adv_data.count = free_adv_data.maxCount;
    saveRecord();
  }
}

void mgrAdv::hotfixVex() {
  std::set<std::string> ratioKeys, cdKeys, countKeys;
  for (const auto& [name, row] : db::get_adv_db_map()) {
    if (!row->vexKey.empty()) ratioKeys.insert(row->vexKey);
    if (!row->vexCdKey.empty()) cdKeys.insert(row->vexCdKey);
    if (!row->vexCountKey.empty()) countKeys.insert(row->vexCountKey);
  }
  for (const auto& key : ratioKeys) {
    if (const auto* list = db::vex_db::intList(key))
      VEX_RATIOS[key] = *list;
    else if (db::vex_db::findField(key))
      platform::log::error("error vexKey:" + key);
  }
  std::map<std::string, std::vector<int>> cdVex, countVex;
  for (const auto& key : cdKeys)
    if (const auto* list = db::vex_db::intList(key)) cdVex[key] = *list;
  for (const auto& key : countKeys)
    if (const auto* list = db::vex_db::intList(key)) countVex[key] = *list;

  std::map<std::string, ADV_INFO> points;
  for (const auto& [name, row] : db::get_adv_db_map()) {
    ADV_INFO info;
    info.deltaTime = listValue(cdVex, row->vexCdKey, row->vexCdIndex);
    info.maxCount = static_cast<int>(listValue(countVex, row->vexCountKey, row->vexCountIndex));
    points[name] = info;
  }
  advPointCnf = std::move(points);

  advCnf[AdvType::video].deltaTime = 0;
  advCnf[AdvType::interstitial].deltaTime = db::vex_db::ad_inst_cd;
  advCnf[AdvType::banner].deltaTime = 0;
}

void mgrAdv::setNoBannerAndInst(bool value) {
  _isNoBannerAndInst = value;
  FileRecord::setData(kNoBannerKey, value ? "1" : "0");
}

void mgrAdv::setFreeAdvCount(int value) {
  free_adv_data.count = value;
  saveRecord();
}

void mgrAdv::resetMaxFreeAdvCount(int value) {
  free_adv_data.maxCount = value;
  free_adv_data.count = value;
  saveRecord();
}

void mgrAdv::saveRecord() {
  FileRecord::setData(kAdvDataKey, platform::codec::dumpJson(platform::Json(advData)));
  FileRecord::setData(kFreeAdvKey, platform::codec::dumpJson(platform::Json(free_adv_data)));
}

void mgrAdv::resetForTests() {
  bSoundPaused = false;
  advData.clear();
  advCnf.clear();
  advPointCnf.clear();
  VEX_RATIOS.clear();
  free_adv_data = FreeAdvInfo{};
  _isNoBannerAndInst = false;
}
