/*
 * Feeds damaged and malicious archives to the bundle loader and expects a refusal with a specific
 * reason, both in the request and in the log. The cases start from the valid sample entries,
 * change one thing and are zipped by the raw test writer, since the packer would refuse many of
 * them. HostileCases builds the table, and one test writes each archive to disk and loads it. A
 * further test opens the unchanged sample as a control, and the last one tries paths that are no
 * bundle files.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/bundle/AssetBundle.h"
#include "tests/engine/bundle/BundleFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/LogCapture.h"

namespace pulsereel {
namespace {

using test::RawEntry;

// The change is applied before zipping, so the archive itself is well formed and only its entries
// are bad.
std::string Sample(const std::function<void(std::vector<RawEntry>&)>& change) {
    std::vector<RawEntry> entries = test::SampleEntries();
    change(entries);
    return test::WriteZip(entries);
}

// Edits the parsed manifest and writes it back, so the JSON stays valid and only the intended rule
// is broken. The parse result is used unchecked because the sample manifest is known to be valid.
// It is the first entry.
std::string SampleWithManifest(const std::function<void(BundleManifest&)>& change) {
    return Sample([&](std::vector<RawEntry>& entries) {
        std::string error;
        BundleManifest manifest = *BundleManifest::Parse(entries[0].bytes, error);
        change(manifest);
        entries[0].bytes = manifest.ToJson();
    });
}

std::string SampleWithPrefab(std::string bytes) {
    // Entry 1 is the sample's only prefab, right after the manifest.
    return Sample([&](std::vector<RawEntry>& entries) { entries[1].bytes = bytes; });
}

// Rewrites the uncompressed size every central directory record declares.
std::string WithDeclaredSizes(std::string zip, std::uint32_t size) {
    const std::string signature("PK\x01\x02", 4);
    // Counted from the start of the record's signature. The four bytes there are little-endian, so
    // a size of 100 is written as 64 00 00 00.
    constexpr std::size_t kUncompressedSizeOffset = 24;
    for (std::size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 1))
        for (std::size_t i = 0; i < 4; ++i)
            zip[at + kUncompressedSizeOffset + i] = static_cast<char>(size >> (8 * i) & 0xff);
    return zip;
}

struct HostileCase {
    const char* label;
    std::string bytes;
    const char* reason;
    // Empty braces mean the default limits; only the cases about sizes and counts pass their own.
    BundleLimits limits = {};
};

std::vector<HostileCase> HostileCases() {
    const std::string valid = test::WriteZip(test::SampleEntries());
    // 16 MiB of zeros deflate to a tiny fraction of that, far beyond the allowed ratio of 100 to
    // 1.
    const std::string bomb = SampleWithPrefab(std::string(std::size_t{16} << 20, '\0'));
    std::string flipped = valid;
    // Inverts 16 bytes a third of the way in. The file keeps its length, so this damage differs
    // from that of the truncated case.
    for (std::size_t i = valid.size() / 3; i < valid.size() / 3 + 16; ++i) flipped[i] = static_cast<char>(~flipped[i]);
    BundleLimits fourEntries;
    // The sample has five entries (manifest, prefab, two materials, texture), so the unchanged
    // archive is already one over this limit.
    fourEntries.maxEntries = 4;
    BundleLimits smallEntries;
    smallEntries.maxEntryBytes = 4096;
    BundleLimits smallTotal;
    // The 5000-byte prefab is tested against the limit for one entry (4096) and, separately,
    // against this limit for the sum, so that both checks are seen to work on their own.
    smallTotal.maxTotalBytes = 4000;
    // The reason also pins down which check answers. An added "../evil.json", for example, isn't
    // named by the manifest either, yet the error must be about its path. The case with false
    // sizes must still fail on the ratio, so the declared sizes can't be what is relied on.
    return {
        {"path escape", Sample([](auto& e) { e.push_back({"../evil.json", "{}"}); }), "relative path segment"},
        {"absolute path", Sample([](auto& e) { e.push_back({"/tmp/evil.json", "{}"}); }), "absolute path"},
        // The zip reader takes backslashes for separators, so they cannot hide a "..".
        {"backslash separators", Sample([](auto& e) { e.push_back({"prefabs\\..\\evil.json", "{}"}); }),
         "relative path segment"},
        {"symbolic link", Sample([](auto& e) { e.push_back({"prefabs/link.json", "/etc/passwd", RawEntry::Kind::Symlink}); }),
         "not a regular file"},
        {"directory", Sample([](auto& e) { e.push_back({"prefabs", "", RawEntry::Kind::Directory}); }),
         "not a regular file"},
        {"duplicate entry", Sample([](auto& e) { e.push_back(e[1]); }), "appears twice"},
        {"entry the manifest does not name", Sample([](auto& e) { e.push_back({"extra.txt", "hello"}); }),
         "not named by the manifest"},
        {"too many entries", valid, "more than 4 entries", fourEntries},
        {"oversized entry", SampleWithPrefab(std::string(5000, 'x')), "inflates past 4096 bytes", smallEntries},
        {"oversized contents", SampleWithPrefab(std::string(5000, 'x')), "contents inflate past 4000", smallTotal},
        {"zip bomb", bomb, "expand more than 100 times"},
        {"zip bomb declaring small sizes", WithDeclaredSizes(bomb, 100), "100 times"},
        {"truncated file", valid.substr(0, valid.size() / 2), "corrupt"},
        {"corrupt data", flipped, "corrupt"},
        {"not an archive", "just some text, not a zip archive", "not a bundle archive"},
        {"empty file", "", "not a bundle archive"},
        {"no manifest", Sample([](auto& e) { e.erase(e.begin()); }), "no manifest.json"},
        {"malformed manifest", Sample([](auto& e) { e[0].bytes = "{\"format\": 1, \"name\": "; }),
         "not a JSON object"},
        {"manifest of wrong shape", Sample([](auto& e) { e[0].bytes = R"({"format":1,"name":"x","prefabs":{}})"; }),
         "\"prefabs\" is not a list"},
        {"manifest nested too deeply",
         Sample([](auto& e) { e[0].bytes = R"({"format":1,"name":"x","extra":[[[[[[[[[[1]]]]]]]]]]})"; }),
         "nested too deeply"},
        {"manifest of another format", Sample([](auto& e) { e[0].bytes = R"({"format":2,"name":"x"})"; }),
         "format is not 1"},
        {"manifest naming a missing file",
         SampleWithManifest([](BundleManifest& m) { m.prefabs.push_back({"Ghost", "prefabs/Ghost.json"}); }),
         "missing entry \"prefabs/Ghost.json\""},
        {"manifest path escape",
         SampleWithManifest([](BundleManifest& m) { m.prefabs[0].path = "prefabs/../../Fireworks.json"; }),
         "relative path segment"},
        {"manifest naming one material twice",
         SampleWithManifest([](BundleManifest& m) { m.materials[1].name = m.materials[0].name; }),
         "names \"Spark\" twice"},
        {"huge texture header",
         Sample([](auto& e) { e.back().bytes = test::PngHeader(100000, 100000); }), "beyond 4096 pixels"},
        {"texture that is not a PNG", Sample([](auto& e) { e.back().bytes = "GIF89a"; }), "not a PNG image"},
    };
}

TEST(HostileBundle, EachIsRejectedWithALogLine) {
    test::TempDir folder;
    for (const HostileCase& c : HostileCases()) {
        // A new capture for each case, so that a line logged for an earlier archive can't satisfy
        // the check.
        test::LogCapture log;
        std::filesystem::path path = folder.Write("hostile.bundle", c.bytes);
        AssetBundleCreateRequest request = AssetBundle::LoadFromFileAsync(path, c.limits);
        test::PollFrames(request);
        // Ends the test if the request is stuck, since its result would say nothing about the
        // archive.
        ASSERT_TRUE(request.isDone()) << c.label;
        EXPECT_EQ(request.result(), nullptr) << c.label;
        EXPECT_NE(request.error().find(c.reason), std::string::npos) << c.label << ": " << request.error();
        // The log line must carry the full path and the same text as the request's error, so the
        // two can't drift apart.
        EXPECT_TRUE(log.Contains("Asset bundle " + path.string() + " rejected: " + request.error())) << c.label;
    }
}

// If the raw zip writer or the sample were faulty, the cases above could be refused for that
// alone. This shows that the starting point is accepted.
TEST(HostileBundle, TheValidSampleItselfOpens) {
    test::TempDir folder;
    AssetBundleCreateRequest request =
        AssetBundle::LoadFromFileAsync(folder.Write("sample.bundle", test::WriteZip(test::SampleEntries())));
    test::PollFrames(request);
    EXPECT_NE(request.result(), nullptr) << request.error();
}

TEST(HostileBundle, PathsThatAreNotBundleFilesAreRejected) {
    test::TempDir folder;
    test::LogCapture log;
    // The second path exists but is a folder, which must be told apart from a file that can't be
    // opened.
    for (const auto& [path, reason] : {std::pair{folder.path() / "missing.bundle", "cannot open"},
                                       std::pair{folder.path(), "not a regular file"}}) {
        AssetBundleCreateRequest request = AssetBundle::LoadFromFileAsync(path);
        test::PollFrames(request);
        EXPECT_EQ(request.result(), nullptr);
        EXPECT_NE(request.error().find(reason), std::string::npos) << request.error();
    }
    EXPECT_TRUE(log.Contains("rejected: cannot open"));
}

}  // namespace
}  // namespace pulsereel
