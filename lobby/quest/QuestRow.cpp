/*
 * Keeps a row in step with its quest: one listener applies matching state changes, and
 * recordedState supplies the starting state.
 */
#include "lobby/quest/QuestRow.h"

#include <any>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"

void QuestRow::onCreate() {
  QFEventDispatcher::RegisterEvent(MSG::QUEST_STATE_CHANGE, this, [this](const std::any& data) {
    auto* e = std::any_cast<std::shared_ptr<QuestStateChangeEvent>>(&data);
    // A row that has no quest yet, or shows another one, ignores the event.
    if (!e || !*e || !(*e)->questDb || !questDb || (*e)->questDb->id != questDb->id) return;
    questState = (*e)->state;
    showState();
  });
}

QUEST_STATE QuestRow::recordedState(QUEST_STATE fallback) const {
  const QuestRecordItem* record = mQuest::Inst && questDb ? mQuest::Inst->query(questDb->id) : nullptr;
  return record ? record->state : fallback;
}
