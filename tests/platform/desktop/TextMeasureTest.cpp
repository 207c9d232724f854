// The font's measure replaces the headless one while the window is open, and what it measures is
// what the window inks.
#include <gtest/gtest.h>

#include "platform/desktop/FontText.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "tests/platform/desktop/DesktopFixture.h"

namespace {

using namespace platform;
using namespace testing_support;

using TextMeasure = DesktopTest;

TEST_F(TextMeasure, NarrowLettersMeasureNarrowerThanWideOnes) {
  float narrow = ui::measureTextWidth("iiii", 20), wide = ui::measureTextWidth("MMMM", 20);
  EXPECT_GT(narrow, 0);
  // The factor of 1.5 asks for a clear gap between the two, which a fixed width per letter could
  // not give.
  EXPECT_LT(narrow * 1.5f, wide);
  // Headless both would be 40.
  EXPECT_NE(narrow, 40);
}

TEST_F(TextMeasure, WidthsGrowWithTheSizeAndLinesBreakAtNewlines) {
  EXPECT_NEAR(ui::measureTextWidth("Normal", 40), 2 * ui::measureTextWidth("Normal", 20), 0.01f);
  // A text with line breaks is as wide as its widest line, here "abab"; the shorter "ab" adds
  // nothing.
  EXPECT_FLOAT_EQ(ui::measureTextWidth("ab\nabab", 20), ui::measureTextWidth("abab", 20));
  EXPECT_GT(ui::lineHeightOf(20), 20);
}

TEST_F(TextMeasure, AnAutoSizedFieldIsAsWideAsItsInk) {
  ui::GRoot::inst()->setContentScaleFactor(1024, 576);
  auto field = std::make_shared<ui::GTextField>();
  field->setFontSize(40);
  field->setColor(Color::white());
  field->setText("Normal Mode");
  field->setXY(100, 100);
  ui::GRoot::inst()->addChild(field);
  runFrames(1);
  SDL_Rect r = screenRect(field.get());
  // Red above 60 counts as ink, which leaves out the faintest edge pixels of the white letters.
  SDL_Rect ink = shot().inkBox(0, 0, 1280, 720, [](Pixel p) { return p.r > 60; });
  ASSERT_GT(ink.w, 0);
  // Letters have some empty space at their sides, so the ink may differ from the field by 2 px
  // plus 5% of its width: 17 px for a field of 300.
  EXPECT_NEAR(ink.w, r.w, 2 + 0.05 * r.w) << "field " << r.w << " px, ink " << ink.w << " px";
  EXPECT_NEAR(ink.x, r.x, 2 + 0.03 * r.w);
  // Vertically the ink only has to stay inside the field, give or take a pixel, since a line is
  // taller than its letters.
  EXPECT_LE(ink.y + ink.h, r.y + r.h + 1);
  EXPECT_GE(ink.y, r.y - 1);
}

TEST_F(TextMeasure, WrappedLinesBreakLatinAtSpacesAndCjkAnywhere) {
  float w = ui::measureTextWidth("alpha beta", 20);
  // One unit more than "alpha beta" needs keeps rounding from breaking the line early. "gamma" no
  // longer fits, and the space at the break belongs to neither line.
  auto latin = ui::wrapTextLines("alpha beta gamma", 20, w + 1);
  ASSERT_EQ(latin.size(), 2u);
  EXPECT_EQ(latin[0], "alpha beta");
  EXPECT_EQ(latin[1], "gamma");
  // Nine characters at four to a line make lines of 4, 4 and 1, with no space needed to break at.
  auto cjk = ui::wrapTextLines("迎接黎明获得突破石", 20, ui::measureTextWidth("迎接黎明", 20) + 1);
  ASSERT_EQ(cjk.size(), 3u);
  EXPECT_EQ(cjk[0], "迎接黎明");
  EXPECT_EQ(cjk[2], "石");
}

// Without a window nothing changes: the deterministic widths stand.
class TextMeasureHeadless : public GameTest {};

// Latin letters count half the font size and CJK ones all of it: 4 * 10 = 40 for either word, 2 *
// 28 = 56. A line is 1.25 times the size, and a field that was never added to the root still
// measures itself, 6 * 10 = 60.
TEST_F(TextMeasureHeadless, WidthsAreUnchangedWithoutAWindow) {
  EXPECT_FLOAT_EQ(ui::measureTextWidth("iiii", 20), 40);
  EXPECT_FLOAT_EQ(ui::measureTextWidth("MMMM", 20), 40);
  EXPECT_FLOAT_EQ(ui::measureTextWidth("公告", 28), 56);
  EXPECT_FLOAT_EQ(ui::lineHeightOf(20), 25);
  ui::GTextField field;
  field.setFontSize(20);
  field.setText("Normal");
  EXPECT_FLOAT_EQ(field.width(), 60);
}

}  // namespace
