/*
 * Opens PanelDialog with a DialogContext and checks which buttons show, which action runs and how
 * the battle pause is held. The context travels to the dialog in a std::any as a shared pointer,
 * and its callbacks count into the fixture. A click starts a close animation, so tests run some
 * frames before they expect the dialog to be disposed. The fixture counters are not reset between
 * two dialogs of one test, so later checks see sums.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/data/FileRecord.h"
#include "framework/ui/PanelDialog.h"
#include "tests/support/ScreensFixture.h"

using testing_support::UiDriver;

namespace {

class DialogTest : public ScreensTest {
 protected:
  std::shared_ptr<PanelDialog> open(std::shared_ptr<DialogContext> ctx) {
    auto d = Director::openPanel<PanelDialog>(std::any(ctx), nullptr);
    runFrames(40);  // package load, build and open animation
    return d;
  }
  std::shared_ptr<DialogContext> ctxWith(bool withNo) {
    auto c = std::make_shared<DialogContext>();
    c->desc = "Really?";
    c->onYes = [this] { ++yes; };
    // An absent onNo is what hides the No button, so it is left empty and not set to a function
    // that does nothing.
    if (withNo) c->onNo = [this] { ++no; };
    c->onClose = [this] { ++closed; };
    return c;
  }
  int yes = 0, no = 0, closed = 0;
};

TEST_F(DialogTest, WithoutOnNoOnlyYesAndCloseShowAndEmptyTextsKeepTheItem) {
  auto d = open(ctxWith(false));
  ASSERT_TRUE(d->isLoaded());
  EXPECT_TRUE(d->button_yes->isShown());
  EXPECT_TRUE(d->button_close->isShown());
  EXPECT_FALSE(d->button_no->isShown());
  EXPECT_EQ(d->text_desc->text(), "Really?");
  // The context gives no title here, so the text that the item brings along stays.
  EXPECT_EQ(d->text_title->text(), "提示");
  EXPECT_EQ(d->button_yes->title(), "确定");
  EXPECT_EQ(d->panelLayer, PANEL_LAYER::UI_TOP);

  auto c = ctxWith(true);
  c->title = "Title";
  // An empty string counts as no text: the Yes button keeps its own title, while noText replaces
  // the other one.
  c->yesText = "";
  c->noText = "Nope";
  auto d2 = open(c);
  EXPECT_TRUE(d2->button_no->isShown());
  EXPECT_EQ(d2->text_title->text(), "Title");
  EXPECT_EQ(d2->button_yes->title(), "确定");
  EXPECT_EQ(d2->button_no->title(), "Nope");
}

TEST_F(DialogTest, DoubleTapOnYesRunsTheActionOnce) {
  auto d = open(ctxWith(true));
  auto* yesBtn = d->button_yes;
  UiDriver::click(yesBtn);
  // The handler is called directly, past the input handling, so the dialog itself has to refuse
  // the second run.
  d->on_click_button_yes();  // a second tap during the close animation
  EXPECT_EQ(yes, 1);
  runFrames(30);
  EXPECT_TRUE(d->isDisposed());
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  // Closing after Yes does not count as a dismissal; onClose belongs to the close button.
  EXPECT_EQ(closed, 0);
}

TEST_F(DialogTest, NoAndCloseButtonsTellTheirOpener) {
  auto d = open(ctxWith(true));
  UiDriver::click(d->button_no);
  runFrames(30);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(closed, 0);
  auto d2 = open(ctxWith(true));
  UiDriver::click(d2->button_close);
  runFrames(30);
  EXPECT_TRUE(d2->isDisposed());
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(DialogTest, WithoutADialogContextItClosesItself) {
  // The std::any holds an int and not a shared DialogContext, so the dialog gets no context and
  // has nothing to show.
  auto d = Director::openPanel<PanelDialog>(std::any(42), nullptr);
  runFrames(40);
  EXPECT_TRUE(d->isDisposed());
  EXPECT_EQ(d->ctx, nullptr);
}

TEST_F(DialogTest, TheBattleStaysPausedUntilTheLastDialogGoes) {
  std::vector<std::string> calls;
  PanelDialog::battle.exists = [] { return true; };
  PanelDialog::battle.pause = [&](int f) { calls.push_back("pause " + std::to_string(f)); };
  PanelDialog::battle.resume = [&](int f) { calls.push_back("resume " + std::to_string(f)); };
  auto a = open(ctxWith(true));
  auto b = open(ctxWith(true));
  // Each dialog sends its own pause, but resume is sent once: the count goes 2, 1, 0 and only the
  // step to 0 lets the battle go on.
  EXPECT_EQ(calls, (std::vector<std::string>{"pause 1024", "pause 1024"}));
  EXPECT_EQ(PanelDialog::pausingDialogs(), 2);
  a->on_click_button_yes();  // the lower dialog answers first (b covers its buttons)
  runFrames(30);
  EXPECT_TRUE(a->isDisposed());
  EXPECT_EQ(calls.size(), 2u);  // b still holds the battle
  b->close(true);
  EXPECT_EQ(calls.back(), "resume 1024");
  EXPECT_EQ(PanelDialog::pausingDialogs(), 0);
  EXPECT_EQ(yes, 1);
  // The hooks are static and refer to the local vector, so they are cleared before it goes out of
  // scope.
  PanelDialog::battle = {};
}

TEST_F(DialogTest, MissingBoundButtonFailsTheBuildWithItsName) {
  // This "main" package has a PanelDialog with the description text alone, so binding fails at the
  // missing close button.
  testing_support::UiDriver::addPackage(R"({"name":"main","items":[
    {"name":"PanelDialog","width":300,"height":200,"children":[
      {"kind":"text","name":"cc_text_desc"}]}]})",
                                        "Assets/Game/fgui/main/main");
  std::vector<bool> answers;
  auto d = Director::openPanel<PanelDialog>(std::any(ctxWith(true)), [&](bool r) { answers.push_back(r); });
  runFrames(2);
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "cc_button_close"));
  // The failed build leaves the button pointers null, so callers must look at the answer before
  // they use them.
  EXPECT_EQ(d->button_yes, nullptr);
}

TEST_F(DialogTest, CloudChoiceAnswersYesNoOrClosed) {
  std::vector<CloudChoice> answers;
  // The fields are title, question, Yes text and No text, in that order.
  CloudChoiceRequest req{"Cloud", "Which one?", "Cloud", "Local"};
  for (const char* which : {"yes", "no", "close"}) {
    PanelDialog::askCloudChoice(req, [&](CloudChoice c) { answers.push_back(c); });
    runFrames(40);
    auto d = Director::findPanel<PanelDialog>();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text_desc->text(), "Which one?");
    EXPECT_EQ(d->button_no->title(), "Local");
    platform::ui::GObject* btn = std::string(which) == "yes" ? d->button_yes : std::string(which) == "no" ? d->button_no : d->button_close;
    UiDriver::click(btn);
    // The old dialog has to be gone before the next round, or findPanel could return it in place
    // of the new one.
    runFrames(30);
  }
  EXPECT_EQ(answers, (std::vector<CloudChoice>{CloudChoice::Yes, CloudChoice::No, CloudChoice::Closed}));
  EXPECT_TRUE(FileRecord::askCloudChoice);
}

}  // namespace
