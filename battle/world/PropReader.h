// The nineteen hero properties of the property views: their display names, value texts for a hero,
// icon URLs and descriptions, all from the language table.
#pragma once

#include <cstdint>
#include <string>

class Hero;

enum class PropIndex : int32_t {
  最大生命值 = 0,
  恢复 = 1,
  护甲 = 2,
  移动速度 = 3,
  力量 = 4,
  范围 = 5,
  弹道速度 = 6,
  持续时间 = 7,
  数量 = 8,
  冷却 = 9,
  幸运 = 10,
  成长 = 11,
  贪婪 = 12,
  磁铁 = 13,
  复活 = 14,
  重新选择 = 15,
  跳过 = 16,
  墙最大生命 = 17,
  塔攻击力 = 18,
};

class PropReader {
 public:
  static constexpr const char* kIconPrefix = "ui://main/";
  static constexpr const char* kNone = "暂无";
  static constexpr const char* kNoIcon = "暂无icon";
  static constexpr const char* kUnknown = "未知属性:";
  static constexpr const char* kUndefined = "新属性未定义:";

  // Language text "25" + idx.
  static std::string toString(PropIndex idx);
  // The hero's value: fixed point, whole numbers or a percentage (x 100, rounded half to even,
  // followed by "%"); "暂无" (logged) for the wall and tower entries; "" (warned) outside 0..18.
  static std::string getFromHero(PropIndex idx, const Hero& hero);
  // "ui://main/" + the icon name; the bare prefix for the wall and tower entries (logged) and
  // outside 0..18.
  static std::string getIcon(PropIndex idx);
  // Language text "80" + pIndex; "" (logged) outside 0..18.
  static std::string getDesc(PropIndex pIndex);
  // The enumerator's own name ("最大生命值" for 0); "" outside 0..18.
  static std::string declaredName(PropIndex idx);
};
