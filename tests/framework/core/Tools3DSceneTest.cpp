/*
 * Builds small GameObject trees and checks the name search and the layer setter of Tools3D, both
 * of which start at the given object itself and go down through its descendants.
 */
#include <gtest/gtest.h>

#include "framework/core/Tools3D.h"
#include "tests/support/GameTest.h"

using namespace platform;

using Tools3DScene = testing_support::GameTest;

TEST_F(Tools3DScene, FindChildIncludesTheRootAndVisitsEachNodeBeforeItsChildren) {
  auto root = GameObject::create("view");
  auto a = GameObject::create("a", root.get());
  auto deep = GameObject::create("hit", a.get());
  auto b = GameObject::create("hit", root.get());
  EXPECT_EQ(Tools3D::findChild(root.get(), "view"), root.get());
  // Going depth first reaches the "hit" under "a" before the one directly under the root.
  EXPECT_EQ(Tools3D::findChild(root.get(), "hit"), deep.get());
  EXPECT_EQ(Tools3D::findChild(root->transform(), "hit"), deep->transform());
  EXPECT_EQ(Tools3D::findChild(b.get(), "hit"), b.get());
  EXPECT_EQ(Tools3D::findChild(root.get(), "none"), nullptr);
  // The cast selects the Transform overload; a bare nullptr would be ambiguous.
  EXPECT_EQ(Tools3D::findChild(static_cast<Transform*>(nullptr), "hit"), nullptr);
}

TEST_F(Tools3DScene, SetAllLayerReachesEveryDescendant) {
  auto root = GameObject::create("r");
  auto a = GameObject::create("a", root.get());
  auto b = GameObject::create("b", a.get());
  // Inactive objects must get the layer too.
  b->setActive(false);
  Tools3D::setAllLayer(root.get(), 5);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(a->layer(), 5);
  EXPECT_EQ(b->layer(), 5);
}
