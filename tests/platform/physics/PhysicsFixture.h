// Shared by the physics tests: the shipped layer file loaded, zero gravity, small builders for
// bodies and colliders, and a component that writes every contact it hears into a log.
#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "tests/support/GameTest.h"

namespace physics_test {

using namespace platform;
using namespace platform::physics;

// Writes "<object> <event> <other object>" lines; handlers may act on enters.
class ContactRecorder : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(Collider2D* other)> onEnter;

  void onTriggerEnter2D(Collider2D* other) override {
    add("trigger enter", other);
    if (onEnter) onEnter(other);
  }
  void onTriggerExit2D(Collider2D* other) override { add("trigger exit", other); }
  void onCollisionEnter2D(const Collision2D& c) override {
    add("collision enter", c.collider);
    if (onEnter) onEnter(c.collider);
  }
  void onCollisionExit2D(const Collision2D& c) override { add("collision exit", c.collider); }

 private:
  void add(const char* what, Collider2D* other) {
    if (!log) return;
    std::string o = other && other->alive() && other->gameObject() ? other->gameObject()->name() : "(gone)";
    log->push_back(gameObject()->name() + " " + what + " " + o);
  }
};

class PhysicsTest : public testing_support::GameTest {
 public:
  void SetUp() override {
    GameTest::SetUp();
    loadLayers();
  }

  // A fresh scene and settings within one test (for tables of cases and replays).
  void restart() {
    platform::resetAllForTests();
    platform::Time::useFixedStep();
    contacts.clear();
    loadLayers();
  }

  void loadLayers() {
    std::ifstream in(testing_support::sourceDir() / "assets" / "Game" / "cfg" / "physics_layers.json");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(PhysicsLayers::load(text.str())) << "the shipped layer file loads";
    Physics2D::setGravity({0, 0});
  }

  static int layer(const char* name) { return Layers::nameToLayer(name); }

  // A root object on a layer at a place.
  GameObject* object(const std::string& name, const char* layerName, Vector2 at) {
    GameObject* go = GameObject::create(name).get();
    go->setLayer(layer(layerName));
    go->transform()->setPosition({at.x, at.y, 0});
    return go;
  }

  Rigidbody2D* body(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    auto rb = go->addComponent<Rigidbody2D>();
    rb->setBodyType(type);
    return rb.get();
  }

  CircleCollider2D* circle(GameObject* go, float radius, bool trigger = false) {
    auto c = go->addComponent<CircleCollider2D>();
    c->setRadius(radius);
    c->setIsTrigger(trigger);
    return c.get();
  }

  BoxCollider2D* box(GameObject* go, Vector2 size, bool trigger = false) {
    auto c = go->addComponent<BoxCollider2D>();
    c->setSize(size);
    c->setIsTrigger(trigger);
    return c.get();
  }

  // A root with a dynamic body and a circle (a role or a bullet), its contacts logged when asked.
  GameObject* ball(const std::string& name, const char* layerName, Vector2 at, float radius, bool trigger = false,
                   bool recorded = false) {
    GameObject* go = object(name, layerName, at);
    body(go);
    circle(go, radius, trigger);
    if (recorded) record(go);
    return go;
  }

  ContactRecorder* record(GameObject* go) {
    auto r = go->addComponent<ContactRecorder>();
    r->log = &contacts;
    return r.get();
  }

  // The lines logged since the last call.
  std::vector<std::string> takeContacts() {
    auto out = std::move(contacts);
    contacts.clear();
    return out;
  }

  std::vector<std::string> contacts;
};

}  // namespace physics_test
