/*
 * Builds the sample data that the bundle tests share. SampleSource is the input for the packer.
 * SampleEntries gives the same content as raw archive entries, with a manifest built to match, so
 * that tests can damage it in ways the packer would refuse.
 */
#include "tests/engine/bundle/BundleFixtures.h"

#include <gtest/gtest.h>

namespace pulsereel::test {
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    auto put32 = [&](std::uint32_t value) {
        // PNG numbers are big-endian, so the highest byte goes first: 13 becomes 00 00 00 0d.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift & 0xff));
    };
    // The length of the IHDR data: two sizes of 4 bytes and the 5 bytes of format settings.
    put32(13);
    bytes += "IHDR";
    put32(width);
    put32(height);
    // The explicit length is needed because the zero bytes would otherwise end the string early.
    bytes += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    put32(0);                                          // chunk checksum (not read)
    return bytes;
}

BundleSource SampleSource() {
    return {"Fireworks",
            {{"Fireworks", "prefabs/Fireworks.json", R"({"objects":[{"id":1,"name":"Fireworks"}]})"}},
            {{"Spark", "materials/Spark.json", R"j({"shader":"Particles/Additive (Soft)"})j"},
             {"Glow", "materials/Glow.json", R"({"shader":"Particles/Alpha Blended"})"}},
            {{"spark", "textures/spark.png", PngHeader(64, 32)}}};
}

std::vector<RawEntry> SampleEntries() {
    BundleSource source = SampleSource();
    BundleManifest manifest{source.name, {}, {}, {}};
    // The first slot is held open for the manifest, whose text can be written only once the add
    // calls below have filled in its lists.
    std::vector<RawEntry> entries{{}};
    auto add = [&](const std::vector<BundleEntry>& from, std::vector<BundleItem>& to) {
        for (const BundleEntry& entry : from) {
            to.push_back({entry.name, entry.path});
            entries.push_back({entry.path, entry.bytes});
        }
    };
    add(source.prefabs, manifest.prefabs);
    add(source.materials, manifest.materials);
    add(source.textures, manifest.textures);
    entries.front() = {std::string(kManifestEntryPath), manifest.ToJson()};
    return entries;
}

}  // namespace pulsereel::test
