#pragma once
// The table of contents of a bundle: its name and, for each kind of asset, the
// objects it holds by name and the archive entry that stores each one.
//
//   {"format": 1, "name": "Fireworks",
//    "prefabs":   [{"name": "Fireworks", "path": "prefabs/Fireworks.json"}],
//    "materials": [{"name": "Glow", "path": "materials/Glow.json"}],
//    "textures":  [{"name": "spark", "path": "textures/spark.png"}]}
//
// Material order is meaningful: it is the order the bundle lists them in.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pulsereel {

/// The archive entry that holds the manifest.
inline constexpr std::string_view kManifestEntryPath = "manifest.json";

struct BundleItem {
    std::string name;  ///< object name callers ask for
    std::string path;  ///< archive entry holding its bytes
};

struct BundleManifest {
    static constexpr int kFormat = 1;  ///< the one layout this reader knows

    std::string name;                  ///< bundle name, for log lines
    std::vector<BundleItem> prefabs;   ///< object templates (JSON)
    std::vector<BundleItem> materials; ///< materials (JSON), in bundle order
    std::vector<BundleItem> textures;  ///< PNG images

    /// Checks the shape, names and paths (not whether the paths exist: the
    /// archive does that). Lists may be absent (empty); unknown keys are ignored.
    static std::optional<BundleManifest> Parse(std::string_view text, std::string& error);
    std::string ToJson() const;

    const BundleItem* FindPrefab(std::string_view prefabName) const;
};

}  // namespace pulsereel
