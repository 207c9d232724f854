#include "progression/quest/mQuest.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "progression/quest/mGoal.h"

namespace {
const int kResetHook = platform::registerResetHook("mQuest", [] { mQuest::resetForTests(); });
}

void mQuest::start() {
  Inst = platform::Ptr<mQuest>::from(this);
  prepareData();
  loadRecord();
  // The goal table is loaded by now (mGoal starts first), so re-registering keeps counts.
  for (const auto& [id, row] : db::get_quest_db_map()) {
    if (row->type != QUEST_TYPE::MAIN && row->type != QUEST_TYPE::ACHIEVEMENT) continue;
    if (!m_data.count(id)) accept(id, false);
  }
}

void mQuest::prepareData() {
  m_allQuestWithType.clear();
  for (int type = QUEST_TYPE::MAIN; type <= QUEST_TYPE::WEEK; ++type) m_allQuestWithType[type];
  for (const auto& [id, row] : db::get_quest_db_map()) m_allQuestWithType[row->type].push_back(row);
  for (auto& [type, rows] : m_allQuestWithType)
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
}

void mQuest::loadRecord() {
  m_data = Tools::safeParseJson<std::map<std::string, QuestRecordItem>>(FileRecord::getData(kSaveKey).value_or(""));
}

void mQuest::saveRecord() { FileRecord::setData(kSaveKey, platform::codec::dumpJson(platform::Json(m_data))); }

const QuestRecordItem* mQuest::query(const std::string& questId) const {
  auto it = m_data.find(questId);
  return it == m_data.end() ? nullptr : &it->second;
}

bool mQuest::accept(const std::string& questId, bool coverBefore) {
  auto row = db::get_quest_db(questId);
  if (!row) return false;
  bool first = true;
  if (auto old = m_data.find(questId); old != m_data.end()) {
    if (!coverBefore) return false;
    for (const auto& goal : row->goals) mGoal::unregister(goal);
    if (row->goals.empty()) platform::log::error(fmt::format("任务[{}]目标为空，请检查配置表", questId));
    first = old->second.state == QUEST_STATE::FINISHED ? false : old->second.first;
  }
  for (const auto& goal : row->goals) mGoal::register_(goal, GoalUserData{GOAL_TYPE::QUEST, questId});

  QuestRecordItem record{row->goals.empty() ? QUEST_STATE::COMMITABLE : QUEST_STATE::UPDATABLE, first};
  m_data[questId] = record;
  auto e = std::make_shared<QuestStateChangeEvent>();
  e->state = record.state;
  e->questDb = row;
  QFEventDispatcher::DispatchEventImm(MSG::QUEST_STATE_CHANGE, e);
  saveRecord();
  return true;
}

void mQuest::resetForTests() { Inst.reset(); }
