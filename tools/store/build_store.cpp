// pulsereel-store-build KEYS_FOLDER STORE_FOLDER SOURCE.json [ADDRESS [HOST_DATA]]
//
// Builds a template store tree that any static web server can serve, from plain
// bundles (pulsereel-pack-bundle makes them) and the store's keys (made in
// KEYS_FOLDER when it holds none), then prints the store's public key and the
// catalogue message a host with nothing downloaded yet sends for it when the tree
// is served at ADDRESS (default http://localhost:8000/) and the host keeps its
// data in HOST_DATA (default: "host-data" beside the tree, which gets the
// catalogue the host would fetch). SOURCE.json:
//
//   {"categories": [{"name": "Sparkle", "icon": "sparkle.png",
//     "templates": [{"id": "101", "name": "Stars", "prefab": "Stars",
//                    "bundle": "stars.bundle", "thumbnail": "stars.png", "new": true}]}]}
//
// File names in SOURCE.json are relative to its folder; the tree names its files
// by template id.

#include <cstdio>
#include <exception>

#include "app/host/store/StoreBuilder.h"
#include "app/host/store/TemplateStore.h"
#include "engine/data/Json.h"
#include "engine/media/FileBytes.h"

namespace {

using namespace pulsereel;
using namespace pulsereel::store;

std::vector<SourceCategory> ReadSource(const std::filesystem::path& file) {
    FileBytes bytes = ReadFileBytes(file);
    if (!bytes.error.empty()) throw std::runtime_error(bytes.error);
    const JsonParseResult parsed = ParseJson(std::string(bytes.bytes.begin(), bytes.bytes.end()));
    if (!parsed.ok()) throw std::runtime_error(file.string() + ": " + parsed.error);
    const std::filesystem::path folder = file.parent_path();
    std::vector<SourceCategory> categories;
    for (const auto& category : parsed.value.at("categories")) {
        SourceCategory made{category.at("name").get<std::string>(), folder / category.at("icon").get<std::string>(), {}};
        for (const auto& item : category.at("templates")) {
            const std::string id = item.at("id").get<std::string>();
            const std::filesystem::path thumbnail = folder / item.at("thumbnail").get<std::string>();
            made.templates.push_back({{id, item.at("name").get<std::string>(), item.at("prefab").get<std::string>(),
                                       "bundles/" + id + ".sealed", "thumbs/" + id + thumbnail.extension().string(),
                                       item.value("new", false)},
                                      folder / item.at("bundle").get<std::string>(),
                                      thumbnail});
        }
        categories.push_back(std::move(made));
    }
    return categories;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: pulsereel-store-build KEYS_FOLDER STORE_FOLDER SOURCE.json [ADDRESS [HOST_DATA]]\n");
        return 2;
    }
    try {
        StoreKeys keys;
        if (std::string error = LoadOrMakeKeys(argv[1], keys); !error.empty()) throw std::runtime_error(error);
        const std::filesystem::path root = argv[2];
        BuildStoreTree(ReadSource(argv[3]), keys, root);
        std::printf("store public key: %s\n", KeyToHex(keys.publicKey).c_str());
        std::printf("content key file: %s\n", (std::filesystem::path(argv[1]) / "content.key").c_str());
        const std::filesystem::path hostData =
            argc > 5 ? std::filesystem::path(argv[5]) : std::filesystem::absolute(root).parent_path() / "host-data";
        std::filesystem::create_directories(hostData / "store");
        std::filesystem::copy_file(root / "catalogue.json", hostData / "store" / "catalogue.json",
                                   std::filesystem::copy_options::overwrite_existing);
        StoreSettings settings;
        settings.address = argc > 4 ? argv[4] : "http://localhost:8000/";
        if (settings.address.empty() || settings.address.back() != '/') settings.address += '/';
        settings.dataFolder = hostData;
        const TemplateStore preview(settings, {});
        std::printf("catalogue message (served at %s):\n%s\n", settings.address.c_str(), preview.CatalogueMessage().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pulsereel-store-build: %s\n", error.what());
        return 1;
    }
    return 0;
}
