/*
 * Formats samples of a running export and writes them to two independent outputs, a bar for people
 * and key=value blocks for programs. Open chooses the streams from the options; the run loop then
 * calls Update as often as it likes and Finish once at the end. Both get their text from the two
 * Format functions, which keep no state. The pacing is measured with the wall time carried in each
 * sample, not with a clock read here, so the same samples always produce the same output.
 */
#include "app/cli/ProgressReporter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace pulsereel {
namespace {

template <class... Values>
std::string Printed(const char* format, Values... values) {
    char text[128];
    const int length = std::snprintf(text, sizeof text, format, values...);
    // snprintf returns the length it wanted, not what it wrote, and a negative number on failure.
    // Clamping to 0..127 keeps the copy inside the buffer: a result that needs 200 characters is
    // cut to 127.
    return std::string(text, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof text) - 1)));
}

// Anything not finite, positive infinity included, counts as no progress. clamp would let a NaN
// through, and converting that to int in Steps is undefined.
double Clamped(double fraction) { return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0; }

/// Whole steps of `fraction` out of `steps`. A share such as 0.58 is stored just below
/// itself, so it would show as 57 %; the nudge is far below one step of any bar.
int Steps(double fraction, int steps) { return static_cast<int>(std::floor(Clamped(fraction) * steps + 1e-6)); }

}  // namespace

std::string FormatProgressBar(const ProgressSample& sample) {
    // Steps stays within 0..30, so neither string length below can go negative and turn into a
    // huge size. Half done gives 15 of each character.
    const int filled = Steps(sample.fraction, ProgressReporter::kBarCells);
    std::string bar = "[" + std::string(filled, '#') + std::string(ProgressReporter::kBarCells - filled, '.') + "]";
    // The percentage is padded to three places, so the figures after it do not shift when it goes
    // from 9 to 10 or from 99 to 100.
    bar += Printed(" %3d%%", Steps(sample.fraction, 100));
    bar += sample.totalSeconds > 0 ? Printed("  %.1f/%.1f s", sample.mediaSeconds, sample.totalSeconds)
                                   : Printed("  %.1f s", sample.mediaSeconds);
    // Media seconds per wall second, left out while no time has passed: 15 s of video after 1.5 s
    // shows 10.0x.
    if (sample.wallSeconds > 0) bar += Printed("  %.1fx", sample.mediaSeconds / sample.wallSeconds);
    return bar;
}

std::string FormatProgressBlock(const ProgressSample& sample, bool end) {
    // The time is rounded once to whole microseconds, and both time lines are derived from that
    // integer, so they cannot disagree. 3725.5 s becomes 3725500000, printed as 01:02:05.500000; a
    // negative time is written as zero.
    const auto micros = static_cast<std::int64_t>(std::llround(std::max(0.0, sample.mediaSeconds) * 1e6));
    const std::int64_t seconds = micros / 1'000'000;
    std::string block = Printed("frame=%lld\n", static_cast<long long>(sample.frame));
    block += Printed("fps=%.2f\n", sample.wallSeconds > 0 ? static_cast<double>(sample.frame) / sample.wallSeconds : 0.0);
    block += Printed("out_time_us=%lld\n", static_cast<long long>(micros));
    block += Printed("out_time=%02lld:%02lld:%02lld.%06lld\n", static_cast<long long>(seconds / 3600),
                     static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                     static_cast<long long>(micros % 1'000'000));
    // An unknown size drops the whole line, so a reader must look lines up by key and not by
    // position.
    if (sample.totalSize) block += Printed("total_size=%lld\n", static_cast<long long>(*sample.totalSize));
    block += sample.wallSeconds > 0 ? Printed("speed=%.3gx\n", sample.mediaSeconds / sample.wallSeconds)
                                    : std::string("speed=N/A\n");
    block += end ? "progress=end\n" : "progress=continue\n";
    return block;
}

