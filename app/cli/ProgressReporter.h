#pragma once
// Progress of an export for the person at the terminal and for programs: a bar
// on standard error (redrawn in place on a terminal, one line per tenth
// otherwise, nothing when quiet) and, when asked, key=value blocks in the
// manner of ffmpeg's -progress, flushed block by block so a reader sees each
// one as soon as it is written.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/cli/MakeOptions.h"

namespace pulsereel {

/// Where the export stands.
struct ProgressSample {
    double fraction = 0;                   ///< share of the export done, 0..1
    double mediaSeconds = 0;               ///< seconds of video encoded so far
    double totalSeconds = 0;               ///< length of the video in seconds; 0 when not known
    std::int64_t frame = 0;                ///< frames recorded so far
    double wallSeconds = 0;                ///< seconds of wall time since the export began
    std::optional<std::int64_t> totalSize;  ///< bytes of output written, when known
};

/// "[#####.....]  50%  15.0/30.0 s  9.8x": the bar as drawn.
std::string FormatProgressBar(const ProgressSample& sample);
/// One block of machine-readable progress, ending in "progress=continue" or "progress=end".
std::string FormatProgressBlock(const ProgressSample& sample, bool end);

class ProgressReporter {
public:
    /// Cells of the bar: fits an 80-column terminal with the figures beside it.
    static constexpr int kBarCells = 30;
    /// Wall seconds between two redraws of the bar on a terminal: smooth to the eye,
    /// and a fast export does not spend its time writing to the terminal.
    static constexpr double kRedrawPeriod = 0.1;
    /// Wall seconds between two machine-readable blocks, as ffmpeg's default.
    static constexpr double kBlockPeriod = 0.5;

    struct Outputs {
        std::FILE* bar = nullptr;      ///< where the bar goes; null draws none
        bool barIsTerminal = false;    ///< redraw in place, else a line per tenth
        std::FILE* blocks = nullptr;   ///< where the key=value blocks go; null writes none
    };
    explicit ProgressReporter(Outputs outputs);

    /// The reporter the options ask for: the bar on stderr unless quiet, blocks to
    /// --progress. An error when the progress file cannot be created.
    static std::variant<std::unique_ptr<ProgressReporter>, CommandError> Open(const MakeOptions& options);
    ~ProgressReporter();
    ProgressReporter(const ProgressReporter&) = delete;
    ProgressReporter& operator=(const ProgressReporter&) = delete;

    /// Called by the run loop as often as it likes (every frame is fine).
    void Update(const ProgressSample& sample);
    /// The last report: the full bar with its line ended, and the "progress=end" block.
    void Finish(const ProgressSample& sample);

private:
    void WriteBlock(const ProgressSample& sample, bool end);

    Outputs outputs_;
    std::FILE* ownedBlocks_ = nullptr;  // the --progress file, closed with the reporter
    std::optional<double> lastRedraw_;
    std::optional<double> lastBlock_;
    int tenthsShown_ = -1;
};

}  // namespace pulsereel
