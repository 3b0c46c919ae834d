#pragma once
// Material files (".mat" in content/, materials inside asset bundles): JSON
//   {"shader": "Mobile/Particles/Additive", "colors": {"_TintColor": [1, 0.5, 0, 1]},
//    "floats": {"_EffectAmount": 1}, "textures": {"_MainTex": "sprites/spark.png"}}
// A shader the device lacks leaves the material without one but keeps the name,
// so a loader can remap it.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/Reflection.h"
#include "engine/render/Material.h"

namespace pulsereel {

/// Throws DataError naming `origin` for anything that is not a material.
/// Texture paths go through `context`'s asset resolver first.
std::shared_ptr<Material> ParseMaterial(const nlohmann::json& document, std::string name, const std::string& origin,
                                        const LoadContext& context);

}  // namespace pulsereel