// Streams passed in here remain the caller's to close; only a file that Open itself creates is
// owned.
ProgressReporter::ProgressReporter(Outputs outputs) : outputs_(outputs) {}

std::variant<std::unique_ptr<ProgressReporter>, CommandError> ProgressReporter::Open(const MakeOptions& options) {
    Outputs outputs;
    if (options.verbosity != Verbosity::Quiet) {
        outputs.bar = stderr;
        outputs.barIsTerminal = ::isatty(STDERR_FILENO) == 1;
    }
    // Stays null when the blocks go to standard output, so that the destructor closes only a file
    // opened here.
    std::FILE* owned = nullptr;
    if (options.progress == "-") {
        outputs.blocks = stdout;
    } else if (options.progress) {
        // Mode "w" empties an existing file at once, before the first block is written.
        owned = std::fopen(options.progress->c_str(), "w");
        if (owned == nullptr)
            return CommandError{CommandError::kInput,
                                "pulsereel: " + *options.progress + ": cannot be written: " + std::strerror(errno)};
        outputs.blocks = owned;
    }
    auto reporter = std::make_unique<ProgressReporter>(outputs);
    reporter->ownedBlocks_ = owned;
    return reporter;
}

ProgressReporter::~ProgressReporter() {
    if (ownedBlocks_ != nullptr) std::fclose(ownedBlocks_);
}

void ProgressReporter::Update(const ProgressSample& sample) {
    if (outputs_.bar != nullptr) {
        if (outputs_.barIsTerminal) {
            // The first sample draws at once because lastRedraw_ is still empty; later ones are
            // dropped until a tenth of a second of wall time has passed.
            if (!lastRedraw_ || sample.wallSeconds - *lastRedraw_ >= kRedrawPeriod) {
                // The carriage return moves back to the start of the line, so the next bar
                // overwrites this one. With no line break to end it, the text is flushed
                // explicitly.
                std::fprintf(outputs_.bar, "\r%s", FormatProgressBar(sample).c_str());
                std::fflush(outputs_.bar);
                lastRedraw_ = sample.wallSeconds;
            }
        } else if (const int tenths = Steps(sample.fraction, 10); tenths > tenthsShown_) {
            // tenthsShown_ starts at -1, so a sample at 0 % gets a line too. A jump from 12 % to
            // 47 % prints one line, not one for each tenth passed.
            std::fprintf(outputs_.bar, "%s\n", FormatProgressBar(sample).c_str());
            tenthsShown_ = tenths;
        }
    }
    // Blocks keep their own timer, so they appear at the same pace whether the bar is drawn,
    // logged or switched off.
    if (outputs_.blocks != nullptr && (!lastBlock_ || sample.wallSeconds - *lastBlock_ >= kBlockPeriod))
        WriteBlock(sample, false);
}

void ProgressReporter::Finish(const ProgressSample& sample) {
    if (outputs_.bar != nullptr) {
        // No waiting period applies here, so the closing figures are shown even right after a
        // redraw. Off a terminal the line is skipped if Update has already printed the tenth step.
        if (outputs_.barIsTerminal) std::fprintf(outputs_.bar, "\r%s\n", FormatProgressBar(sample).c_str());
        else if (tenthsShown_ < 10) std::fprintf(outputs_.bar, "%s\n", FormatProgressBar(sample).c_str());
        std::fflush(outputs_.bar);
        // Steps never exceeds 10, so after this no further Update can add a line to a bar that is
        // not on a terminal.
        tenthsShown_ = 10;
    }
    if (outputs_.blocks != nullptr) WriteBlock(sample, true);
}

void ProgressReporter::WriteBlock(const ProgressSample& sample, bool end) {
    std::fputs(FormatProgressBlock(sample, end).c_str(), outputs_.blocks);
    std::fflush(outputs_.blocks);
    // Records the sample's own wall time, from which Update counts the half second to the next
    // block.
    lastBlock_ = sample.wallSeconds;
}

}  // namespace pulsereel
