/*
 * Packs real folders from disk and reads the resulting bundle files back. A folder is packed
 * either by its manifest.json or, without one, by the names of its sub-folders. The remaining
 * tests cover manifests that point outside the folder, a folder that doesn't exist and an output
 * path that can't be written.
 */
#include <gtest/gtest.h>

#include "engine/bundle/BundlePacker.h"
#include "tests/engine/bundle/BundleFixtures.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

// Chains reading the folder, writing the bundle and reading it back. The first step that fails
// ends the chain with null, and its message is left in error.
std::shared_ptr<const BundleArchive> PackFolder(const std::filesystem::path& folder, const std::filesystem::path& out,
                                                std::string& error) {
    std::optional<BundleSource> source = ReadBundleSource(folder, error);
    if (!source || !WriteBundleFile(*source, out, error)) return nullptr;
    return BundleArchive::ReadFile(out, error);
}

TEST(BundlePacker, PacksAFolderByItsManifest) {
    test::TempDir folder;
    std::vector<test::RawEntry> entries = test::SampleEntries();
    // The sample entries include the manifest, so writing them out as loose files gives a folder
    // with a complete manifest.json.
    for (const test::RawEntry& entry : entries) folder.Write("source/" + entry.path, entry.bytes);
    std::string error;
    std::shared_ptr<const BundleArchive> archive =
        PackFolder(folder.path() / "source", folder.path() / "out.bundle", error);
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->Manifest().name, "Fireworks");
    EXPECT_EQ(archive->Materials()[0].name, "Spark");
    EXPECT_EQ(*archive->Entry("textures/spark.png"), test::PngHeader(64, 32));
    // No file with the .partial suffix may remain beside the finished bundle.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.bundle.partial"));
}

TEST(BundlePacker, PacksAFolderWithoutManifestBySubFolders) {
    test::TempDir folder;
    folder.Write("Confetti/prefabs/Confetti.prefab", "{}");
    // Written before a_Ribbon, so the order expected below can't simply be the order of creation.
    folder.Write("Confetti/materials/b_Paper.json", R"({"shader":"b"})");
    folder.Write("Confetti/materials/a_Ribbon.mat", R"({"shader":"a"})");
    folder.Write("Confetti/textures/paper.png", test::PngHeader(16, 16));
    folder.Write("Confetti/notes.txt", "not packed");
    std::string error;
    std::shared_ptr<const BundleArchive> archive =
        PackFolder(folder.path() / "Confetti/", folder.path() / "out.bundle", error);
    ASSERT_TRUE(archive) << error;
    // The bundle takes the folder's name. The path was given with a trailing slash, for which
    // std::filesystem's filename() is empty, so that case has to be handled.
    EXPECT_EQ(archive->Manifest().name, "Confetti");
    ASSERT_TRUE(archive->Prefab("Confetti"));
    std::vector<BundleEntry> materials = archive->Materials();
    ASSERT_EQ(materials.size(), 2u);
    // Without a manifest the materials come in name order, and the asset name is the file name
    // without its extension, be it .json or .mat.
    EXPECT_EQ(materials[0].name, "a_Ribbon");
    EXPECT_EQ(materials[1].name, "b_Paper");
    // Files outside the known sub-folders are left out without an error.
    EXPECT_EQ(archive->Entry("notes.txt"), nullptr);
}

TEST(BundlePacker, RefusesManifestsThatReachOutOfTheFolder) {
    test::TempDir folder;
    folder.Write("secret.json", "{}");
    folder.Write("source/manifest.json",
                 R"({"format":1,"name":"x","prefabs":[{"name":"s","path":"../secret.json"}]})");
    std::filesystem::create_symlink(folder.path() / "secret.json", folder.path() / "source/link.json");
    // The path in this manifest looks harmless; it is the file that is a symbolic link leading out
    // of the folder. Checking the path text alone would let it through, so the file's type has to
    // be checked too.
    folder.Write("linked/manifest.json", R"({"format":1,"name":"x","prefabs":[{"name":"s","path":"link.json"}]})");
    std::filesystem::create_symlink(folder.path() / "secret.json", folder.path() / "linked/link.json");
    std::string error;
    EXPECT_FALSE(ReadBundleSource(folder.path() / "source", error));
    // Here the path text itself climbs out with "..", and it is refused although the file it
    // points to exists.
    EXPECT_NE(error.find("relative path segment"), std::string::npos) << error;
    EXPECT_FALSE(ReadBundleSource(folder.path() / "linked", error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(BundlePacker, RefusesAFolderThatIsNotThere) {
    test::TempDir folder;
    std::string error;
    EXPECT_FALSE(ReadBundleSource(folder.path() / "missing", error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
}

TEST(BundlePacker, FailedWriteLeavesNoFileBehind) {
    test::TempDir folder;
    std::string error;
    // The parent folder doesn't exist, so the file can't be created. The writer must report that
    // and not create the folder.
    std::filesystem::path out = folder.path() / "missing-folder" / "out.bundle";
    EXPECT_FALSE(WriteBundleFile(test::SampleSource(), out, error));
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace pulsereel
