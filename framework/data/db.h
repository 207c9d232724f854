// The configuration tables: db::allDbs holds the parsed document (null until CfgLoader has
// loaded it) and db::get_<table>(...) finds one row, logging
// "can't find data in <table> by <key> [<value>]" and answering null when there is none.
//
// Three kinds of table (all keys are strings, also those that look like numbers):
//   keyed        get_<t>_map() and get_<t>(key)
//   rows per id  get_<t>_map() (id -> list) and get_<t>(id, position)
//   plain array  get_<t>_arr() and get_<t>(index)
// Tables keep the document's key order when walked; rows added later come after them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/data/AdTables.h"
#include "framework/data/DbBase.h"
#include "framework/data/ItemTables.h"
#include "framework/data/MapTables.h"
#include "framework/data/RoleTables.h"
#include "platform/codec/Json.h"

// X(kind, table, key name of the accessor's error line), in the document's member order.
// Kinds: KEYED, PER_ID (the key name is that of the position argument), ARRAY.
#define DB_ALL_TABLES(X)                             \
  X(KEYED, adv_banner_int_db, advName)               \
  X(KEYED, adv_db, advName)                          \
  X(KEYED, ad_banner_int_ui_db, viewName)            \
  X(KEYED, auto_increase_db, itemId)                 \
  X(PER_ID, building_up_db, idx)                     \
  X(KEYED, bullet_db, id)                            \
  X(KEYED, cinema_anchor_db, key)                    \
  X(KEYED, daily_quest_db, idx)                      \
  X(PER_ID, day_night_db, idx)                       \
  X(KEYED, drop_db, id)                              \
  X(KEYED, exp_db, level)                            \
  X(KEYED, goal_db, id)                              \
  X(KEYED, goal_router_db, type)                     \
  X(KEYED, guide_db, id)                             \
  X(ARRAY, item_add_sub_statis_db, index)            \
  X(KEYED, item_db, id)                              \
  X(KEYED, jump_point_event_db, viewName)            \
  X(KEYED, language_db, id)                          \
  X(PER_ID, level_db, idx)                           \
  X(PER_ID, level_tower_db, idx)                     \
  X(KEYED, map_db, id)                               \
  X(PER_ID, map_drop_item_db, idx)                   \
  X(PER_ID, monster_group_db, idx)                   \
  X(PER_ID, monster_wave2_db, idx)                   \
  X(PER_ID, monster_wave_db, idx)                    \
  X(KEYED, online_rewards_db, id)                    \
  X(KEYED, pay_db, id)                               \
  X(KEYED, quest_db, id)                             \
  X(KEYED, role_db, id)                              \
  X(KEYED, signin_db, id)                            \
  X(KEYED, skill_db, id)                             \
  X(KEYED, sound_db, id)                             \
  X(KEYED, story3_db, id)                            \
  X(KEYED, sub_vex, subVexKey)                       \
  X(KEYED, super_group_db, id)                       \
  X(KEYED, switch_db, id)                            \
  X(KEYED, tower_evo_db, id)                         \
  X(PER_ID, tower_up_db, idx)                        \
  X(KEYED, ui_statis_button_db, viewName)            \
  X(KEYED, ui_statis_duration_db, viewName)          \
  X(PER_ID, up_db, idx)                              \
  X(PER_ID, view_method_call_point_event_db, index)  \
  X(KEYED, water_db, id)                             \
  X(KEYED, weapon_db, id)                            \
  X(PER_ID, weapon_up_db, cost)

namespace db_d {

// Table types: <t>_map for keyed tables and for the id -> list map of the rows-per-id tables,
// <t>_id_arr for one id's list, <t>_arr for the plain array.
#define DB_TYPES_KEYED(t) using t##_map = MapBase<std::string, t>;
#define DB_TYPES_PER_ID(t)        \
  using t##_id_arr = ArrBase<t>; \
  using t##_map = MapBase<std::string, t##_id_arr>;
#define DB_TYPES_ARRAY(t) using t##_arr = ArrBase<t>;
#define DB_TYPES(kind, t, key) DB_TYPES_##kind(t)
DB_ALL_TABLES(DB_TYPES)
#undef DB_TYPES
#undef DB_TYPES_KEYED
#undef DB_TYPES_PER_ID
#undef DB_TYPES_ARRAY

using view_method_call_point_event_db_panelName_arr = view_method_call_point_event_db_id_arr;

}  // namespace db_d

