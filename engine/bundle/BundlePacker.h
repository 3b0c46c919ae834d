#pragma once
// Makes bundles: a zip archive (deflate) holding the manifest first, then each
// asset once. Shared by the packing tool and the tests, so whatever the tool
// writes is exactly what the reader accepts.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/bundle/BundleArchive.h"

namespace pulsereel {

/// What goes into a bundle; the manifest is derived from it.
struct BundleSource {
    std::string name;                    ///< bundle name
    std::vector<BundleEntry> prefabs;    ///< object templates (JSON)
    std::vector<BundleEntry> materials;  ///< materials (JSON), in bundle order
    std::vector<BundleEntry> textures;   ///< PNG images
};

/// The archive bytes, read back through BundleArchive::Read with `limits`
/// before they are returned; none and the reason in `error` on failure.
std::optional<std::string> PackBundle(const BundleSource& source, std::string& error,
                                      const BundleLimits& limits = {});

/// Packs and writes `output` atomically (a temporary file renamed into place).
bool WriteBundleFile(const BundleSource& source, const std::filesystem::path& output, std::string& error);

/// Collects a source from a folder. With a manifest.json there, it names the
/// files (paths relative to the folder, regular files only). Without one, the
/// folder's name is the bundle's and prefabs/*.prefab|json, materials/*.mat|json
/// (in file name order) and textures/*.png are taken, each named after its stem.
std::optional<BundleSource> ReadBundleSource(const std::filesystem::path& folder, std::string& error);

}  // namespace pulsereel
