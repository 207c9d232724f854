// The developer list chooser: columns from the wanted width, the exact filter, the positions the
// rows report, and which callback each way out calls.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/dialogs/EditorList.h"
#include "platform/ui/GBasic.h"
#include "tests/devtools/DevFixture.h"

namespace {

// Opens the list chooser with callbacks that record into the fixture: a chosen row appends its
// index to selected, a cancel raises cancels. The tests type into the filter, click rows or the
// close button, and compare these two records with what the list showed. The key rule is that a
// reported index refers to the opener's list, not to the filtered rows on screen.
class DevListDialog : public DevTest {
 protected:
  std::shared_ptr<EditorList> open(const std::vector<std::string>& items, int width = 100) {
    EditorList::openList(
        items, [this](int i) { selected.push_back(i); }, width, [this] { ++cancels; });
    runFrames(3);
    auto list = Director::findPanel<EditorList>();
    // Only EXPECT works here, since gtest's ASSERT macros need a function returning void; the
    // tests therefore assert the returned pointer themselves before using it.
    EXPECT_TRUE(list && list->isLoaded());
    return list;
  }
  // Reads the texts from the row objects in child order, not from allItems, so a filter is judged
  // by what the list displays.
  static std::vector<std::string> shown(EditorList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.scrollList->numChildren(); ++i) out.push_back(list.scrollList->getChildAt(i)->text());
    return out;
  }
  std::vector<int> selected;
  int cancels = 0;
};

const std::vector<std::string> kBosses = {"1026", "b_101", "b_102", "b_103", "b_104"};

TEST_F(DevListDialog, ColumnsComeFromTheWantedWidthOfTheUsableWidth) {
  struct Case {
    int width;
    int columns;
    float itemWidth;
  } cases[] = {{100, 5, 116}, {250, 2, 290}, {500, 1, 580}, {700, 1, 580}, {0, 1, 580}, {-5, 1, 580}};
  for (const auto& c : cases) {
    auto list = open(kBosses, c.width);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->scrollList->width(), 600);
    EXPECT_EQ(list->scrollList->columnCount, c.columns) << c.width;
    EXPECT_FLOAT_EQ(list->itemWidth, c.itemWidth) << c.width;
    EXPECT_FLOAT_EQ(list->scrollList->getChildAt(0)->width(), c.itemWidth);
    EXPECT_FLOAT_EQ(list->scrollList->getChildAt(0)->height(), 50);
    EXPECT_TRUE(list->scrollList->isVirtual());
    // Closed before the next case, so that findPanel in open() returns the new list and not this
    // one.
    list->close(true);
    runFrames(2);
  }
}

TEST_F(DevListDialog, FilterShowsWholeEntriesAndARowReportsItsPlaceInTheOpenersList) {
  auto list = open(kBosses);
  ASSERT_TRUE(list);
  EXPECT_EQ(shown(*list), kBosses);
  list->input->typeText("b_1");
  EXPECT_TRUE(shown(*list).empty());
  list->input->typeText("b_102");
  EXPECT_EQ(shown(*list), std::vector<std::string>{"b_102"});
  list->input->typeText("");
  EXPECT_EQ(shown(*list), kBosses);
  list->input->typeText("b_102");
  // The filter leaves one row, so the click is on row 0, yet the callback must get 2, the place of
  // "b_102" in kBosses.
  ASSERT_TRUE(clickRow(list->scrollList, 0));
  runFrames(2);
  EXPECT_EQ(selected, std::vector<int>{2});
  EXPECT_EQ(cancels, 0);
  EXPECT_FALSE(Director::findPanel<EditorList>());
}

// Filtering by "a" leaves places 0 and 2 as rows 0 and 1. Searching the opener's list for the
// clicked text would report 0 both times, so a row has to carry its own index.
TEST_F(DevListDialog, EqualEntriesEachReportTheirOwnPlace) {
  for (int row : {0, 1}) {
    auto list = open({"a", "b", "a"});
    ASSERT_TRUE(list);
    list->input->typeText("a");
    ASSERT_EQ(shown(*list), (std::vector<std::string>{"a", "a"}));
    ASSERT_TRUE(clickRow(list->scrollList, row));
    runFrames(2);
  }
  EXPECT_EQ(selected, (std::vector<int>{0, 2}));
}

TEST_F(DevListDialog, CloseCallsOnlyTheCancel) {
  auto list = open(kBosses);
  ASSERT_TRUE(list);
  ASSERT_TRUE(testing_support::UiDriver::click(list->btnClose));
  runFrames(2);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(logs.contains("---> on_click_btnClose"));
  EXPECT_FALSE(Director::findPanel<EditorList>());
}

TEST_F(DevListDialog, TheListFormReadsTheOpenersListAndTheArrayFormACopy) {
  auto items = std::make_shared<std::vector<std::string>>(kBosses);
  EditorList::openList(items, nullptr, 100, nullptr);
  runFrames(3);
  auto list = Director::findPanel<EditorList>();
  ASSERT_TRUE(list);
  // Compares the pointers: this form shares the opener's vector. The form used by open() is
  // compared by content further down.
  EXPECT_EQ(list->allItems, items);
  EXPECT_EQ(list->PANEL_NAME(), "无效界面");
  EXPECT_EQ(list->panelLayer, PANEL_LAYER::UI);
  ASSERT_TRUE(clickRow(list->scrollList, 3));  // no callbacks: closes only
  runFrames(2);
  EXPECT_FALSE(Director::findPanel<EditorList>());
  EXPECT_EQ(*items, kBosses);

  auto copied = open(kBosses);
  ASSERT_TRUE(copied);
  EXPECT_EQ(*copied->allItems, kBosses);
}

}  // namespace
