/*
 * Packs bundles in memory and reads the bytes back, which tests the packer and the reader against
 * each other. The round trip covers names, order and contents. The other tests cover repeatable
 * output, sources the packer must refuse and a read that is cancelled.
 */
#include <gtest/gtest.h>

#include "engine/bundle/BundleArchive.h"
#include "engine/bundle/BundlePacker.h"
#include "tests/engine/bundle/BundleFixtures.h"

namespace pulsereel {
namespace {

// Reads only if packing succeeded, so the error text belongs to the step that failed. It returns
// null on failure, and callers assert the pointer before using it.
std::shared_ptr<const BundleArchive> ReadPacked(const BundleSource& source) {
    std::string error;
    std::optional<std::string> bytes = PackBundle(source, error);
    EXPECT_TRUE(bytes) << error;
    std::shared_ptr<const BundleArchive> archive = bytes ? BundleArchive::Read(*bytes, error) : nullptr;
    EXPECT_TRUE(archive) << error;
    return archive;
}

TEST(BundleArchive, PackedBundleReadsBackWithEveryAsset) {
    std::shared_ptr<const BundleArchive> archive = ReadPacked(test::SampleSource());
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->Manifest().name, "Fireworks");

    std::optional<BundleEntry> prefab = archive->Prefab("Fireworks");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->path, "prefabs/Fireworks.json");
    EXPECT_EQ(prefab->bytes, test::SampleSource().prefabs[0].bytes);
    // An unknown prefab name gives an empty optional, while Entry below answers an unknown path
    // with a null pointer.
    EXPECT_FALSE(archive->Prefab("Confetti"));

    // The manifest's order, not the archive's (which is sorted by path) nor the names'.
    std::vector<BundleEntry> materials = archive->Materials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0].name, "Spark");
    EXPECT_EQ(materials[1].name, "Glow");
    EXPECT_EQ(materials[1].bytes, R"({"shader":"Particles/Alpha Blended"})");

    const std::string* texture = archive->Entry("textures/spark.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(*texture, test::PngHeader(64, 32));
    EXPECT_EQ(archive->Entry("textures/missing.png"), nullptr);
}

TEST(BundleArchive, PackingIsDeterministicAndSharesRepeatedPaths) {
    BundleSource source = test::SampleSource();
    // Two prefab names share one path. That is allowed because the bytes are the same; the same
    // path with different bytes is refused in the next test.
    source.prefabs.push_back({"FireworksAgain", "prefabs/Fireworks.json", source.prefabs[0].bytes});
    std::string error;
    std::optional<std::string> first = PackBundle(source, error);
    std::optional<std::string> second = PackBundle(source, error);
    ASSERT_TRUE(first && second) << error;
    // The comparison is byte for byte, so nothing that differs between two calls, such as the time
    // of packing, may get into the archive.
    EXPECT_EQ(*first, *second);
    std::shared_ptr<const BundleArchive> archive = BundleArchive::Read(*first, error);
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->Prefab("FireworksAgain")->bytes, source.prefabs[0].bytes);
}

TEST(BundleArchive, PackerRefusesWhatTheReaderWouldRefuse) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(BundleSource&);
        const char* reason;
    };
    const Case cases[] = {
        {"escaping path", [](BundleSource& s) { s.prefabs[0].path = "../Fireworks.json"; }, "relative path segment"},
        {"one path, two contents", [](BundleSource& s) { s.materials[1].path = s.materials[0].path; },
         "two different contents"},
        {"huge texture", [](BundleSource& s) { s.textures[0].bytes = test::PngHeader(8192, 8); }, "beyond 4096"},
        {"no name", [](BundleSource& s) { s.name.clear(); }, "no valid bundle name"},
    };
    for (const Case& c : cases) {
        // A fresh sample for each case keeps one case's damage out of the next.
        BundleSource source = test::SampleSource();
        c.change(source);
        std::string error;
        EXPECT_FALSE(PackBundle(source, error)) << c.label;
        // Matching the reason as well shows that the intended rule refused the source, and not
        // some other one.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.label << ": " << error;
    }
}

TEST(BundleArchive, StopRequestEndsTheRead) {
    std::string error;
    std::optional<std::string> bytes = PackBundle(test::SampleSource(), error);
    ASSERT_TRUE(bytes);
    std::stop_source stop;
    // The stop is requested before the read begins, so the outcome doesn't depend on timing: even
    // valid bytes must give no archive, with the cancellation as the error.
    stop.request_stop();
    EXPECT_FALSE(BundleArchive::Read(*bytes, error, {}, stop.get_token()));
    EXPECT_EQ(error, "reading was cancelled");
}

}  // namespace
}  // namespace pulsereel
