/*
 * Tests the text written for progress: a bar for people and key=value blocks for programs. The
 * first two tests compare the formatters' exact text for single samples; the others feed samples
 * through a ProgressReporter and check what gets written. Wall time comes in with the samples, so
 * the pacing tests do not wait for a real clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/cli/ProgressReporter.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

/// A FILE* whose text the test reads back.
class MemoryFile {
public:
    // open_memstream keeps these two addresses and fills them in when the stream is flushed or
    // closed, so the object must stay where it is and Text has to flush before it reads.
    MemoryFile() : file_(open_memstream(&data_, &size_)) {}
    ~MemoryFile() {
        std::fclose(file_);
        std::free(data_);
    }
    std::FILE* get() const { return file_; }
    std::string Text() {
        std::fflush(file_);
        return std::string(data_, size_);
    }

private:
    // Declared ahead of file_: members are initialised in this order, and these values must be in
    // place before open_memstream receives their addresses.
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

TEST(ProgressFormat, TheBarShowsShareTimesAndSpeed) {
    struct Case {
        ProgressSample sample;
        const char* expected;
    };
    // The fields are share, video seconds, total seconds, frames, wall seconds and file size. In
    // the first row 0.58 of 30 cells gives 17 marks, and 17.4 / 1.7755 gives 9.8x. A share of
    // 0.999 stays at 29 marks and 99%, 1.7 is held at 100% and NaN counts as 0. Zero wall time
    // drops the speed, and a zero total drops the total.
    const Case cases[] = {
        {{0.58, 17.4, 30.0, 522, 1.7755, {}}, "[#################.............]  58%  17.4/30.0 s  9.8x"},
        {{0.0, 0.0, 30.0, 0, 0.0, {}}, "[..............................]   0%  0.0/30.0 s"},
        {{1.0, 30.0, 30.0, 900, 4.0, {}}, "[##############################] 100%  30.0/30.0 s  7.5x"},
        {{0.999, 29.97, 30.0, 899, 3.0, {}}, "[#############################.]  99%  30.0/30.0 s  10.0x"},
        {{1.7, 3.0, 0.0, 90, 1.0, {}}, "[##############################] 100%  3.0 s  3.0x"},
        {{std::nan(""), 3.0, 0.0, 90, 1.0, {}}, "[..............................]   0%  3.0 s  3.0x"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatProgressBar(c.sample), c.expected);
}

// With 2 s of wall time, 523 frames give 261.50 fps and 17.433333 s give 8.72x. Without wall time
// they become 0.00 and N/A instead of a division by zero, and an unknown size leaves out its line.
TEST(ProgressFormat, BlocksReadLikeFfmpegProgress) {
    EXPECT_EQ(FormatProgressBlock({0.58, 17.433333, 30.0, 523, 2.0, 1234567}, false),
              "frame=523\nfps=261.50\nout_time_us=17433333\nout_time=00:00:17.433333\ntotal_size=1234567\n"
              "speed=8.72x\nprogress=continue\n");
    EXPECT_EQ(FormatProgressBlock({1.0, 3725.5, 3725.5, 111765, 0.0, {}}, true),
              "frame=111765\nfps=0.00\nout_time_us=3725500000\nout_time=01:02:05.500000\nspeed=N/A\nprogress=end\n");
}

TEST(ProgressReporter, OffATerminalTheBarIsALinePerTenth) {
    MemoryFile bar;
    ProgressReporter reporter({bar.get(), false, nullptr});
    for (int frame = 0; frame <= 300; ++frame)
        reporter.Update({frame / 300.0, frame / 30.0, 10.0, frame, frame / 300.0, {}});
    reporter.Finish({1.0, 10.0, 10.0, 300, 1.0, {}});
    const std::string text = bar.Text();
    // The samples pass 0%, 10% and so on to 100%, which makes 11 lines; Finish repeats 100% and
    // must not add a twelfth.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_THAT(text, ::testing::StartsWith("[..............................]   0%  0.0/10.0 s\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("\n[###...........................]  10%  1.0/10.0 s  10.0x\n"));
    EXPECT_THAT(text, ::testing::EndsWith("\n[##############################] 100%  10.0/10.0 s  10.0x\n"));
}

TEST(ProgressReporter, OnATerminalTheBarIsRedrawnInPlaceAtMostTenTimesASecond) {
    MemoryFile bar;
    ProgressReporter reporter({bar.get(), true, nullptr});
    // 0.05 and 0.15 come less than 0.1 s after the last drawn sample and are skipped, so 0, 0.1
    // and 0.25 are drawn.
    for (double wall : {0.0, 0.05, 0.1, 0.15, 0.25}) reporter.Update({wall, wall * 10, 2.5, 0, wall, {}});
    EXPECT_EQ(bar.Text(),
              "\r[..............................]   0%  0.0/2.5 s"
              "\r[###...........................]  10%  1.0/2.5 s  10.0x"
              "\r[#######.......................]  25%  2.5/2.5 s  10.0x");
}

TEST(ProgressReporter, BlocksComeTwiceASecondAndEndWithTheLast) {
    MemoryFile blocks;
    ProgressReporter reporter({nullptr, false, blocks.get()});
    // Samples at 0, 0.5 and 1.0 are written, while 0.2 and 0.9 come less than half a second after
    // the last written one. A running block has six lines here, so the equals signs add up to 18 +
    // 7 = 25.
    for (double wall : {0.0, 0.2, 0.5, 0.9, 1.0}) reporter.Update({wall / 2, wall * 10, 20.0, 1, wall, {}});
    reporter.Finish({1.0, 20.0, 20.0, 600, 2.0, 4096});
    const std::string text = blocks.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '='), 3 * 6 + 7);  // three running blocks, the end block has a size
    EXPECT_THAT(text, ::testing::HasSubstr("out_time_us=5000000\n"));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("out_time_us=2000000\n")));
    EXPECT_THAT(text, ::testing::EndsWith("total_size=4096\nspeed=10x\nprogress=end\n"));
}

TEST(ProgressReporter, QuietDrawsNoBarAndAnUnwritableProgressFileIsAnInputError) {
    MakeOptions options;
    options.verbosity = Verbosity::Quiet;
    options.progress = "/nonexistent-folder/progress.txt";
    const auto opened = ProgressReporter::Open(options);
    ASSERT_TRUE(std::holds_alternative<CommandError>(opened));
    EXPECT_EQ(std::get<CommandError>(opened).message,
              "pulsereel: /nonexistent-folder/progress.txt: cannot be written: No such file or directory");
    EXPECT_EQ(std::get<CommandError>(opened).exitCode, CommandError::kInput);

    test::TempDir folder;
    options.progress = (folder / "progress.txt").string();
    {
        // The reporter goes out of scope before the file is opened for reading, so its destructor
        // has run by then.
        auto reporter = ProgressReporter::Open(options);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ProgressReporter>>(reporter));
        std::get<std::unique_ptr<ProgressReporter>>(reporter)->Finish({1.0, 1.0, 1.0, 30, 0.5, {}});
    }
    std::FILE* written = std::fopen(options.progress->c_str(), "r");
    ASSERT_NE(written, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, written), nullptr);
    std::fclose(written);
    EXPECT_STREQ(line, "frame=30\n");
}

}  // namespace
}  // namespace pulsereel
