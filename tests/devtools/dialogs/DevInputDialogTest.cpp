// The developer text input: the title, OK passing the text (also an empty one), cancel calling
// nothing, and the developer panel's skill row.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "devtools/dialogs/EditorInput.h"
#include "platform/ui/GBasic.h"
#include "tests/devtools/DevFixture.h"

namespace {

// Opens the developer text dialog as its callers do, drives it with typed text and button clicks,
// and checks what comes back. open() hands the dialog a callback that appends to answers, so the
// vector keeps the confirmed texts in order and a cancel shows as no new entry. The last test
// reaches the dialog through the developer panel, where the typed text is a skill id.
class DevInputDialog : public DevTest {
 protected:
  std::shared_ptr<EditorInput> open(const std::string& title = "标题") {
    EditorInput::openInput([this](const std::string& text) { answers.push_back(text); }, title);
    runFrames(3);
    auto dialog = Director::findPanel<EditorInput>();
    EXPECT_TRUE(dialog && dialog->isLoaded());
    return dialog;
  }
  std::vector<std::string> answers;
};

TEST_F(DevInputDialog, OkPassesTheTextAlsoWhenEmptyAndCancelCallsNothing) {
  auto dialog = open();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->textTitle->text(), "标题");
  EXPECT_EQ(dialog->PANEL_NAME(), "EditorInput");
  dialog->input->typeText("1001");
  ASSERT_TRUE(testing_support::UiDriver::click(dialog->buttonOk));
  runFrames(2);
  EXPECT_FALSE(Director::findPanel<EditorInput>());

  // Nothing is typed this time: OK still calls the callback, with an empty string, so an opener
  // has to expect empty text.
  dialog = open();
  ASSERT_TRUE(testing_support::UiDriver::click(dialog->buttonOk));
  runFrames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"1001", ""}));

  dialog = open();
  dialog->input->typeText("ignored");
  ASSERT_TRUE(testing_support::UiDriver::click(dialog->buttonNo));
  runFrames(2);
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_FALSE(Director::findPanel<EditorInput>());
}

// Opening through the Director skips openInput, so inputContext stays empty. OK then has no
// callback to call and must still close the dialog.
TEST_F(DevInputDialog, OpenedWithoutARequestShowsNoTitleAndOkCallsNothing) {
  Director::openPanel<EditorInput>();
  runFrames(3);
  auto dialog = Director::findPanel<EditorInput>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->textTitle->text(), "");
  EXPECT_FALSE(dialog->inputContext);
  ASSERT_TRUE(testing_support::UiDriver::click(dialog->buttonOk));
  runFrames(2);
  EXPECT_FALSE(Director::findPanel<EditorInput>());
}

TEST_F(DevInputDialog, TheSkillRowGivesTheTypedSkillAndNamesAnUnknownOne) {
  inBattle();
  ASSERT_TRUE(clickPanelRow("添加技能"));
  runFrames(3);
  auto dialog = Director::findPanel<EditorInput>();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->textTitle->text(), "输入技能id");
  dialog->input->typeText("nope");
  ASSERT_TRUE(testing_support::UiDriver::click(dialog->buttonOk));
  runFrames(2);
  EXPECT_TRUE(logs.contains("找不到技能id:[nope]"));
  // The unknown id is only logged; the hero's skills must not gain an entry for it.
  EXPECT_FALSE(GameManager::Inst->hero->containsSkill("nope"));
}

}  // namespace
