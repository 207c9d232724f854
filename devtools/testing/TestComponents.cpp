/*
 * Logs the life events and 2D contacts of a component so that their order can be read from the
 * log, with small helpers that attach it, toggle an object, print vector maths and load a prefab.
 * TestTools puts a TestMono on its target at awake and can later flip the active state of its test
 * object, one way to bring out the enable and disable lines. Life events go through logWithFrame,
 * which appends the frame count, while contact lines carry the other object's name instead.
 */
#include "devtools/testing/TestComponents.h"

#include <fmt/format.h>

#include "framework/res/ResLoader.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/codec/Json.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contacts.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

void logWithFrame(const char* text) { platform::log::info(fmt::format("{}{}", text, platform::Time::frameCount())); }

std::string nameOf(const platform::GameObject* obj) { return obj ? obj->name() : std::string(); }

void logContact(const char* callback, const std::string& otherName) {
  platform::log::info(fmt::format("{}:{}", callback, otherName));
}

}  // namespace

void TestMono::awake() { logWithFrame(kAwake); }
void TestMono::onEnable() { logWithFrame(kEnable); }
void TestMono::start() { logWithFrame(kStart); }

void TestMono::onDisable() {
  logWithFrame(kDisable);
  // Clearing both flags lets the first update and late update after the next enable log again.
  isUpdate = false;
  isLateUpdate = false;
}

void TestMono::update(float /*dt*/) {
  if (isUpdate) return;
  logWithFrame(kUpdate);
  isUpdate = true;
}

void TestMono::lateUpdate(float /*dt*/) {
  if (isLateUpdate) return;
  logWithFrame(kLateUpdate);
  isLateUpdate = true;
}

void TestMono::onTriggerEnter2D(platform::physics::Collider2D* other) {
  logContact("onTriggerEnter2D", nameOf(other->gameObject()));
}
void TestMono::onTriggerExit2D(platform::physics::Collider2D* other) {
  logContact("onTriggerExit2D", nameOf(other->gameObject()));
}
void TestMono::onCollisionEnter2D(const platform::physics::Collision2D& collision) {
  logContact("onCollisionEnter2D", nameOf(collision.gameObject()));
}
void TestMono::onCollisionExit2D(const platform::physics::Collision2D& collision) {
  logContact("onCollisionExit2D", nameOf(collision.gameObject()));
}

void TestTools::awake() {
  // Without a test object the TestMono lands on this component's own object; the switch in update
  // then has nothing to toggle and logs just its two lines.
  platform::GameObject* target = test ? test.get() : gameObject();
  target->addComponent<TestMono>();
}

void TestTools::update(float /*dt*/) {
  if (!refresh) return;
  // Cleared first so that one request gives one toggle, not one per frame.
  refresh = false;
  logWithFrame(kClickStart);
  if (test) test->setActive(!test->activeSelf());
  logWithFrame(kClickEnd);
}

void TestTools::setFields(const nlohmann::ordered_json& fields) {
  dis = fields.value("dis", dis);
  refresh = fields.value("refresh", refresh);
}

void TestRot::onValidate() {
  if (!platform::Application::isEditor()) return;
  for (const auto& line : validateLines()) platform::log::info(line);
}

std::vector<std::string> TestRot::validateLines() const {
  using platform::Vector3;
  std::vector<std::string> lines;
  // With both targets set the result has five lines, otherwise four: the angle is left out and the
  // separator comes first.
  if (target1 && target2)
    lines.push_back(fmt::format("{}", Vector3::angle(target1->localPosition().normalized(),
                                                     target2->localPosition().normalized())));
  lines.emplace_back(kSeparator);
  const Vector3 up{0, 1, 0};
  // With up as (0, 1, 0) each dot product is the vector's y: 0, 0.5 and -0.5.
  for (const Vector3& v : {Vector3{1, 0, 0}, Vector3{0.5f, 0.5f, 0}, Vector3{0.5f, -0.5f, 0}})
    lines.push_back(fmt::format("{}", Vector3::dot(up, v)));
  return lines;
}

void MainTest::awake() { gameObject()->addComponent<Tessar2JavaScript>(); }

void MainTest::StartGame() { startRoutine(startGame()); }

platform::Routine MainTest::startGame() {
  co_await platform::WaitForSeconds{kWaitSeconds};
  platform::log::info(kTimeOut);
  ResLoader::loadRes<platform::PrefabAsset>(
      std::string(kModelPath) + kTemplateExtension, [](std::shared_ptr<platform::PrefabAsset> tpl) {
        // A template that loads but cannot be instantiated counts as a failed load too.
        if (tpl && platform::instantiate(*tpl)) {
          platform::log::info(kLoaded);
        } else {
          platform::log::info(kLoadFailed);
        }
      });
}
