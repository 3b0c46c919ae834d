/*
 * Tests the make command line from raw arguments to either a ParsedCommand or a CommandError. The
 * fixture lays out real files in a temporary folder, and Parse swaps placeholders such as {photo}
 * for their paths, so tables can name files that exist only at run time. Accepted lines are
 * checked by their fields, refused ones by message and exit code. Later tests look at what the
 * checks do to the disk, and the last one searches the help text without the fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/cli/MakeOptions.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

using ::testing::ElementsAre;

class MakeOptionsTest : public ::testing::Test {
protected:
    // The contents are mere stubs, as nothing here decodes them. The named pipe has a .jpg name,
    // so a check that went by the extension alone would let it through.
    void SetUp() override {
        photo = folder.Write("beach.jpg", "\xff\xd8 not decoded here");
        ::mkfifo((folder / "pipe.jpg").c_str(), 0600);
        secondPhoto = folder.Write("city.png", "\x89PNG");
        song = folder.Write("song.mp3", "ID3");
    }

    /// Parses `arguments`, with {photo}, {photo2}, {song}, {dir}, {pipe} and {missing} standing for test paths.
    std::variant<ParsedCommand, CommandError> Parse(std::vector<std::string> arguments) const {
        for (auto& argument : arguments) argument = Expanded(argument);
        // Views are taken after the replacements, since a replacement may move a string's
        // characters. They die with this function's copy of the arguments, so whatever is returned
        // must own its text.
        const std::vector<std::string_view> views(arguments.begin(), arguments.end());
        return ParseMakeArguments(views);
    }
    std::string Expanded(std::string text) const {
        // The closing brace belongs to the name, so {photo} does not match inside {photo2}.
        const std::pair<std::string, std::string> names[] = {{"{photo}", photo.string()},
                                                             {"{photo2}", secondPhoto.string()},
                                                             {"{song}", song.string()},
                                                             {"{dir}", folder.path().string()},
                                                             {"{pipe}", (folder / "pipe.jpg").string()},
                                                             {"{missing}", (folder / "gone.jpg").string()}};
        // Each search begins again at the front of the text, which catches repeated placeholders
        // too. A value that contained its own placeholder would keep this loop running for ever.
        for (const auto& [name, value] : names)
            for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), value);
        return text;
    }

    test::TempDir folder;
    std::filesystem::path photo, secondPhoto, song;
};

TEST_F(MakeOptionsTest, LeavesEveryChoiceUnsetWhenNothingIsGiven) {
    const auto parsed = Parse({});
    ASSERT_TRUE(std::holds_alternative<ParsedCommand>(parsed));
    const auto& command = std::get<ParsedCommand>(parsed);
    EXPECT_EQ(command.action, MakeAction::Make);
    const MakeOptions& o = command.options;
    EXPECT_TRUE(o.photos.empty());
    // Unset is kept apart from any real value, so a default can be told from a choice: --theme 0
    // in a later test yields a set theme holding 0, not an empty one.
    EXPECT_FALSE(o.song || o.text || o.templateId || o.theme || o.transition || o.quality || o.beat || o.speed ||
                 o.outDir || o.progress || o.loseFocusAt);
    EXPECT_TRUE(o.watermark);
    EXPECT_EQ(o.seed, MakeOptions::kDefaultSeed);
    EXPECT_FALSE(o.overwrite);
    EXPECT_EQ(o.verbosity, Verbosity::Normal);
}

// Mixes --name value with --name=value and puts a photo between options. Values that begin with a
// dash, -12.5 and the lone - of --progress, have to be taken as values and not as options, and the
// -- inside the text must not end the options. The seed is 2^64 - 1, the largest 64-bit unsigned
// number, which would be lost if it were read as signed or through a double.
TEST_F(MakeOptionsTest, ReadsEveryOptionInBothSpellings) {
    const auto parsed = Parse({"{photo}", "--song", "{song}", "{photo2}", "--text", "Summer -- 2026", "--template=11",
                               "--transition", "3", "--quality", "480", "--beat", "-12.5", "--speed=3", "--out",
                               "{dir}", "--no-watermark", "--seed", "18446744073709551615", "--progress", "-", "-y",
                               "-q", "--lose-focus-at", "2.5"});
    // The streamed message is evaluated only when the assertion fails, that is, when the variant
    // does hold a CommandError; on success this std::get would throw.
    ASSERT_TRUE(std::holds_alternative<ParsedCommand>(parsed)) << std::get<CommandError>(parsed).message;
    const MakeOptions& o = std::get<ParsedCommand>(parsed).options;
    EXPECT_THAT(o.photos, ElementsAre(photo, secondPhoto));
    EXPECT_EQ(o.song, song);
    EXPECT_EQ(o.text, "Summer -- 2026");
    EXPECT_EQ(o.templateId, 11);
    EXPECT_EQ(o.transition, 3);
    EXPECT_FALSE(o.theme);
    EXPECT_EQ(o.quality, 480);
    EXPECT_EQ(o.beat, -12.5f);
    EXPECT_EQ(o.speed, 3.0f);
    EXPECT_EQ(o.outDir, folder.path());
    EXPECT_FALSE(o.watermark);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.progress, "-");
    EXPECT_TRUE(o.overwrite);
    EXPECT_EQ(o.verbosity, Verbosity::Quiet);
    EXPECT_EQ(o.loseFocusAt, 2.5);
}

// Each row pairs arguments with a check of the fields that matter for it. Several rows fix the
// rule that the later option wins: -q then --verbose gives Verbose, and quality 360 then 720 gives
// 720.
TEST_F(MakeOptionsTest, SmallerThingsOfTheCommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        std::function<void(const ParsedCommand&)> check;
    };
    const Case cases[] = {
        {{"-q", "--verbose"}, [](const ParsedCommand& c) { EXPECT_EQ(c.options.verbosity, Verbosity::Verbose); }},
        {{"--theme", "0", "{photo}"}, [](const ParsedCommand& c) { EXPECT_EQ(c.options.theme, 0); }},
        {{"--quality", "360", "--quality", "720"}, [](const ParsedCommand& c) { EXPECT_EQ(c.options.quality, 720); }},
        {{"--text="}, [](const ParsedCommand& c) { EXPECT_EQ(c.options.text, ""); }},
        {{"--overwrite", "--speed", "-0.5"}, [](const ParsedCommand& c) { EXPECT_EQ(c.options.speed, -0.5f); }},
        {{"--beat", "auto", "--cuts=beat"},
         [](const ParsedCommand& c) {
             // The word auto sets a flag of its own and leaves the number unset, so no special
             // number is needed to mean it.
             EXPECT_TRUE(c.options.autoBeat);
             EXPECT_FALSE(c.options.beat);
             EXPECT_TRUE(c.options.beatCuts);
         }},
        {{"--beat", "auto", "--beat", "9", "--cuts", "beat", "--cuts", "even"},
         [](const ParsedCommand& c) {
             // A later number also has to clear the flag, or autoBeat and beat would both be set;
             // likewise even undoes beat for the cuts.
             EXPECT_FALSE(c.options.autoBeat);
             EXPECT_EQ(c.options.beat, 9.0f);
             EXPECT_FALSE(c.options.beatCuts);
         }},
        // Help, version and the list need no usable files.
        {{"{missing}", "--help"}, [](const ParsedCommand& c) { EXPECT_EQ(c.action, MakeAction::Help); }},
        {{"-h"}, [](const ParsedCommand& c) { EXPECT_EQ(c.action, MakeAction::Help); }},
        {{"{missing}", "--list"}, [](const ParsedCommand& c) { EXPECT_EQ(c.action, MakeAction::List); }},
        {{"--out", "{missing}", "--version"}, [](const ParsedCommand& c) { EXPECT_EQ(c.action, MakeAction::Version); }},
        {{"-vv"}, [](const ParsedCommand& c) { EXPECT_EQ(c.options.verbosity, Verbosity::EveryFrame); }},
        {{"--layer", "2", "--output", "{dir}/v.mp4"},
         [this](const ParsedCommand& c) {
             EXPECT_EQ(c.options.layer, 2);
             EXPECT_EQ(c.options.outFile, folder / "v.mp4");
             // No --out was given: the folder comes from the file name, so {dir}/v.mp4 yields
             // {dir}.
             EXPECT_EQ(OutputFolder(c.options), folder.path());
         }},
        // A dry run writes nothing, so its output folder need not be there.
        {{"--dry-run", "--transcript", "-", "--out", "{missing}"},
         [](const ParsedCommand& c) {
             EXPECT_TRUE(c.options.dryRun);
             EXPECT_EQ(c.options.transcript, "-");
         }},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<ParsedCommand>(parsed))
            << c.arguments.front() << ": " << std::get<CommandError>(parsed).message;
        c.check(std::get<ParsedCommand>(parsed));
    }
}

// Rows hold the whole message, so new wording in the parser has to be entered here as well. The
// exit code separates faults in the line itself from faults in the files it names.
TEST_F(MakeOptionsTest, RefusesABadCommandLineWithOneMessageAndTheExitCode) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
        int exitCode;
    };
    const int usage = CommandError::kUsage, input = CommandError::kInput;
    // Some rows probe limits: 1e999 is beyond the range of a double, 99999999999 exceeds
    // 2147483647, the top of a signed 32-bit number, and the letter in 720p must not be dropped.
    // After a bare --, even --weird is a photo path, so it fails as a missing file and not as an
    // unknown option.
    const Case cases[] = {
        {{"--quality", "1080"}, "pulsereel: --quality: '1080' is not one of 360, 480, 720", usage},
        {{"--quality", "720p"}, "pulsereel: --quality: '720p' is not one of 360, 480, 720", usage},
        {{"--quality"}, "pulsereel: --quality: needs a value", usage},
        {{"--beat", "nan"}, "pulsereel: --beat: 'nan' is not a finite number", usage},
        {{"--beat", "-inf"}, "pulsereel: --beat: '-inf' is not a finite number", usage},
        {{"--beat", "Auto"}, "pulsereel: --beat: 'Auto' is not a finite number", usage},
        {{"--cuts", "beats"}, "pulsereel: --cuts: 'beats' is neither beat nor even", usage},
        {{"--cuts"}, "pulsereel: --cuts: needs a value", usage},
        {{"--speed", "1e999"}, "pulsereel: --speed: '1e999' is not a finite number", usage},
        {{"--speed", "3,5"}, "pulsereel: --speed: '3,5' is not a finite number", usage},
        {{"--theme", "-1"}, "pulsereel: --theme: '-1' is not a whole number 0 or more", usage},
        {{"--transition", ""}, "pulsereel: --transition: '' is not a whole number 0 or more", usage},
        {{"--template", "99999999999"}, "pulsereel: --template: '99999999999' is not a whole number 0 or more", usage},
        {{"--seed", "-3"}, "pulsereel: --seed: '-3' is not a whole number from 0 to 18446744073709551615", usage},
        {{"--lose-focus-at", "-1"}, "pulsereel: --lose-focus-at: '-1' is not a number of seconds 0 or more", usage},
        {{"--song", ""}, "pulsereel: --song: needs a non-empty path", usage},
        {{"--progress="}, "pulsereel: --progress: needs a file name, or - for standard output", usage},
        {{"--theme", "1", "--transition", "2"}, "pulsereel: --theme, --transition: give one or the other, not both", usage},
        {{"{photo}", "{photo2}", "--theme", "1"},
         "pulsereel: --theme: a theme frames one photo, but 2 were given (a slideshow takes --transition)", usage},
        {{"--frobnicate"}, "pulsereel: --frobnicate: unknown option (see pulsereel make --help)", usage},
        {{"--quiet=yes"}, "pulsereel: --quiet: takes no value", usage},
        // Usage faults are found before any file is looked at.
        {{"{missing}", "--quality", "1"}, "pulsereel: --quality: '1' is not one of 360, 480, 720", usage},
        {{"{photo}", "{missing}"}, "pulsereel: {missing}: no such file", input},
        {{"--", "--weird"}, "pulsereel: --weird: no such file", input},
        {{"{dir}"}, "pulsereel: {dir}: is a folder, not a file", input},
        // Refused without opening it: that would wait for a writer forever.
        {{"{pipe}"}, "pulsereel: {pipe}: is not a regular file (a named pipe, a device or a socket)", input},
        {{"--song", "{pipe}"}, "pulsereel: {pipe}: is not a regular file (a named pipe, a device or a socket)", input},
        {{"--song", "{missing}"}, "pulsereel: {missing}: no such file", input},
        {{"--out", "{photo}/videos"}, "pulsereel: {photo}/videos: no such folder, and it cannot be made: Not a directory",
         input},
        {{"--layer", "-1"}, "pulsereel: --layer: '-1' is not a whole number 0 or more", usage},
        {{"-o", "{dir}/a.mp4", "--out", "{dir}"}, "pulsereel: --out, -o: give the folder or the file name, not both", usage},
        {{"-o", "{dir}/a.mov"}, "pulsereel: -o: the video is an MP4 file: end its name in .mp4", usage},
        {{"--transcript="}, "pulsereel: --transcript: needs a file name, or - for standard output", usage},
        {{"--out", "{photo}"}, "pulsereel: {photo}: is not a folder", input},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<CommandError>(parsed)) << Expanded(c.message);
        EXPECT_EQ(std::get<CommandError>(parsed).message, Expanded(c.message));
        EXPECT_EQ(std::get<CommandError>(parsed).exitCode, c.exitCode) << Expanded(c.message);
    }
}

TEST_F(MakeOptionsTest, TheOutputFolderIsTriedForRealAndLeftAsItWas) {
    // sysfs takes no new files, not even from root, so this holds for every user.
    const auto refused = Parse({"--out", "/sys"});
    ASSERT_TRUE(std::holds_alternative<CommandError>(refused));
    // Only the start is compared, because the reason after it is the system's own wording and may
    // differ between machines.
    EXPECT_THAT(std::get<CommandError>(refused).message, ::testing::StartsWith("pulsereel: /sys: cannot write here: "));
    EXPECT_EQ(std::get<CommandError>(refused).exitCode, CommandError::kInput);

    // Trying a folder must leave no trace: a file left over from the trial would show up below as
    // a fifth name beside the four from SetUp.
    ASSERT_TRUE(std::holds_alternative<ParsedCommand>(Parse({"--out", "{dir}"})));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    // directory_iterator gives its entries in no set order, while ElementsAre compares place by
    // place.
    std::sort(left.begin(), left.end());
    EXPECT_THAT(left, ElementsAre("beach.jpg", "city.png", "pipe.jpg", "song.mp3"));
}

TEST_F(MakeOptionsTest, AMissingOutputFolderIsMadeWithItsParents) {
    for (const char* option : {"--out", "-o"}) {
        // The option's own spelling serves as a folder name, which gives the two rounds separate
        // trees; otherwise the second would find the folder already made by the first and prove
        // nothing.
        const std::filesystem::path made = folder / option / "videos" / "june";
        // With -o the value names a file, so the folder to be made is its parent, june.
        const std::string value = std::string(option) == "-o" ? (made / "v.mp4").string() : made.string();
        ASSERT_TRUE(std::holds_alternative<ParsedCommand>(Parse({option, value}))) << option;
        EXPECT_TRUE(std::filesystem::is_directory(made)) << option;
    }
}

TEST_F(MakeOptionsTest, ReadingAloneLooksAtNoFile) {
    std::vector<std::string> arguments = {Expanded("{missing}"), "--out", Expanded("{missing}")};
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    const auto read = ReadMakeArguments(views);
    ASSERT_TRUE(std::holds_alternative<ParsedCommand>(read));
    const auto fault = CheckMakeInputs(std::get<ParsedCommand>(read).options);
    ASSERT_TRUE(fault);
    // Photo and output folder share one missing path. Had the folder been made first, gone.jpg
    // would exist as a folder and the message would differ, so the photo has to be looked at
    // before the folder is created.
    EXPECT_EQ(fault->message, Expanded("pulsereel: {missing}: no such file"));
}

TEST_F(MakeOptionsTest, AnUnreadablePhotoIsAnInputError) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    // The file still exists and is a regular one, so the checks of its kind pass and only the
    // attempt to read it can fail.
    std::filesystem::permissions(photo, std::filesystem::perms::none);
    const auto parsed = Parse({"{photo}"});
    ASSERT_TRUE(std::holds_alternative<CommandError>(parsed));
    EXPECT_EQ(std::get<CommandError>(parsed).message, Expanded("pulsereel: {photo}: cannot be read: Permission denied"));
}

// The search finds a text anywhere, so this proves that an entry is present, not that its
// description is right. A new option goes unnoticed here until it is added to the list.
TEST(MakeHelpText, DocumentsEveryOptionWithItsDefault) {
    const std::string help(MakeHelpText());
    for (const char* option : {"--song", "--text", "--template", "--theme", "--transition", "--quality", "--beat",
                               "--cuts", "--speed", "--out", "--no-watermark", "--seed", "--progress", "-y, --overwrite",
                               "-q, --quiet", "-v, --verbose", "-vv", "--lose-focus-at", "-h, --help", "--version", "EXIT STATUS",
                               "--layer", "-o FILE", "--transcript", "--dry-run", "pulsereel run", "130", "143"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // The parser leaves song, template, quality and output folder unset, so its result cannot show
    // these fallbacks; here they are checked as help text alone.
    for (const char* fallback : {"Default: the built-in song", "Default: 18", "Default: 720", "Default: the current folder",
                                 "Default: 1.", "placeholder text"})
        EXPECT_NE(help.find(fallback), std::string::npos) << fallback;
}

}  // namespace
}  // namespace pulsereel
