// Builds scene objects from prefab and scene assets: names, active flags, layers (a number or a
// layer name, see Layers), tags, placements, components by registered type name with their
// fields, and children.
#pragma once

#include "platform/assets/Asset.h"
#include "platform/scene/GameObject.h"

namespace platform {

// A new object tree from a prefab (a root when parent is null). Awake runs once the whole tree is
// built. An unknown component type is logged and left out.
Ptr<GameObject> instantiate(const PrefabAsset& prefab, GameObject* parent = nullptr);
Ptr<GameObject> instantiateTree(const nlohmann::ordered_json& tree, GameObject* parent = nullptr);

// Replaces the current scene (persistent objects stay) with the scene asset's objects.
void activateScene(const SceneAsset& scene);

}  // namespace platform
