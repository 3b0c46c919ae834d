#pragma once
// The shaders the device has, found by name. The built-in registry holds the
// shaders our content names. "Particles/Alpha Blended" is deliberately absent:
// bundles that name it are remapped to "Mobile/Particles/Alpha Blended", which
// draws the same, so the remapping runs on real content. "Particles/Additive
// (Soft)" and "Mobile/Particles/Additive" both blend soft additive: light adds
// with a shoulder, so no glow or flash turns a bright photo white.

#include <string_view>
#include <deque>

#include "engine/render/Shader.h"

namespace pulsereel {

class ShaderRegistry {
public:
    /// The registry with every built-in shader.
    static const ShaderRegistry& BuiltIn();
    /// The shader drawn when an item has no material or its material no shader.
    static const Shader& Fallback();

    /// The shader of that exact name, or null when the device has none.
    const Shader* Find(std::string_view name) const;
    /// Adds a shader, replacing one of the same name.
    void Add(Shader shader);
    const std::deque<Shader>& shaders() const { return shaders_; }

private:
    std::deque<Shader> shaders_;  // a deque: Find results stay valid as shaders are added
};

}  // namespace pulsereel
