// What the daily and the weekly quest rows share: the quest a row shows, its state, and following
// that quest's "QUEST_STATE_CHANGE" while the row lives, so a claim or a cancel shows at once
// without refilling the list.
#pragma once

#include <memory>

#include "framework/data/ItemTables.h"
#include "framework/ui/CustomComponent.h"
#include "progression/quest/mQuest.h"

class QuestRow : public CustomComponent {
 public:
  void onCreate() override;

  QUEST_STATE questState;
  // Null until setData finds the quest's row.
  std::shared_ptr<db_d::quest_db> questDb;

 protected:
  explicit QuestRow(QUEST_STATE initial) : questState(initial) {}
  // Shows questState: the controller page (and the weekly row's button title).
  virtual void showState() = 0;
  // The recorded state of the row's quest, or `fallback` without a record.
  QUEST_STATE recordedState(QUEST_STATE fallback) const;
};
