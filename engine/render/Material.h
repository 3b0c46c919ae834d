#pragma once
// A material: a shader plus colour, float and texture properties by name
// ("_Color", "_TintColor", "_EffectAmount", "_MainTex", ...). The shader can be
// reassigned (bundles rebind their materials to the device's shaders); the name
// the material asked for is kept so an unresolved shader can be reported.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/RenderMath.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace pulsereel {

class Material {
public:
    Material() = default;
    /// A material on a shader of the registry (null: asked for but not found).
    Material(std::string name, const Shader* shader, std::string shaderName = {});

    std::string name;

    const Shader* shader() const { return shader_; }
    /// The shader name as authored; equals shader()->name once resolved.
    const std::string& shaderName() const { return shaderName_; }
    void SetShader(const Shader* shader);

    bool HasColor(std::string_view property) const;
    /// The colour property; a missing one reads as the shader's default
    /// ("_TintColor" grey 0.5, anything else white).
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value);

    bool HasFloat(std::string_view property) const;
    /// The float property; a missing one reads as `fallback`.
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetFloat(std::string_view property, float value);

    /// The texture property; a missing one is null.
    const TexturePtr& GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, TexturePtr texture);

private:
    template <class T>
    using Table = std::vector<std::pair<std::string, T>>;  // few entries: linear search is fastest

    const Shader* shader_ = nullptr;
    std::string shaderName_;
    Table<Color> colors_;
    Table<float> floats_;
    Table<TexturePtr> textures_;
};

}  // namespace pulsereel
