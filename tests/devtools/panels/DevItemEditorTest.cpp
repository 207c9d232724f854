// The developer item editor on the shipped item table and a fresh record: its rows, the pick,
// adding and subtracting, and the tips.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/panels/DebugItem.h"
#include "framework/data/db.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GComboBox.h"
#include "progression/inventory/mItem.h"
#include "tests/devtools/DevFixture.h"

namespace {

// Opens the item editor from the developer panel in the lobby and works it like a user: pick a
// row, type an amount, press add. SetUp leaves the loaded editor in the fixture, and the helpers
// act on it. Results are read from three places that have to agree: the row text, the amount in
// mItem and the last tip. The picked id is state kept by the editor apart from the visible rows,
// so it outlives a change of item type.
class DevItemEditor : public DevTest {
 protected:
  void SetUp() override {
    DevTest::SetUp();
    inLobby();
    ASSERT_TRUE(clickPanelRow("物品"));
    runFrames(3);
    editor = Director::findPanel<DebugItem>();
    ASSERT_TRUE(editor && editor->isLoaded());
  }
  std::string row(int i) const { return editor->itemScroll->getChildAt(i)->text(); }
  // The rows follow the order of _allItems, so an index found there can be clicked in the list. An
  // id absent from the current type gives -1.
  int rowOf(const std::string& id) const {
    auto it = std::find(editor->_allItems.begin(), editor->_allItems.end(), id);
    return it == editor->_allItems.end() ? -1 : static_cast<int>(it - editor->_allItems.begin());
  }
  void pick(const std::string& id) {
    ASSERT_TRUE(clickRow(editor->itemScroll, rowOf(id))) << id;
    runFrames(1);
  }
  void add(const std::string& text) {
    editor->inputBox->typeText(text);
    ASSERT_TRUE(testing_support::UiDriver::click(editor->btnAdd));
    runFrames(30);  // past the button's debounce
  }
  std::shared_ptr<DebugItem> editor;
};

TEST_F(DevItemEditor, OpensOnTheCurrenciesWithIdNameAndAmount) {
  EXPECT_EQ(editor->PANEL_NAME(), "debugbase");
  EXPECT_EQ(editor->panelLayer, PANEL_LAYER::TOP);
  EXPECT_EQ(editor->options->titleText->text(), "物品类型");
  // The expected ids are collected from the item table by type 1 in the map's own order, so the
  // check follows the data and also covers the order of the rows.
  std::vector<std::string> currencies;
  for (const auto& [id, r] : db::get_item_db_map())
    if (r->type == 1) currencies.push_back(id);
  EXPECT_EQ(editor->_allItems, currencies);
  ASSERT_EQ(editor->itemScroll->numChildren(), static_cast<int>(currencies.size()));
  EXPECT_EQ(row(1), "[2]item_name_2    100");
}

TEST_F(DevItemEditor, AddAndSubtractThroughTheInventoryWithTheirTips) {
  // Without a picked item the amount has no target, and the editor answers with a tip only.
  add("100");
  EXPECT_EQ(tips.back(), "先选择一个物品.");
  pick("2");
  EXPECT_EQ(tips.back(), "选中[2]");
  EXPECT_EQ(editor->_curSelectItem, "2");
  add("100");
  EXPECT_EQ(row(rowOf("2")), "[2]item_name_2    200");
  EXPECT_EQ(tips.back(), "改变[2]数量100");
  // A negative number subtracts through the same button: 100 held, plus 100, minus 50 leaves 150.
  add("-50");
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), 150);
  EXPECT_EQ(tips.back(), "改变[2]数量-50");
  // Text that is no number must be ignored silently, so the number of tips is compared and not
  // just the last one.
  const size_t tipCount = tips.size();
  add("abc");
  EXPECT_EQ(tips.size(), tipCount);
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), 150);
}

// The fresh record holds none of item "1", so taking 50 is refused: the amount stays 0 instead of
// going negative, and the tip names the item.
TEST_F(DevItemEditor, SubtractingMoreThanHeldChangesNothingAndSaysNotEnough) {
  pick("1");
  add("-50");
  EXPECT_EQ(mItem::Inst->getItemAmount("1"), 0);
  EXPECT_EQ(tips.back(), platform::codec::formatText(ObjExtentions::Lang("47"), ObjExtentions::Lang("item_name_1")));
  EXPECT_EQ(row(rowOf("1")), "[1]item_name_1    0");
}

TEST_F(DevItemEditor, APickStaysAcrossATypeChangeUntilARowIsClicked) {
  pick("2");
  // The tabs count from 0 and the item types from 1, so tab 1 selects type 2.
  editor->options->tab->choose(1);  // "物品"
  EXPECT_EQ(editor->_curItemType, 2);
  EXPECT_EQ(editor->_curSelectItem, "2");
  EXPECT_EQ(editor->itemScroll->numChildren(), 0);  // the shipped table has no type-2 item
  // No row is visible now, yet the add still goes to item "2" and raises it from 100 to 110.
  add("10");
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), 110);
  editor->options->tab->choose(0);
  EXPECT_EQ(row(rowOf("2")), "[2]item_name_2    110");
  pick("3");
  EXPECT_EQ(editor->_curSelectItem, "3");
}

TEST_F(DevItemEditor, CloseButtonClosesTheEditor) {
  ASSERT_TRUE(testing_support::UiDriver::click(editor->btnClose));
  runFrames(2);
  EXPECT_FALSE(Director::findPanel<DebugItem>());
}

}  // namespace
