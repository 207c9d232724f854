/*
 * Turns a parsed prefab or scene tree into game objects. A root is created and switched off, then
 * filled depth first: an object takes its own layer, tag, transform and components before its
 * children are created and filled the same way. Only then does the root get its active state. A
 * scene repeats this for each entry of its object list. Malformed parts are skipped or replaced by
 * defaults, some with a warning, so the rest still builds.
 */
#include "platform/assets/PrefabBuilder.h"

#include "platform/assets/AssetBundle.h"
#include "platform/codec/Fields.h"
#include "platform/core/Log.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace platform {

using Json = nlohmann::ordered_json;

namespace {

// Missing or unusable elements take the matching part of the fallback, so [2, 3] read as a scale
// gives (2, 3, 1). Fewer than two elements give the whole fallback without a warning.
Vector3 vec3(const Json& j, Vector3 fallback, const std::string& where) {
  if (!j.is_array() || j.size() < 2) return fallback;
  auto num = [&](size_t i, float f) {
    if (i >= j.size()) return f;
    float out = f;
    // A JSON null reads without a reason and leaves the value alone, so the is_number test is
    // needed to report it too.
    if (std::string why = codec::readValueChecked(j[i], out); !why.empty() || !j[i].is_number()) {
      log::warningf("{}: a transform value is {}; {} is used", where, why.empty() ? "not a number" : why, f);
      return f;
    }
    return out;
  };
  return {num(0, fallback.x), num(1, fallback.y), num(2, fallback.z)};
}

void fill(GameObject& go, const Json& tree, const std::string& where) {
  if (tree.contains("layer")) {
    // A number (checked, as every prefab value) or a layer name from the layer file.
    const Json& l = tree["layer"];
    // Stays -1 when the number does not fit an int or the value is of another kind, which then
    // fails the range test below.
    int layer = -1;
    if (l.is_number())
      codec::readValueChecked(l, layer);
    else if (l.is_string())
      layer = Layers::nameToLayer(l.get<std::string>());
    if (layer >= 0 && layer < Layers::kCount)
      go.setLayer(layer);
    else
      log::warningf("{}: layer {} is not a layer; the object keeps layer {}", where, codec::dumpJson(l), go.layer());
  }
  if (tree.contains("tag") && tree["tag"].is_string()) go.setTag(tree["tag"].get<std::string>());
  if (tree.contains("transform") && tree["transform"].is_object()) {
    const Json& t = tree["transform"];
    Transform* tr = go.transform();
    if (t.contains("position")) tr->setLocalPosition(vec3(t["position"], {0, 0, 0}, where));
    if (t.contains("rotation")) tr->setLocalEulerAngles(vec3(t["rotation"], {0, 0, 0}, where));
    if (t.contains("scale")) tr->setLocalScale(vec3(t["scale"], {1, 1, 1}, where));
  }
  if (tree.contains("components") && tree["components"].is_array()) {
    for (const Json& c : tree["components"]) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        log::warningf("{}: a component without a type is left out", where);
        continue;
      }
      // Copied because the tree is const; the type name is removed so that only the component's
      // fields are passed on.
      Json fields = c;
      fields.erase("type");
      go.addComponentByName(c["type"].get<std::string>(), fields);
    }
  }
  if (tree.contains("children") && tree["children"].is_array()) {
    for (const Json& child : tree["children"]) {
      if (!child.is_object()) continue;
      std::string name = child.contains("name") && child["name"].is_string() ? child["name"].get<std::string>() : "GameObject";
      auto c = GameObject::create(name, &go);
      if (!c) continue;
      if (child.contains("active") && child["active"].is_boolean() && !child["active"].get<bool>()) c->setActive(false);
      // The path grows with depth, so a warning can read Tank/Turret.
      fill(*c, child, where + "/" + name);
    }
  }
}
}  // namespace

Ptr<GameObject> instantiateTree(const Json& tree, GameObject* parent) {
  if (!tree.is_object()) {
    log::error("instantiate: the prefab is not an object tree");
    return nullptr;
  }
  std::string name = tree.contains("name") && tree["name"].is_string() ? tree["name"].get<std::string>() : "GameObject";
  auto root = GameObject::create(name, parent);
  if (!root) return nullptr;
  // Built inactive so that awake runs once the whole tree exists, as for a copy.
  root->setActive(false);
  fill(*root, tree, name);
  // Only an explicit false keeps the root inactive; a missing or non-boolean flag counts as
  // active.
  bool active = !(tree.contains("active") && tree["active"].is_boolean() && !tree["active"].get<bool>());
  root->setActive(active);
  return root;
}

Ptr<GameObject> instantiate(const PrefabAsset& prefab, GameObject* parent) {
  return instantiateTree(prefab.tree(), parent);
}

void activateScene(const SceneAsset& scene) {
  const Json& tree = scene.tree();
  // The callback refers to the asset's own tree, so the asset must live until it has run.
  SceneManager::loadScene(scene.name(), [&tree] {
    if (tree.contains("objects") && tree["objects"].is_array())
      for (const Json& o : tree["objects"]) instantiateTree(o, nullptr);
  });
}

}  // namespace platform
