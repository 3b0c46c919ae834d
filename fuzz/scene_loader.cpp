// Feeds arbitrary bytes to the scene and prefab file loader: it must either build
// objects or throw DataError, never crash, hang or leave objects behind.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"

namespace {

using namespace pulsereel;

class Box : public Behaviour {
public:
    int count = 0;
    float amount = 0;
    std::vector<Handle<Box>> others;
    Handle<GameObject> target;
    std::shared_ptr<TextAsset> text;
    static void Describe(FieldList<Box>& f) {
        f.Field("count", &Box::count);
        f.Field("amount", &Box::amount);
        f.Field("others", &Box::others);
        f.Field("target", &Box::target);
        f.Field("text", &Box::text);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        Log::SetMinimumLevel(LogLevel::Error);
        RegisterComponent<Box>("Box");
        return true;
    }();
    (void)once;
    Engine engine;
    try {
        const auto document = ParseObjectFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
        BuildObjects(document, engine.scenes().ActiveScene(), "fuzz");
        engine.RunFrame();
    } catch (const DataError&) {
        if (engine.GameObjectCount() != 0) __builtin_trap();  // a failed load leaves nothing
    }
    return 0;
}
