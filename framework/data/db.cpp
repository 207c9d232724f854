/*
 * Turns the JSON configuration document into typed tables, checks them and serves lookups of their
 * rows. parseAllDbs fills a fresh AllDbType table by table, collecting faults as CfgProblem
 * entries rather than stopping, then caps oversized counts. mergeAdvTables works on that filled
 * result, so it has to come after parsing, while findUnknownMembers needs only the raw document.
 * The accessors read through the shared allDbs pointer; until it is set they give empty tables and
 * null rows. DB_ALL_TABLES drives parsing, the unknown-member check and the accessors alike, so
 * one list keeps them in step.
 */
#include "framework/data/db.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/codec/Fields.h"
#include "platform/core/Log.h"

namespace db {

namespace {

using platform::Json;
namespace codec = platform::codec;

// Called by the row getters on a miss. It only logs: the getter still returns null, so the caller
// has to test the row.
void logMiss(std::string_view table, std::string_view keyName, std::string_view value) {
  platform::log::error(fmt::format("can't find data in {} by {} [{}]", table, keyName, value));
}

// Reads one row; member faults are reported and leave the member at its default.
template <class Row>
std::shared_ptr<Row> readRow(const Json& j, const std::string& table, const std::string& key, int position,
                             std::vector<CfgProblem>& problems) {
  // Null is returned only for a value that isn't an object; bad members still yield a row. The
  // callers differ in what they do with null: parseKeyed drops the row, parseList puts a default
  // one in its place.
  if (!j.is_object()) {
    problems.push_back({table, key, position, "", fmt::format("expected a row object, found {}", codec::jsonKindName(j))});
    return nullptr;
  }
  auto row = std::make_shared<Row>();
  std::vector<std::string> faults;
  codec::ReadOptions options;
  options.problems = &faults;
  codec::readJson(j, *row, options);
  // Each fault is split at its first ": " into member and reason, so "hp: wrong kind" gives member
  // "hp" and reason "wrong kind". A fault without that separator is kept whole as the reason, with
  // the member left empty. Later colons stay inside the reason.
  for (const auto& fault : faults) {
    auto colon = fault.find(": ");
    if (colon == std::string::npos)
      problems.push_back({table, key, position, "", fault});
    else
      problems.push_back({table, key, position, fault.substr(0, colon), fault.substr(colon + 2)});
  }
  return row;
}

// The result points into doc, so doc must outlive its use. An explicit null counts as a missing
// table, and both cases are reported with the first of the two trailing flags set; a table of the
// wrong JSON kind is reported by the callers with the second flag instead.
const Json* findTable(const Json& doc, const std::string& table, std::vector<CfgProblem>& problems) {
  auto it = doc.find(table);
  if (it == doc.end() || it->is_null()) {
    problems.push_back({table, "", -1, "", "table missing from the document", true});
    return nullptr;
  }
  return &*it;
}

template <class Row>
void parseKeyed(const Json& doc, const std::string& table, db_d::MapBase<std::string, Row>& out,
                std::vector<CfgProblem>& problems) {
  const Json* member = findTable(doc, table, problems);
  if (!member) return;
  // A table of the wrong kind is reported once and left empty; the other tables are still parsed.
  if (!member->is_object()) {
    problems.push_back(
        {table, "", -1, "", fmt::format("expected an object of rows, found {}", codec::jsonKindName(*member)), false, true});
    return;
  }
  for (auto it = member->begin(); it != member->end(); ++it) {
    // A broken keyed row is left out, so lookups of its key log the usual miss.
    if (auto row = readRow<Row>(it.value(), table, it.key(), -1, problems)) out.set(it.key(), std::move(row));
  }
}

// Positions carry meaning (levels, reason codes), so a broken row in a list keeps its place as a
// row of defaults.
template <class Row>
void parseList(const Json& arr, const std::string& table, const std::string& key,
               db_d::ArrBase<Row>& out, std::vector<CfgProblem>& problems) {
  for (size_t i = 0; i < arr.size(); ++i) {
    auto row = readRow<Row>(arr[i], table, key, static_cast<int>(i), problems);
    // For a list such as [row, 5, row], the 5 is reported at position 1 and stored as a row of
    // defaults, which keeps the last row at index 2. Dropping it would shift the last row to index
    // 1 and change what its position means.
    out.add(row ? std::move(row) : std::make_shared<Row>());
  }
}

template <class Row>
void parsePerId(const Json& doc, const std::string& table,
                db_d::MapBase<std::string, db_d::ArrBase<Row>>& out, std::vector<CfgProblem>& problems) {
  const Json* member = findTable(doc, table, problems);
  if (!member) return;
  if (!member->is_object()) {
    problems.push_back({table, "", -1, "",
                        fmt::format("expected an object of row lists, found {}", codec::jsonKindName(*member)), false,
                        true});
    return;
  }
  for (auto it = member->begin(); it != member->end(); ++it) {
    // Only this id is skipped, so a later lookup of it misses; the ids after it are still read.
    if (!it.value().is_array()) {
      problems.push_back({table, it.key(), -1, "",
                          fmt::format("expected a list of rows, found {}", codec::jsonKindName(it.value())), false, true});
      continue;
    }
    // The list is stored even when it is empty, so an id with [] is present in the table but has
    // no rows.
    auto list = std::make_shared<db_d::ArrBase<Row>>();
    parseList(it.value(), table, it.key(), *list, problems);
    out.set(it.key(), std::move(list));
  }
}

template <class Row>
void parseArray(const Json& doc, const std::string& table, db_d::ArrBase<Row>& out,
                std::vector<CfgProblem>& problems) {
  const Json* member = findTable(doc, table, problems);
  if (!member) return;
  if (!member->is_array()) {
    problems.push_back(
        {table, "", -1, "", fmt::format("expected a list of rows, found {}", codec::jsonKindName(*member)), false, true});
    return;
  }
  // The key stays empty because these rows are identified by position alone.
  parseList(*member, table, "", out, problems);
}

// Compares the row's JSON member names with the fields registered for Row. Values of the wrong
// kind are passed over silently here and in the three helpers below, since parsing already reports
// them and a second entry would only repeat the fault.
template <class Row>
void unknownInRow(const Json& row, const std::string& table, const std::string& key, int position,
                  std::vector<CfgProblem>& problems) {
  if (!row.is_object()) return;
  for (auto it = row.begin(); it != row.end(); ++it)
    if (!codec::containField<Row>(it.key()))
      problems.push_back({table, key, position, it.key(), "no such member in the row type"});
}

template <class Row>
void unknownKeyed(const Json& member, const std::string& table, std::vector<CfgProblem>& problems) {
  if (!member.is_object()) return;
  for (auto it = member.begin(); it != member.end(); ++it) unknownInRow<Row>(it.value(), table, it.key(), -1, problems);
}

template <class Row>
void unknownPerId(const Json& member, const std::string& table, std::vector<CfgProblem>& problems) {
  if (!member.is_object()) return;
  for (auto it = member.begin(); it != member.end(); ++it) {
    if (!it.value().is_array()) continue;
    for (size_t i = 0; i < it.value().size(); ++i)
      unknownInRow<Row>(it.value()[i], table, it.key(), static_cast<int>(i), problems);
  }
}

template <class Row>
void unknownArray(const Json& member, const std::string& table, std::vector<CfgProblem>& problems) {
  if (!member.is_array()) return;
  for (size_t i = 0; i < member.size(); ++i) unknownInRow<Row>(member[i], table, "", static_cast<int>(i), problems);
}

// Cuts a member above its bound to the bound, naming the row.
void bound(int& value, int limit, const std::string& table, const std::string& key, int position, const char* member,
           std::vector<CfgProblem>& problems) {
  // Only the upper side is limited: with a limit of 100, 250 is reported and becomes 100, while
  // 100 and any negative value pass unchanged.
  if (value <= limit) return;
  problems.push_back({table, key, position, member, fmt::format("{} is above the bound {}; read as {}", value, limit, limit)});
  value = limit;
}

// Calls fn with each non-null row, its id and its position. The row is passed by reference, so a
// change made by fn lands in the stored table.
template <class Row, class Fn>
void boundPerId(db_d::MapBase<std::string, db_d::ArrBase<Row>>& table, Fn&& fn) {
  for (auto& [id, rows] : table) {
    if (!rows) continue;
    for (int i = 0; i < rows->size(); ++i)
      if (auto row = rows->get(i)) fn(*row, id, i);
  }
}

// Both wave tables are capped separately, so a problem names the table the row was written in.
// Keyed weapon rows have no position and pass -1.
void boundContent(AllDbType& all, std::vector<CfgProblem>& problems) {
  boundPerId(all.map_drop_item_db, [&](db_d::map_drop_item_db& r, const std::string& id, int i) {
    bound(r.count1, kMaxDropCount, "map_drop_item_db", id, i, "count1", problems);
    bound(r.count2, kMaxDropCount, "map_drop_item_db", id, i, "count2", problems);
    bound(r.count3, kMaxDropCount, "map_drop_item_db", id, i, "count3", problems);
  });
  for (auto& [id, row] : all.weapon_db) {
    if (!row) continue;
    bound(row->bulletCount, kMaxVolley, "weapon_db", id, -1, "bulletCount", problems);
    bound(row->bulletMaxCount, kMaxVolley, "weapon_db", id, -1, "bulletMaxCount", problems);
  }
  boundPerId(all.monster_wave_db, [&](db_d::monster_wave_db& r, const std::string& id, int i) {
    bound(r.count, kMaxWaveCount, "monster_wave_db", id, i, "count", problems);
  });
  boundPerId(all.monster_wave2_db, [&](db_d::monster_wave2_db& r, const std::string& id, int i) {
    bound(r.count, kMaxWaveCount, "monster_wave2_db", id, i, "count", problems);
  });
}

}  // namespace

// Builds the place from the parts that are set, then adds the reason. Table "level_db", key "m1",
// position 2 and member "exp" give "level_db [m1][2] exp: " plus the reason; without a key the
// same entry starts "level_db [2] exp: ". A negative position is left out, and with no place at
// all the reason stands alone.
std::string CfgProblem::text() const {
  std::string out = table;
  if (!key.empty()) out += " [" + key + "]";
  if (position >= 0) out += (key.empty() ? " [" : "[") + std::to_string(position) + "]";
  if (!member.empty()) out += " " + member;
  return out.empty() ? reason : out + ": " + reason;
}

// Built on the first call and then shared; the names are in DB_ALL_TABLES order.
const std::vector<std::string>& tableNames() {
  static const std::vector<std::string> names = {
#define DB_NAME(kind, t, key) #t,
      DB_ALL_TABLES(DB_NAME)
#undef DB_NAME
  };
  return names;
}

// Throws only when the document itself isn't an object, as no table could then be looked up.
// Otherwise the result is non-null, and the caller has to look at problems to learn what was
// missing, dropped or capped.
std::shared_ptr<AllDbType> parseAllDbs(const Json& doc, std::vector<CfgProblem>& problems) {
  if (!doc.is_object())
    throw platform::JsonError(fmt::format("the configuration document is {}, not an object", codec::jsonKindName(doc)));
  auto all = std::make_shared<AllDbType>();
// The table name t serves both as the JSON member name and as the AllDbType member, so the two
// must be spelled alike. The kind in DB_ALL_TABLES is pasted onto DB_PARSE_ to choose the reader
// for the table's shape.
#define DB_PARSE_KEYED(t) parseKeyed(doc, #t, all->t, problems);
#define DB_PARSE_PER_ID(t) parsePerId(doc, #t, all->t, problems);
#define DB_PARSE_ARRAY(t) parseArray(doc, #t, all->t, problems);
#define DB_PARSE(kind, t, key) DB_PARSE_##kind(t)
  DB_ALL_TABLES(DB_PARSE)
#undef DB_PARSE
#undef DB_PARSE_KEYED
#undef DB_PARSE_PER_ID
#undef DB_PARSE_ARRAY
  boundContent(*all, problems);
  return all;
}

// Reports names in the document that no table or row type knows, such as a misspelt member, which
// parsing would otherwise leave unread. It changes no table.
void findUnknownMembers(const Json& doc, std::vector<CfgProblem>& problems) {
  if (!doc.is_object()) return;
  const auto& names = tableNames();
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (std::find(names.begin(), names.end(), it.key()) == names.end())
      problems.push_back({it.key(), "", -1, "", "no such table"});
// These three use the iterator it that DB_UNKNOWN declares in its if statement, so they work only
// inside that macro.
#define DB_UNKNOWN_KEYED(t) unknownKeyed<db_d::t>(*it, #t, problems);
#define DB_UNKNOWN_PER_ID(t) unknownPerId<db_d::t>(*it, #t, problems);
#define DB_UNKNOWN_ARRAY(t) unknownArray<db_d::t>(*it, #t, problems);
// Absent tables are skipped here because findTable reports them during parsing.
#define DB_UNKNOWN(kind, t, key)                 \
  if (auto it = doc.find(#t); it != doc.end()) { \
    DB_UNKNOWN_##kind(t)                         \
  }
  DB_ALL_TABLES(DB_UNKNOWN)
#undef DB_UNKNOWN
#undef DB_UNKNOWN_KEYED
#undef DB_UNKNOWN_PER_ID
#undef DB_UNKNOWN_ARRAY
}

// Adds the rows of adv_banner_int_db to adv_db as new, converted rows; the source table keeps its
// own. When both hold a key, the adv_db row wins and the clash is reported. Running it twice on
// the same tables would therefore report every key as a clash.
void mergeAdvTables(AllDbType& all, std::vector<CfgProblem>& problems) {
  for (const auto& [key, row] : all.adv_banner_int_db) {
    if (all.adv_db.contains(key)) {
      problems.push_back({"adv_banner_int_db", key, -1, "", "the key is also a key of adv_db; adv_db keeps its own row"});
      continue;
    }
    all.adv_db.set(key, std::make_shared<db_d::adv_db>(codec::convertType<db_d::adv_db>(*row)));
  }
}

// ---- accessors -------------------------------------------------------------------------------

#define DB_DEFINE_KEYED(t, keyName)                                   \
  db_d::t##_map& get_##t##_map() {                                    \
    if (allDbs) return allDbs->t;                                     \
    static db_d::t##_map empty;                                       \
    empty.clear();                                                    \
    return empty;                                                     \
  }                                                                   \
  std::shared_ptr<db_d::t> get_##t(const std::string& key) {          \
    auto row = allDbs ? allDbs->t.get(key) : nullptr;                 \
    if (!row) logMiss(#t, #keyName, key);                             \
    return row;                                                       \
  }
// An unset allDbs, an unknown id and a position without a row all end the same way: one logged
// miss and a null result.
#define DB_DEFINE_PER_ID(t, keyName)                                  \
  db_d::t##_map& get_##t##_map() {                                    \
    if (allDbs) return allDbs->t;                                     \
    static db_d::t##_map empty;                                       \
    empty.clear();                                                    \
    return empty;                                                     \
  }                                                                   \
  std::shared_ptr<db_d::t> get_##t(const std::string& id, int position) { \
    auto list = allDbs ? allDbs->t.get(id) : nullptr;                 \
    auto row = list ? list->get(position) : nullptr;                  \
    if (!row) logMiss(#t, #keyName, std::to_string(position));        \
    return row;                                                       \
  }
// As in the other two kinds, the fallback table is emptied on every call, so anything a caller
// wrote into it earlier is gone. With allDbs set, the reference is to the live table, and changes
// through it are seen by later lookups.
#define DB_DEFINE_ARRAY(t, keyName)                                   \
  db_d::t##_arr& get_##t##_arr() {                                    \
    if (allDbs) return allDbs->t;                                     \
    static db_d::t##_arr empty;                                       \
    empty = {};                                                       \
    return empty;                                                     \
  }                                                                   \
  std::shared_ptr<db_d::t> get_##t(int index) {                       \
    auto row = allDbs ? allDbs->t.get(index) : nullptr;               \
    if (!row) logMiss(#t, #keyName, std::to_string(index));           \
    return row;                                                       \
  }
// keyName only feeds the text of the miss log; it has no part in the lookup.
#define DB_DEFINE(kind, t, keyName) DB_DEFINE_##kind(t, keyName)
DB_ALL_TABLES(DB_DEFINE)
#undef DB_DEFINE
#undef DB_DEFINE_KEYED
#undef DB_DEFINE_PER_ID
#undef DB_DEFINE_ARRAY

}  // namespace db
