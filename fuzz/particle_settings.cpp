// Feeds arbitrary settings to a particle system, its renderer and a line drawing,
// as a prefab would give them ({"system": {...}, "renderer": {...}, "line": {...}}),
// then simulates and draws a few frames: a load either fails with DataError or the
// system runs, bounded, without crashing or hanging.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/ObjectFile.h"
#include "engine/render/RenderRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pulsereel;
    static const bool once = [] {
        Log::SetMinimumLevel(LogLevel::Error);
        RegisterEngineTypes();
        return true;
    }();
    (void)once;
    EngineSettings settings;
    settings.screenWidth = 32;
    settings.screenHeight = 32;
    Engine engine(settings);
    try {
        const auto input = ParseObjectFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
        if (!input.is_object()) return 0;
        const auto part = [&](const char* key) { return input.contains(key) ? input[key] : nlohmann::json::object(); };
        nlohmann::json document = {{"objects", nlohmann::json::array({{{"id", 1}, {"components", nlohmann::json::array({
            {{"type", "Camera"}, {"fields", {{"orthographicSize", 2}}}},
            {{"type", "ParticleSystem"}, {"fields", part("system")}},
            {{"type", "ParticleSystemRenderer"}, {"fields", part("renderer")}},
            {{"type", "LineRenderer"}, {"fields", part("line")}}})}}})}};
        RenderRuntime::Current();
        BuildObjects(document, engine.scenes().ActiveScene(), "fuzz");
        engine.RunFrames(3);
    } catch (const DataError&) {
    }
    return 0;
}
