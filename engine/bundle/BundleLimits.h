#pragma once
// Caps on what a bundle may hold. Bundles come from outside (downloaded, then
// decrypted by the host), so every count and size is bounded before use; the
// reader enforces these on the bytes it actually inflates, never on the sizes
// an archive header declares.

#include <cstddef>
#include <cstdint>

namespace pulsereel {

/// A template bundle holds one or a few prefabs and some tens of materials and
/// textures; a thousand entries is far beyond any real one.
inline constexpr std::size_t kMaxBundleEntries = 1024;
/// A 4096 x 4096 RGBA texture is 64 MiB raw; stored as PNG it is well under half.
inline constexpr std::size_t kMaxBundleEntryBytes = std::size_t{32} << 20;
/// Everything inflated is held in memory while the bundle is open.
inline constexpr std::size_t kMaxBundleTotalBytes = std::size_t{128} << 20;
/// Deflate reaches about 20:1 on prefab JSON and 1:1 on PNG; ratios near
/// 1000:1 only come from crafted archives (zip bombs).
inline constexpr std::size_t kMaxBundleExpansionRatio = 100;
/// Small archives may expand freely up to this much, so a tiny bundle of
/// very repetitive JSON is not mistaken for a bomb.
inline constexpr std::size_t kBundleRatioFreeBytes = std::size_t{1} << 20;
/// The manifest is a short list of names and paths.
inline constexpr std::size_t kMaxManifestBytes = std::size_t{1} << 20;
/// The manifest's own shape nests three levels; anything deeper is not ours.
inline constexpr int kMaxManifestDepth = 8;
/// Longest entry path or object name; common file systems stop at 255 bytes.
inline constexpr std::size_t kMaxBundleNameBytes = 255;
/// The renderer's largest texture side.
inline constexpr std::uint32_t kMaxBundleTextureSide = 4096;

/// The caps one read applies; the defaults are the constants above (tests and
/// tools may tighten them).
struct BundleLimits {
    std::size_t maxEntries = kMaxBundleEntries;              ///< entries, manifest included
    std::size_t maxEntryBytes = kMaxBundleEntryBytes;        ///< bytes inflated per entry
    std::size_t maxTotalBytes = kMaxBundleTotalBytes;        ///< bytes inflated in all
    std::size_t maxExpansionRatio = kMaxBundleExpansionRatio;  ///< inflated / archive bytes
    std::size_t ratioFreeBytes = kBundleRatioFreeBytes;      ///< bytes exempt from the ratio
    std::uint32_t maxTextureSide = kMaxBundleTextureSide;    ///< pixels, width and height
};

}  // namespace pulsereel
