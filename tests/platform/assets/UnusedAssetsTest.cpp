/*
 * Checks that unloading unused assets drops from an open bundle what has no outside owner, and
 * that a dropped asset can be loaded again.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/Resources.h"
#include "tests/support/GameTest.h"

using namespace platform;

namespace {

using UnusedAssets = testing_support::GameTest;

TEST_F(UnusedAssets, OpenBundlesForgetWhatNothingHoldsAndKeepWhatIsHeld) {
  auto bundle = AssetBundle::loadFromMemory(
      makeBundleBytes({{"Assets/Game/cfg/a.json", "{\"a\":1}"}, {"Assets/Game/cfg/b.json", "{\"b\":2}"}}));
  ASSERT_TRUE(bundle);
  auto held = bundle->loadAsset<TextAsset>("a");
  // Weak on purpose: a shared_ptr here would itself hold the asset and keep it from being
  // unloaded.
  std::weak_ptr<TextAsset> unheld = bundle->loadAsset<TextAsset>("b");
  ASSERT_TRUE(held);
  ASSERT_FALSE(unheld.expired()) << "the bundle keeps what it built";

  // The one dropped is b; a survives through `held`.
  EXPECT_EQ(Resources::unloadUnusedAssets(), 1u);
  EXPECT_TRUE(unheld.expired());
  // A held asset stays the same object; a released one is built again on request.
  EXPECT_EQ(bundle->loadAsset<TextAsset>("a"), held);
  auto again = bundle->loadAsset<TextAsset>("b");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->text(), "{\"b\":2}");
  EXPECT_EQ(Resources::unloadUnusedAssets(), 0u) << "`again` is held";
}

}  // namespace
