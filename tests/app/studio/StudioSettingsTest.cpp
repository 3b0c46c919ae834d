// The studio's own settings file: what is saved comes back, a file that is not
// ours is reported and kept, and the command line wins over what was saved.

#include <gtest/gtest.h>

#include <fstream>

#include "app/studio/RunStudio.h"
#include "app/studio/StudioSettings.h"
#include "tests/support/TempDir.h"

namespace pulsereel::test {
namespace {

// Reads the whole file as text. A file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StudioSettingsTest, WhatIsSavedComesBackAndAMissingFileGivesTheDefaults) {
    const TempDir folder;
    // Neither of the two folders exists yet, so the load meets a missing file and the save further
    // down has to create the folders.
    const std::filesystem::path file = folder / "config" / "pulsereel" / "settings.json";
    const LoadedStudioSettings none = LoadStudioSettings(file, folder / "data");
    EXPECT_TRUE(none.problem.empty());
    EXPECT_FALSE(none.settings.store);
    EXPECT_TRUE(none.settings.ads.fill);

    StudioSettings settings;
    store::StoreSettings shop;
    shop.address = "http://127.0.0.1:8080/store/";
    shop.publicKey = "3b6a27bc";
    shop.contentKeyFile = folder / "content.key";
    settings.store = shop;
    // Differs from the default of true checked above, so a load that merely fell back to the
    // defaults would not pass.
    settings.ads.fill = false;
    settings.ads.rewardedPlaySeconds = 1.5;
    settings.picturesFolder = folder / "Pictures" / "Trip";
    settings.musicFolder = folder / "Music";
    // The result is false on success; what it holds otherwise is a failure.
    ASSERT_FALSE(SaveStudioSettings(settings, file)) << "its folder is made";

    const LoadedStudioSettings back = LoadStudioSettings(file, folder / "data");
    ASSERT_TRUE(back.problem.empty()) << back.problem;
    ASSERT_TRUE(back.settings.store);
    EXPECT_EQ(back.settings.store->address, shop.address);
    EXPECT_EQ(back.settings.store->contentKeyFile, shop.contentKeyFile);
    // The folder was never set in what was saved. It comes from the second argument of the load.
    EXPECT_EQ(back.settings.store->dataFolder, folder / "data") << "downloads go to the module's data folder";
    EXPECT_FALSE(back.settings.ads.fill);
    EXPECT_DOUBLE_EQ(back.settings.ads.rewardedPlaySeconds, 1.5);
    EXPECT_EQ(back.settings.picturesFolder, settings.picturesFolder);
    EXPECT_EQ(back.settings.musicFolder, settings.musicFolder);
    // The settings file must be the only entry in its folder, so a temporary file that survived
    // the save would fail here.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path(), file) << "nothing half-written is left beside it";
}

TEST(StudioSettingsTest, AFileThatIsNotOursIsReportedAndTheDefaultsUsed) {
    // Each row pairs a file's text with a part of the message expected for it. The first does not
    // parse and the second parses but is an array. The rest are objects with one bad value each: a
    // wrong type, a negative time, an address that is not HTTP, and a number for a path.
    const struct {
        const char* text;
        const char* said;
    } cases[] = {
        {"{ not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"ads": {"fill": "yes"}})", "\"fill\" must be true or false"},
        {R"({"ads": {"loadDelaySeconds": -1}})", "\"loadDelaySeconds\" must be a number of seconds"},
        {R"({"store": {"address": "ftp://x/", "publicKey": "a", "contentKeyFile": "b"}})", "\"store\" needs"},
        {R"({"picturesFolder": 7})", "\"picturesFolder\" must be a folder's path"},
    };
    const TempDir folder;
    const std::filesystem::path file = folder / "settings.json";
    // Each round overwrites the same file, so every load starts from that row's text alone.
    for (const auto& c : cases) {
        folder.Write("settings.json", c.text);
        const LoadedStudioSettings loaded = LoadStudioSettings(file, folder / "data");
        EXPECT_NE(loaded.problem.find(c.said), std::string::npos) << c.text << " -> " << loaded.problem;
        EXPECT_NE(loaded.problem.find(file.string()), std::string::npos) << "the file is named";
        EXPECT_TRUE(loaded.settings.ads.fill) << "the defaults, not half of the file";
        // Loading must not rewrite or replace a file it rejects, so that the user can still mend
        // it.
        EXPECT_EQ(FileText(file), c.text) << "left as it is";
    }
}

TEST(StudioSettingsTest, TheCommandLineWinsOverTheSavedSettingsAndGoneFoldersAreForgotten) {
    const TempDir folder;
    std::filesystem::create_directories(folder / "Pictures");
    StudioSettings saved;
    saved.ads.fill = false;
    saved.picturesFolder = folder / "Pictures";
    saved.musicFolder = folder / "Gone";

    // Empty options stand for a command line that chose nothing, so the saved values come through,
    // apart from the music folder, which was never created.
    const StudioOptions plain = WithSavedSettings({}, saved);
    EXPECT_FALSE(plain.ads.fill);
    EXPECT_EQ(plain.picturesFolder, folder / "Pictures");
    EXPECT_TRUE(plain.musicFolder.empty()) << "a folder that no longer exists is not opened";

    const char* arguments[] = {"--ads", "closed-early"};
    StudioOptions given;
    // The count covers just these two arguments, with no program name in front. A false result
    // means they were accepted.
    ASSERT_FALSE(ParseStudioArguments(2, arguments, given));
    // This folder does not exist either, yet it is kept below: a missing folder is dropped only
    // when it comes from the saved settings.
    given.picturesFolder = folder / "Elsewhere";
    const StudioOptions merged = WithSavedSettings(given, saved);
    // The saved value is false, so true here shows that the ad settings given on the command line
    // replace the saved ones.
    EXPECT_TRUE(merged.ads.fill);
    EXPECT_FALSE(merged.ads.grantReward);
    EXPECT_EQ(merged.picturesFolder, folder / "Elsewhere");
}

}  // namespace
}  // namespace pulsereel::test
