/*
 * Writes a one-prefab bundle by filling a BundleSource in memory and handing it to
 * WriteBundleFile, whose result and error text pass straight through.
 */
#include "tests/support/SampleBundle.h"

#include "engine/bundle/BundlePacker.h"

namespace pulsereel::test {

bool WriteSampleTemplateBundle(const std::filesystem::path& file, std::string& error) {
    BundleSource bundle;
    bundle.name = "Sparkle";
    // The field value 21 is the id of the Camera component on child object 2.
    bundle.prefabs = {{"Downloaded", "prefabs/Downloaded.json", R"({"objects": [
  {"id": 1, "name": "Downloaded", "components": [{"type": "ParticleData", "id": 11, "fields": {"_Camera": [21]}}]},
  {"id": 2, "name": "_Camera", "parent": 1, "components": [{"type": "Camera", "id": 21}]}]})"}};
    return WriteBundleFile(bundle, file, error);
}

}  // namespace pulsereel::test
