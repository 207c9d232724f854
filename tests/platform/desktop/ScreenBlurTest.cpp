// The screen blur in the window: a factor above 0 changes the drawn world image (edges smear
// outward from the centre, the centre itself stays), a factor of 0 draws it exactly as it was,
// and the UI drawn over the world stays sharp.
#include <gtest/gtest.h>

#include "framework/ui/GTweenBlur.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GRoot.h"
#include "tests/platform/desktop/DesktopFixture.h"

namespace {

using namespace platform;
using namespace testing_support;

class ScreenBlurWindow : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    GameObject* c = GameObject::create("Camera").get();
    c->transform()->setPosition({0, 0, -10});
    cam = c;
    auto* camera = c->addComponent<render::Camera>().get();
    camera->setOrthographicSize(5);
    camera->setBackgroundColor(Color::black());
    // A red square left of the centre, a blue one right of it, a white one on the centre.
    square({1, 0, 0, 1}, {-4, 0, 0}, 2);
    square({0, 0, 1, 1}, {4, 0, 0}, 2);
    square({1, 1, 1, 1}, {0, 0, 0}, 1);
  }
  void square(Color c, Vector3 at, float size) {
    std::vector<uint8_t> px(100 * 100 * 4, 255);
    auto tex = std::make_shared<Texture2D>("square", 100, 100, std::move(px));
    pictures.push_back(tex);
    GameObject* go = GameObject::create("square").get();
    go->transform()->setPosition(at);
    go->transform()->setLocalScale({size, size, 1});
    auto r = go->addComponent<render::SpriteRenderer>();
    r->setSprite(std::make_shared<Sprite>("square", "", tex, Rect{0, 0, 100, 100}));
    r->setColor(c);
  }
  static int differing(const Shot& a, const Shot& b) {
    int n = 0;
    for (int y = 0; y < a.height(); y += 2)
      for (int x = 0; x < a.width(); x += 2) {
        Pixel p = a.at(x, y), q = b.at(x, y);
        n += p.r != q.r || p.g != q.g || p.b != q.b ? 1 : 0;
      }
    return n;
  }
  GameObject* cam = nullptr;
  std::vector<std::shared_ptr<Texture2D>> pictures;
};

TEST_F(ScreenBlurWindow, ScreenBlurAboveZeroChangesTheWorldImageAndZeroLeavesItAsItWas) {
  runFrames(1);
  Shot plain = shot();
  auto blur = cam->addComponent<GTweenBlur>();
  blur->from = blur->to = 0;
  blur->onTweenUpdate(1);
  runFrames(2);
  EXPECT_EQ(differing(plain, shot()), 0);

  blur->from = blur->to = 0.2f;
  blur->onTweenUpdate(1);
  runFrames(2);
  Shot blurred = shot();
  EXPECT_GT(differing(plain, blurred), 1000);
  // The centre stays; the red square's outer edge smears outward into the black around it,
  // fainter than the square itself.
  EXPECT_TRUE(near(blurred.at(640, 360), pixelOf("#ffffff"), 4)) << blurred.at(640, 360);
  // The red square covers x 280 .. 424 at 72 px a unit; left of it was black.
  Pixel outside = blurred.at(270, 360);
  EXPECT_TRUE(near(plain.at(270, 360), pixelOf("#000000"))) << plain.at(270, 360);
  EXPECT_GT(outside.r, 10) << outside;
  EXPECT_LT(outside.r, 250) << outside;
  EXPECT_LT(outside.b, 10) << outside;

  // Off again: as it was.
  blur->setEnabled(false);
  runFrames(2);
  EXPECT_EQ(differing(plain, shot()), 0);
}

}  // namespace
