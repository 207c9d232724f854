// The developer editor widgets: the option widget's values, and every widget URL building its
// class with its children bound.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/widgets/CustomEditorOption.h"
#include "devtools/widgets/CustomEditorWidgets.h"
#include "devtools/testing/CustomListItemTest.h"
#include "devtools/testing/CustomSkillItemBuyTest.h"
#include "platform/ui/GComboBox.h"
#include "platform/ui/UIPackage.h"
#include "tests/devtools/DevFixture.h"

namespace {

// Builds widgets from the shipped "debug" package, so the names and children in the package are
// tested together with the classes.
class DevEditorWidgets : public DevTest {
 protected:
  void SetUp() override {
    DevTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so a missing package is reported
    // once instead of at each widget.
    ASSERT_TRUE(testing_support::UiDriver::addShippedPackage("debug"));
    runFrames(2);
  }
  // A widget of another class makes the cast give null, which is recorded as a failure with its
  // URL. The null is still returned, so a caller has to assert before using it.
  template <class T>
  std::shared_ptr<T> build(const std::string& url) {
    auto obj = std::dynamic_pointer_cast<T>(platform::ui::UIPackage::createObjectFromURL(url));
    EXPECT_TRUE(obj) << url;
    return obj;
  }
};

// The widget gives out the value and not the position: choosing index 2 calls back with 5, the
// value stored beside 特殊.
TEST_F(DevEditorWidgets, OptionShowsItsChoicesAndCallsBackWithTheChosenValue) {
  auto option = build<CustomEditorOption>(CustomEditorOption::URL);
  ASSERT_TRUE(option);
  std::vector<CustomEditorOption::CustomOptionData> choices = {{"货币", 1}, {"物品", 2}, {"特殊", 5}};
  option->setTitle("物品类型");
  option->init(choices);
  EXPECT_EQ(option->tab->items(), (std::vector<std::string>{"货币", "物品", "特殊"}));
  EXPECT_EQ(option->titleText->text(), "物品类型");
  std::vector<int> heard;
  // The value arrives as a shared std::any; any_cast<int> throws if it holds another type.
  option->onChangeCallback([&](const std::shared_ptr<std::any>& v) { heard.push_back(std::any_cast<int>(*v)); });
  option->tab->choose(2);
  EXPECT_EQ(heard, std::vector<int>{5});
  ASSERT_TRUE(option->getValue());
  EXPECT_EQ(std::any_cast<int>(*option->getValue()), 5);

  // setValue finds the held object itself, not an equal one.
  option->tab->setSelectedIndex(0);
  // This 2 equals the value of 物品 but lives in a new object, so nothing matches and the index
  // stays 0.
  option->setValue(std::make_shared<std::any>(2));
  EXPECT_EQ(option->tab->selectedIndex(), 0);
  // The same pointer that was given to init, so the second choice is found.
  option->setValue(choices[1].value);
  EXPECT_EQ(option->tab->selectedIndex(), 1);
  EXPECT_EQ(option->getValue(), choices[1].value);
  // Null matches no choice and leaves the selection where it was, at index 1.
  option->setValue(nullptr);
  EXPECT_EQ(option->getValue(), choices[1].value);
}

// Being of the right class is not enough: exportsBound() and the member pointers show that the
// named children were found in the package and tied to the object.
TEST_F(DevEditorWidgets, EveryWidgetUrlBuildsItsClassWithItsChildren) {
  auto check = build<CustomEditorCheckBox>(CustomEditorCheckBox::URL);
  ASSERT_TRUE(check);
  EXPECT_TRUE(check->exportsBound() && check->imageGou);
  auto color = build<CustomEditorColor>(CustomEditorColor::URL);
  ASSERT_TRUE(color);
  EXPECT_TRUE(color->exportsBound() && color->titleText && color->colorGraph);
  auto input = build<CustomEditorInput>(CustomEditorInput::URL);
  ASSERT_TRUE(input);
  EXPECT_TRUE(input->exportsBound() && input->titleText && input->input);
  auto option = build<CustomEditorOption>(CustomEditorOption::URL);
  ASSERT_TRUE(option);
  EXPECT_TRUE(option->exportsBound() && option->titleText && option->tab);
  auto slider = build<CustomEditorSlider>(CustomEditorSlider::URL);
  ASSERT_TRUE(slider);
  EXPECT_TRUE(slider->exportsBound() && slider->titleText && slider->slider);
  auto texture = build<CustomEditorTextrue>(CustomEditorTextrue::URL);
  ASSERT_TRUE(texture);
  EXPECT_TRUE(texture->exportsBound() && texture->titleText && texture->texture);
}

// Without a registered class a URL still builds, as a plain GComponent. The two failing casts pin
// that; registering either class would make this test fail.
TEST_F(DevEditorWidgets, TheTwoTestItemsOfMainAreNotRegisteredAndBuildAsPlainComponents) {
  // Both URLs belong to the "main" package, which the fixture does not load.
  ASSERT_TRUE(testing_support::UiDriver::addShippedPackage("main"));
  for (const char* url : {CustomListItemTest::URL, CustomSkillItemBuyTest::URL}) {
    auto obj = platform::ui::UIPackage::createObjectFromURL(url);
    ASSERT_TRUE(obj) << url;
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::ui::GComponent>(obj)) << url;
    EXPECT_FALSE(std::dynamic_pointer_cast<CustomListItemTest>(obj)) << url;
    EXPECT_FALSE(std::dynamic_pointer_cast<CustomSkillItemBuyTest>(obj)) << url;
  }
}

}  // namespace