namespace db {

// One table's storage type, by kind.
#define DB_STORAGE_KEYED(t) db_d::t##_map
#define DB_STORAGE_PER_ID(t) db_d::t##_map
#define DB_STORAGE_ARRAY(t) db_d::t##_arr

// The whole document: one member per table, named as the document's member.
struct AllDbType {
#define DB_MEMBER(kind, t, key) DB_STORAGE_##kind(t) t;
  DB_ALL_TABLES(DB_MEMBER)
#undef DB_MEMBER

  // A keyed table by its document name, when it holds rows of type Row (null otherwise).
  template <class Row>
  db_d::MapBase<std::string, Row>* findKeyedTable(std::string_view name);
};

// The parsed document; null until the configuration is loaded.
inline std::shared_ptr<AllDbType> allDbs;

// A member of the document that does not fit its table or row type. `key` is the row's key or
// id (empty for the table itself and in the plain array), `position` the row's place in a list.
struct CfgProblem {
  std::string table;
  std::string key;
  int position = -1;
  std::string member;
  std::string reason;
  bool missingTable = false;
  // The table is present but not of its kind (an array for a keyed table, a row list that is no
  // list): the document leaves it unusable.
  bool wrongTable = false;

  // "<table> [<key>][<position>] <member>: <reason>" with the parts that are set.
  std::string text() const;
};

// Reads a whole document. Rows that are not objects are skipped; a member of the wrong kind keeps
// its default; a missing table reads as empty. Every such fault is appended to `problems`.
// Throws platform::JsonError when the document is not a JSON object.
std::shared_ptr<AllDbType> parseAllDbs(const platform::Json& doc, std::vector<CfgProblem>& problems);

// Document members that name no table, and row members that no row type has (for the validator;
// the loader ignores both).
void findUnknownMembers(const platform::Json& doc, std::vector<CfgProblem>& problems);

// Upper bounds of the row members that set how much work a battle does at once: the pickups
// one ring of a map's drop row keeps on the ground, a weapon's volley, a wave row's monsters.
// parseAllDbs cuts a value above its bound to the bound, with one problem naming the row.
inline constexpr int kMaxDropCount = 200;
inline constexpr int kMaxVolley = 64;
inline constexpr int kMaxWaveCount = 100000;

// Copies every adv_banner_int_db row into adv_db under the same key, after adv_db's own rows.
// A key that adv_db already has is a fault of the data: it is reported and adv_db keeps its row.
void mergeAdvTables(AllDbType& all, std::vector<CfgProblem>& problems);

// The document names of all 45 tables, in member order.
const std::vector<std::string>& tableNames();

// ---- accessors -------------------------------------------------------------------------------
// The _map/_arr accessors answer an empty table while nothing is loaded.
#define DB_ACCESSORS_KEYED(t)                \
  db_d::t##_map& get_##t##_map();            \
  std::shared_ptr<db_d::t> get_##t(const std::string& key);
#define DB_ACCESSORS_PER_ID(t)               \
  db_d::t##_map& get_##t##_map();            \
  std::shared_ptr<db_d::t> get_##t(const std::string& id, int position);
#define DB_ACCESSORS_ARRAY(t)                \
  db_d::t##_arr& get_##t##_arr();            \
  std::shared_ptr<db_d::t> get_##t(int index);
#define DB_ACCESSORS(kind, t, key) DB_ACCESSORS_##kind(t)
DB_ALL_TABLES(DB_ACCESSORS)
#undef DB_ACCESSORS
#undef DB_ACCESSORS_KEYED
#undef DB_ACCESSORS_PER_ID
#undef DB_ACCESSORS_ARRAY

template <class Row>
db_d::MapBase<std::string, Row>* AllDbType::findKeyedTable(std::string_view name) {
#define DB_FIND_KEYED(t)                                                  \
  if constexpr (std::is_same_v<Row, db_d::t>)                             \
    if (name == #t) return &t;
#define DB_FIND_PER_ID(t)
#define DB_FIND_ARRAY(t)
#define DB_FIND(kind, t, key) DB_FIND_##kind(t)
  DB_ALL_TABLES(DB_FIND)
#undef DB_FIND
#undef DB_FIND_KEYED
#undef DB_FIND_PER_ID
#undef DB_FIND_ARRAY
  return nullptr;
}

}  // namespace db
