/*
 * Turns a property index into texts for display. Names and descriptions are language keys computed
 * from the index, icons come from a table in enumerator order, and values are read from the hero's
 * live fields, with missing role data or a missing table row counting as zero.
 */
#include "battle/world/PropReader.h"

#include <array>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "battle/actors/Hero.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/data/RoleTables.h"
#include "platform/core/Log.h"

namespace {
// Bounds getDesc, so it has to grow along with PropIndex.
constexpr int kCount = 19;
constexpr int kNameBase = 25;
constexpr int kDescBase = 80;
// Indexed by the enumerator's value, so the order must match PropIndex. The 17 entries cover 0 to
// 16; the wall and tower entries have none.
constexpr std::array<const char*, 17> kIcons = {"HeartBlack", "HeartRuby", "ArmorIron", "Wing",       "Leaf",
                                                "Candelabra", "Gauntlet",  "EmblemEye", "Ring",       "Book2",
                                                "Clover",     "Crown",     "Mask",      "Vacuum1",    "Tiramisu",
                                                "Dice",       "Skip"};

int indexOf(PropIndex idx) { return static_cast<int>(idx); }

// x 100, rounded half to even (the engine's rounding), with a percent sign.
std::string percent(float value) {
  // Ties go to the even neighbour under the default rounding mode: 0.125 gives "12%" and 0.375
  // gives "38%".
  return fmt::format("{}%", static_cast<int64_t>(std::nearbyint(static_cast<double>(value * 100.0f))));
}

// A share of a row's base value; 0 when the row has no base.
float gainOver(float now, float base) { return base != 0 ? (now - base) / base : 0.0f; }
}  // namespace

// The base is added as a number, not put in front: index 4 reads key "29". The index is not
// range-checked here, unlike in getDesc.
std::string PropReader::toString(PropIndex idx) { return mgrLanguage::get(std::to_string(indexOf(idx) + kNameBase)); }

std::string PropReader::getFromHero(PropIndex idx, const Hero& hero) {
  const DataRole* data = hero.roleData.get();
  const db_d::role_db* row = hero.roleDb.get();
  const float maxHp = data ? data->maxHp : 0;
  switch (idx) {
    case PropIndex::最大生命值: return fmt::format("{:.0f}", maxHp);
    case PropIndex::恢复: return fmt::format("{:.1f}", data ? data->perSecHealValue : 0.0f);
    case PropIndex::护甲: return fmt::format("{:.0f}", data ? data->jianShangValue.value() : 0.0f);
    // Shown as the gain over the row's base: speed 6 on a base of 5 reads "20%", and without a row
    // it reads "0%".
    case PropIndex::移动速度: return percent(gainOver(hero.moveSpeed.value(), row ? row->speed : 0));
    // Multipliers are shown as their distance from 1, so 1.25 reads "25%" and a cooldown of 0.9
    // reads "-10%".
    case PropIndex::力量: return percent(hero.powerValue.value() - 1);
    case PropIndex::范围: return percent(hero.rangeValue - 1);
    case PropIndex::弹道速度: return percent(hero.bulletSpeedValue - 1);
    case PropIndex::持续时间: return percent(hero.timeValue - 1);
    case PropIndex::数量: return std::to_string(hero.countValue);
    case PropIndex::冷却: return percent(hero.cdValue - 1);
    case PropIndex::幸运: return percent(hero.luckValue - 1);
    case PropIndex::成长: return percent(hero.expValue.value() - 1);
    case PropIndex::贪婪: return percent(hero.coinValue - 1);
    case PropIndex::磁铁: return percent(gainOver(data ? data->pickRange : 0, row ? row->pickRange : 0));
    case PropIndex::复活: return std::to_string(hero.reviveValue);
    case PropIndex::重新选择: return std::to_string(hero.reselectValue);
    case PropIndex::跳过: return std::to_string(hero.jumpValue);
    case PropIndex::墙最大生命:
    case PropIndex::塔攻击力:
      platform::log::error(kNone);
      return kNone;
  }
  // Reached only by values outside the enumeration, since each case above returns.
  platform::log::warning(kUnknown + std::to_string(indexOf(idx)));
  return "";
}

std::string PropReader::getIcon(PropIndex idx) {
  int i = indexOf(idx);
  // The size check comes before the lookup, so an index outside the table falls through to the
  // bare prefix.
  if (i >= 0 && i < static_cast<int>(kIcons.size())) return std::string(kIconPrefix) + kIcons[i];
  if (i == indexOf(PropIndex::墙最大生命) || i == indexOf(PropIndex::塔攻击力)) platform::log::error(kNoIcon);
  return kIconPrefix;
}

std::string PropReader::getDesc(PropIndex pIndex) {
  int i = indexOf(pIndex);
  if (i < 0 || i >= kCount) {
    platform::log::error(kUndefined + std::to_string(i));
    return "";
  }
  // Keys run from "80" for index 0 to "98" for index 18.
  return mgrLanguage::get(std::to_string(i + kDescBase));
}

std::string PropReader::declaredName(PropIndex idx) {
  static constexpr const char* kNames[] = {"最大生命值", "恢复", "护甲",   "移动速度", "力量",     "范围",   "弹道速度",
                                           "持续时间",   "数量", "冷却",   "幸运",     "成长",     "贪婪",   "磁铁",
                                           "复活",       "重新选择", "跳过", "墙最大生命", "塔攻击力"};
  // The names above follow the enumerator order, as the index picks them directly.
  const int i = static_cast<int>(idx);
  return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : "";
}
