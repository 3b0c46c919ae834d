/*
 * Turns a JSON document into a material in two stages: first the top-level shape and shader name
 * are checked, then the three property sections are read into the new material. An exception at
 * any point means the caller gets no material, not a half-filled one.
 */
#include "engine/render/MaterialFile.h"

#include "engine/data/Assets.h"
#include "engine/render/ShaderRegistry.h"

namespace pulsereel {

std::shared_ptr<Material> ParseMaterial(const nlohmann::json& document, std::string name, const std::string& origin,
                                        const LoadContext& context) {
    if (!document.is_object()) throw DataError(origin + ": a material is a JSON object");
    // Unknown keys are refused so that a misspelt section such as "color" fails loudly instead of
    // being ignored.
    for (const auto& [key, value] : document.items())
        if (key != "shader" && key != "colors" && key != "floats" && key != "textures")
            throw DataError(origin + ": unknown key '" + key + "'");
    const auto shaderEntry = document.find("shader");
    if (shaderEntry != document.end() && !shaderEntry->is_string()) throw DataError(origin + ": \"shader\" must be a name");
    const std::string shaderName = shaderEntry != document.end() ? shaderEntry->get<std::string>() : std::string();
    // The name is passed along with the lookup result, so it survives when the registry finds no
    // such shader.
    auto material = std::make_shared<Material>(std::move(name), ShaderRegistry::BuiltIn().Find(shaderName), shaderName);

    // Stands in for absent sections. It lives outside the lambda because `section` returns a
    // reference to it.
    const nlohmann::json empty = nlohmann::json::object();
    auto section = [&](const char* key) -> const nlohmann::json& {
        const auto it = document.find(key);
        if (it == document.end()) return empty;
        if (!it->is_object()) throw DataError(std::string("\"") + key + "\" must be an object");
        return *it;
    };
    try {
        for (const auto& [property, value] : section("colors").items()) {
            Color color;
            FieldTypeOf<Color>().load(&color, value, context);
            material->SetColor(property, color);
        }
        for (const auto& [property, value] : section("floats").items())
            material->SetFloat(property, reflection::ReadFloat(value));
        for (const auto& [property, value] : section("textures").items()) {
            std::shared_ptr<Texture> texture;
            FieldTypeOf<std::shared_ptr<Texture>>().load(&texture, value, context);
            material->SetTexture(property, std::move(texture));
        }
    } catch (const std::exception& error) {
        // Errors from `section` and the value readers don't name the document, so the origin is
        // put in front here, once for all of them.
        throw DataError(origin + ": " + error.what());
    }
    return material;
}

}  // namespace pulsereel
