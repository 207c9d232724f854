// The screen blur on a camera, headless: the tween's factor sets the blur factor, and the draw
// records the factor and centre it would blur with.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/ui/GTweenBlur.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

namespace {

using namespace platform;
using render::NullRenderBackend;

class ScreenBlur : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    cam = GameObject::create("Camera").get();
    cam->transform()->setPosition({0, 0, -10});
    camera = cam->addComponent<render::Camera>().get();
  }
  static const std::vector<NullRenderBackend::ImageEffect>& effects() {
    return NullRenderBackend::defaultBackend().lastImageEffects();
  }
  GameObject* cam = nullptr;
  render::Camera* camera = nullptr;
};

TEST_F(ScreenBlur, TheTweenFactorSetsTheValueAndTheDrawUsesItAtTheCentre) {
  auto blur = cam->addComponent<GTweenBlur>();
  EXPECT_EQ(blur->value, 0.03f);
  blur->from = 0;
  blur->to = 0.2f;
  blur->duration = 1;
  runFrames(30);  // half way
  EXPECT_NEAR(blur->factor(), 0.5f, 0.02f);
  EXPECT_NEAR(blur->value, 0.1f, 0.004f);
  ASSERT_EQ(effects().size(), 1u);
  EXPECT_EQ(effects()[0].camera, "Camera");
  EXPECT_EQ(effects()[0].shader, render::Camera::kRadialBlurShader);
  EXPECT_FLOAT_EQ(effects()[0].factor, blur->value);
  EXPECT_FLOAT_EQ(effects()[0].centerX, 0.5f);
  EXPECT_FLOAT_EQ(effects()[0].centerY, 0.5f);
  runFrames(60);  // the tween has ended at `to`
  EXPECT_FLOAT_EQ(blur->value, 0.2f);
  EXPECT_FLOAT_EQ(effects()[0].factor, 0.2f);
  // An update with a factor of its own (a tween driving it) and a new centre.
  blur->onTweenUpdate(0.25f);
  blur->SetCenter(0.25f, 0.75f);
  runFrames(1);
  EXPECT_FLOAT_EQ(effects()[0].factor, 0.05f);
  EXPECT_FLOAT_EQ(effects()[0].centerX, 0.25f);
  EXPECT_FLOAT_EQ(effects()[0].centerY, 0.75f);
}

TEST_F(ScreenBlur, ADisabledBlurLeavesTheCameraPlainAndSceneDataSetsItUp) {
  auto blur = cam->addComponent<GTweenBlur>();
  runFrames(1);
  ASSERT_EQ(effects().size(), 1u);
  EXPECT_FLOAT_EQ(effects()[0].factor, 0.03f);  // the defaults: from and to 0.03
  blur->setEnabled(false);
  runFrames(1);
  EXPECT_TRUE(effects().empty());
  EXPECT_EQ(camera->imageEffect(), nullptr);
  // Fields as scene data gives them; enabling again restarts the tween.
  blur->setFields(nlohmann::ordered_json::parse(R"({"from": 0.4, "to": 0, "startX": 0.1, "startY": 0.9, "duration": 0})"));
  blur->setEnabled(true);
  runFrames(1);
  ASSERT_EQ(effects().size(), 1u);
  EXPECT_FLOAT_EQ(effects()[0].factor, 0.0f);
  EXPECT_FLOAT_EQ(blur->value, 0.0f);
}

}  // namespace
