/*
 * Parses skill documents from JSON text and gives enumerators printable names. Reading takes two
 * stages: the text becomes a JSON tree, then each array element is converted to a shared sSkill on
 * its own, so a bad element costs only itself. For names, the nameOf overload chosen by the
 * enumeration type passes its own constant table to one shared search.
 */
#include "framework/core/SkillStruct.h"

#include <fmt/format.h>

#include "platform/codec/Json.h"
#include "platform/core/Log.h"

namespace SkillStruct {

namespace {

// Pairs an enumerator's number with its text. The pointer refers to a string literal, so it stays
// valid for the whole run.
struct Name {
  int value;
  const char* name;
};

constexpr Name kSkillType[] = {
    {0, "技能"},
    {1, "物品"},
    {2, "非随机"},
};

// The numbers have gaps, so a row's position is not its value: 5 sits at index 1. Rows have to be
// searched by value, not indexed.
constexpr Name kHeroProp[] = {
    {0, "修改角色属性"},
    {5, "激活护盾_B"},
    {6, "修改护盾值"},
    {7, "修改护盾CD"},
    {10, "修改恢复加成"},
    {11, "修改每秒恢复"},
    {12, "修改固定恢复值"},
    {13, "修改固定恢复时间"},
    {14, "修改静止恢复"},
    {15, "修改致死率"},
    {16, "暴击率"},
    {17, "暴击伤害"},
    {30, "增加武器_S"},
    {31, "修改减伤"},
    {32, "修改移动速度"},
    {33, "修改缩放"},
    {34, "修改最大生命"},
    {35, "修改当前生命"},
    {36, "修改经验值加成"},
    {37, "修改拾取范围"},
    {38, "修改技能加成"},
    {39, "移除武器_S"},
    {40, "修改无敌持续时间"},
    {41, "修改无敌cd时间"},
    {42, "修改受致命伤无敌持续时间"},
    {43, "修改受致命伤无敌cd时间"},
    {44, "增加金币"},
    {45, "R_幸运值"},
    {46, "R_力量"},
    {47, "R_范围"},
    {48, "R_弹道速度"},
    {49, "R_持续时间"},
    {50, "R_数量"},
    {51, "R_冷却"},
    {52, "R_贪婪"},
    {53, "R_复活"},
    {54, "R_重新选择"},
    {55, "R_跳过"},
    {56, "增加当前氧气"},
    {57, "增加最大氧气"},
};

constexpr Name kWeaponProp[] = {
    {0, "修改武器属性"},
    {1, "修改伤害加成"},
    {2, "修改子弹大小"},
    {3, "修改子弹速度"},
    {4, "修改子弹时间"},
    {5, "修改子弹数量"},
    {6, "修改子弹生命"},
    {7, "修改武器攻击间隔"},
    {8, "修改穿透"},
    {9, "修改弹射"},
    {10, "修改分裂"},
    {11, "修改自分裂"},
    {12, "修改连线攻击"},
    {13, "修改伤害属性"},
    {14, "修改基础伤害"},
    {15, "修改显示子弹外观"},
    {16, "修改自分裂间隔"},
    {17, "修改连线间隔"},
    {18, "修改爆炸子弹"},
    {19, "修改激活状态"},
    {20, "修改击退力量"},
    {21, "修改吸血"},
    {22, "修改参数1"},
    {23, "修改子弹伤害间隔"},
    {24, "修改冻结概率"},
    {25, "修改子弹攻击间隔"},
    {26, "修改子弹ID"},
    {27, "修改击杀后恢复值"},
    {28, "修改穿刺伤害"},
};

// The same text can stand for different numbers in different tables: 增加武器_S is 1 here and 30 in
// kHeroProp.
constexpr Name kRoleProp[] = {
    {0, "修改塔属性"},
    {1, "增加武器_S"},
    {2, "移除武器_S"},
    {3, "增加经验"},
    {4, "修改最大生命"},
    {5, "增加建塔资源恢复"},
    {6, "增加建塔资源增上限"},
    {7, "修改标签"},
    {8, "修改焦油减速比例"},
    {9, "修改焦油持续时间"},
    {10, "修改火对焦油伤害加成"},
    {11, "修改浮空穿刺伤害加成"},
    {12, "修改浮空时间"},
    {13, "替换预设"},
};

constexpr Name kTargetType[] = {
    {0, "设置操作目标"},
    {1, "英雄"},
    {2, "武器子弹"},
    {3, "角色通用"},
};

constexpr Name kParamType[] = {
    {0, "数值"},
    {1, "布尔"},
    {2, "字符串"},
};

constexpr Name kParamFun[] = {
    {0, "加"},
    {1, "减"},
    {2, "乘"},
    {3, "除"},
    {4, "替换"},
};

constexpr Name kDamageType[] = {
    {0, "伤害类型"},
    {1, "普通"},
    {2, "电流"},
    {3, "寒冷"},
    {4, "火焰"},
    {5, "冻结"},
    {6, "所有伤害"},
    {7, "穿刺"},
};

constexpr Name kBulletType[] = {
    {0, "子弹类型"},
    {1, "小球"},
    {2, "激光"},
    {3, "炮弹"},
    {4, "光球"},
    {5, "分裂小球"},
};

constexpr Name kMonsterMoveType[] = {
    {0, "None"},
    {1, "Line"},
    {2, "Fixed"},
    {3, "Follow"},
    {4, "Origin"},
    {5, "Path"},
    {6, "RandLine"},
};

constexpr Name kSearchType[] = {
    {0, "搜索全部"},
    {1, "仅搜索Id"},
    {2, "仅搜索组"},
};

// Takes the table by reference so that N is deduced and a new row needs no count elsewhere. The
// first row with the number wins; HeroProp 8 has no row and comes back as "8".
template <class E, size_t N>
std::string lookup(const Name (&table)[N], E v) {
  for (const auto& entry : table)
    if (entry.value == static_cast<int>(v)) return entry.name;
  return std::to_string(static_cast<int>(v));
}

}  // namespace

std::vector<std::shared_ptr<sSkill>> readSkillDocument(std::string_view text, std::string_view source) {
  std::vector<std::shared_ptr<sSkill>> skills;
  auto tree = platform::codec::tryParseJson(text);
  // A failed parse must be caught before the tree is dereferenced. An empty array passes and
  // returns no skills without an error line.
  if (!tree || !tree->is_array()) {
    platform::log::error(fmt::format("skill document {}: not a JSON array of skills", source));
    return skills;
  }
  for (size_t i = 0; i < tree->size(); ++i) {
    try {
      skills.push_back(std::make_shared<sSkill>((*tree)[i].get<sSkill>()));
    } catch (const std::exception& e) {
      // Here i counts document elements. After a skipped one it no longer matches the result: if
      // only [1] fails, [2] is stored at index 1.
      platform::log::error(fmt::format("skill document {}: skill [{}] is left out: {}", source, i, e.what()));
    }
  }
  return skills;
}

// The static type selects the table, so the number 1 prints as 物品 for SkillType but as 英雄 for
// TargetType.
std::string nameOf(SkillType v) { return lookup(kSkillType, v); }
std::string nameOf(HeroProp v) { return lookup(kHeroProp, v); }
std::string nameOf(WeaponProp v) { return lookup(kWeaponProp, v); }
std::string nameOf(RoleProp v) { return lookup(kRoleProp, v); }
std::string nameOf(TargetType v) { return lookup(kTargetType, v); }
std::string nameOf(ParamType v) { return lookup(kParamType, v); }
std::string nameOf(ParamFun v) { return lookup(kParamFun, v); }
std::string nameOf(DamageType v) { return lookup(kDamageType, v); }
std::string nameOf(BulletType v) { return lookup(kBulletType, v); }
std::string nameOf(MonsterMoveType v) { return lookup(kMonsterMoveType, v); }
std::string nameOf(SearchType v) { return lookup(kSearchType, v); }

}  // namespace SkillStruct
