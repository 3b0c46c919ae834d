// pulsereel-pack-bundle: packs a folder (a manifest.json naming its files, or
// prefabs/, materials/ and textures/ sub-folders) into one bundle file.

#include <cstdio>
#include <string>

#include "engine/bundle/BundlePacker.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER OUTPUT\n", argv[0]);
        return 2;
    }
    std::string error;
    std::optional<pulsereel::BundleSource> source = pulsereel::ReadBundleSource(argv[1], error);
    if (!source || !pulsereel::WriteBundleFile(*source, argv[2], error)) {
        std::fprintf(stderr, "pulsereel-pack-bundle: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: bundle \"%s\", %zu prefabs, %zu materials, %zu textures\n", argv[2], source->name.c_str(),
                source->prefabs.size(), source->materials.size(), source->textures.size());
    return 0;
}
