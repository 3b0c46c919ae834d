/*
 * Keeps a material's properties in small name-to-value tables, one per value type, all read and
 * written through the same two linear-search helpers. Setting a name again replaces its value, so
 * each name occurs once in a table. Getters answer a missing name with a default and never add an
 * entry.
 */
#include "engine/render/Material.h"

namespace pulsereel {

namespace {

template <class T>
const T* FindIn(const std::vector<std::pair<std::string, T>>& table, std::string_view key) {
    for (const auto& [k, v] : table)
        if (k == key) return &v;
    return nullptr;
}

template <class T>
void SetIn(std::vector<std::pair<std::string, T>>& table, std::string_view key, T value) {
    for (auto& [k, v] : table)
        if (k == key) {
            v = std::move(value);
            return;
        }
    table.emplace_back(std::string(key), std::move(value));
}

}  // namespace

Material::Material(std::string materialName, const Shader* shader, std::string shaderName)
    : name(std::move(materialName)), shader_(shader),
      shaderName_(shaderName.empty() && shader ? shader->name : std::move(shaderName)) {}

// Passing null unbinds the shader but keeps the last name, so the material can still tell which
// shader it wants.
void Material::SetShader(const Shader* shader) {
    shader_ = shader;
    if (shader) shaderName_ = shader->name;
}

bool Material::HasColor(std::string_view property) const { return FindIn(colors_, property) != nullptr; }

Color Material::GetColor(std::string_view property) const {
    if (const Color* c = FindIn(colors_, property)) return *c;
    if (property == "_TintColor") return {0.5f, 0.5f, 0.5f, 0.5f};
    return Color::White();
}

void Material::SetColor(std::string_view property, Color value) {
    SetIn(colors_, property, value);
}

bool Material::HasFloat(std::string_view property) const { return FindIn(floats_, property) != nullptr; }

float Material::GetFloat(std::string_view property, float fallback) const {
    const float* v = FindIn(floats_, property);
    return v ? *v : fallback;
}

void Material::SetFloat(std::string_view property, float value) {
    SetIn(floats_, property, value);
}

// The reference points into the table or at a shared null. Setting a further texture property can
// move the entries, so copy the pointer to keep it.
const TexturePtr& Material::GetTexture(std::string_view property) const {
    static const TexturePtr none;
    const TexturePtr* t = FindIn(textures_, property);
    return t ? *t : none;
}

void Material::SetTexture(std::string_view property, TexturePtr texture) {
    SetIn(textures_, property, std::move(texture));
}

}  // namespace pulsereel
