#pragma once
// Scene and prefab files: JSON documents listing objects, each with a stable
// id, its parent's id (parents come first), name, active flag, layer,
// transform fields and components with their fields by name:
//
//   {"objects": [
//     {"id": 1, "name": "Canvas", "parent": null, "active": true, "layer": 5,
//      "transform": {"localPosition": [0, 0, 0]},
//      "components": [{"type": "AudioSpectrum", "id": 2, "enabled": true,
//                      "fields": {"specturmMultipler": 40}}]}]}
//
// References to objects or components are their ids within the file; assets are
// content paths. Missing fields keep the type's defaults; an unknown component
// type, an unknown field or a value of the wrong type fails the whole load with
// a message naming the file, the object and the field, and nothing of the file
// is left behind.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflection.h"

namespace pulsereel {

/// Objects and components a file may hold, to bound what outside files cost.
inline constexpr std::size_t kMaximumObjectsPerFile = 100000;
inline constexpr std::size_t kMaximumComponentsPerObject = 256;

/// Builds the document's objects as roots (and their children) of `scene` and
/// returns the roots. `origin` names the document in error messages.
/// Asset paths are looked up with `resolveAsset` first when one is given.
std::vector<Handle<GameObject>> BuildObjects(const nlohmann::json& document, Scene& scene, const std::string& origin,
                                             const AssetResolver& resolveAsset = {});

/// Parses a scene or prefab document under the size and depth caps of outside JSON
/// (prefabs also come from downloaded bundles); DataError names `origin` on failure.
nlohmann::json ParseObjectFile(std::string_view text, const std::string& origin);
nlohmann::json ReadObjectFile(const std::filesystem::path& file, const std::string& origin);

/// Builds a scene file's objects into the active scene, then a copy of each prefab its
/// "prefabs" list places at the scene's root, all waking together. An entry is a
/// content path, or {"path": ..., "overrides": [{"object": name in the prefab,
/// "component": type, "fields": {...}}]} whose fields, references among them (ids of
/// the scene's own objects), are set on the copy before anything wakes. A failure
/// leaves nothing of the file.
void LoadSceneFile(const std::filesystem::path& file);
/// A scene builder that loads content/scenes/<name>.scene.
SceneBuilder SceneFileBuilder(const std::string& sceneName);

/// The objects below (and including) `roots` in file form: for printing objects
/// while debugging and for tests' round trips.
nlohmann::json SaveObjects(const std::vector<GameObject*>& roots);

}  // namespace pulsereel
