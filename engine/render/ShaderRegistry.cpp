#include "engine/render/ShaderRegistry.h"

namespace pulsereel {

namespace {

ShaderRegistry MakeBuiltIn() {
    ShaderRegistry r;
    r.Add({"UI/Default", BlendMode::Alpha, ColorOp::Tint});
    r.Add({"Sprites/Default", BlendMode::Alpha, ColorOp::Tint});
    // Additive particles (and the flares drawn with them) add with a shoulder:
    // plain as on dark pictures, never clipping a bright photo to white.
    r.Add({"Mobile/Particles/Additive", BlendMode::SoftAdditive, ColorOp::ParticleTint});
    r.Add({"Mobile/Particles/Alpha Blended", BlendMode::Alpha, ColorOp::ParticleTint});
    r.Add({"Particles/Additive (Soft)", BlendMode::SoftAdditive, ColorOp::ParticleTint});
    r.Add({"UI/Grayscale", BlendMode::Alpha, ColorOp::Grayscale});
    r.Add({"Sprites/Lit", BlendMode::Alpha, ColorOp::Lit});
    return r;
}

}  // namespace

const ShaderRegistry& ShaderRegistry::BuiltIn() {
    static const ShaderRegistry registry = MakeBuiltIn();
    return registry;
}

const Shader& ShaderRegistry::Fallback() {
    static const Shader shader{"Sprites/Default", BlendMode::Alpha, ColorOp::Tint};
    return shader;
}

const Shader* ShaderRegistry::Find(std::string_view name) const {
    for (const Shader& s : shaders_)
        if (s.name == name) return &s;
    return nullptr;
}

void ShaderRegistry::Add(Shader shader) {
    for (Shader& s : shaders_)
        if (s.name == shader.name) {
            s = std::move(shader);
            return;
        }
    shaders_.push_back(std::move(shader));
}

}  // namespace pulsereel
