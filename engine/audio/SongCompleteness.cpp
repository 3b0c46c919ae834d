#include "engine/audio/SongCompleteness.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavutil/avutil.h>
}

namespace pulsereel {
namespace {

// Codec frames by which a whole song may fall short of its announced length: the
// decoder's delay and the encoder's padding of the last frame (an MP3 or AAC file
// loses up to three frames of them), and a frame of rounding in the container.
constexpr double kAllowedShortFrames = 4.0;

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

}  // namespace

std::string CorruptAfterText(double seconds) { return "corrupt audio data after " + Seconds(seconds); }

void SongCompleteness::Settle() {
    if (packets_ == 0) return;
    if ((lastRefused_ || lastShort_) && !corrupt_) {
        corrupt_ = true;
        firstCorruptSeconds_ = lastSeconds_;
    }
}

void SongCompleteness::AddPacket(const AVPacket& packet, AVRational timeBase, bool refused) {
    Settle();
    const std::int64_t start = packet.pts != AV_NOPTS_VALUE ? packet.pts : nextPts_;
    // A packet that starts later than the one before it ends: the data between was lost.
    // Packet lengths are only estimates where blocks overlap (Vorbis: half a block, so
    // a whole file's packets may start up to a block late), so a gap counts once it is
    // longer than the longest packet seen.
    largestDuration_ = std::max(largestDuration_, packet.duration);
    if (packet.pts != AV_NOPTS_VALUE && nextPtsKnown_ && packet.pts > nextPts_ + std::max<std::int64_t>(largestDuration_, 1) &&
        !corrupt_) {
        corrupt_ = true;
        firstCorruptSeconds_ = static_cast<double>(nextPts_) * av_q2d(timeBase);
    }
    nextPtsKnown_ = packet.duration > 0 && (packet.pts != AV_NOPTS_VALUE || nextPtsKnown_);
    nextPts_ = start + packet.duration;
    lastSeconds_ = static_cast<double>(start) * av_q2d(timeBase);
    lastRefused_ = refused;
    lastShort_ = (packet.flags & AV_PKT_FLAG_CORRUPT) != 0;
    ++packets_;
}

void SongCompleteness::AddFrame(int samples, int sampleRate) {
    if (samples > 0 && sampleRate > 0)
        largestFrameSeconds_ = std::max(largestFrameSeconds_, static_cast<double>(samples) / sampleRate);
}

void SongCompleteness::AddPadding(int samples, int sampleRate) {
    if (samples > 0 && sampleRate > 0) paddingSeconds_ += static_cast<double>(samples) / sampleRate;
}

std::string SongCompleteness::Verdict(double decodedSeconds, double announcedSeconds, bool endPageMissing) const {
    if (corrupt_) return "corrupt audio data at " + Seconds(firstCorruptSeconds_);
    if (lastRefused_ || lastShort_ || endPageMissing)
        return "truncated file (its data ends early, after " + Seconds(decodedSeconds) + ")";
    const double allowed = kAllowedShortFrames * largestFrameSeconds_ + paddingSeconds_;
    if (announcedSeconds > 0 && decodedSeconds + allowed < announcedSeconds)
        return "truncated file (" + Seconds(decodedSeconds) + " of " + Seconds(announcedSeconds) + ")";
    return {};
}

bool OggEndsWithEndPage(std::span<const std::uint8_t> tail) {
    // A page: "OggS", version, header type (4: end of stream), granule, serial,
    // sequence, checksum, segment count, then the segment sizes and the body.
    constexpr std::size_t kHeaderBytes = 27;
    constexpr std::uint8_t kEndOfStream = 0x04;
    for (std::size_t at = tail.size() >= kHeaderBytes ? tail.size() - kHeaderBytes + 1 : 0; at-- > 0;) {
        if (std::memcmp(tail.data() + at, "OggS", 4) != 0 || tail[at + 4] != 0) continue;
        const std::size_t segments = tail[at + 26];
        if (at + kHeaderBytes + segments > tail.size()) continue;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += tail[at + kHeaderBytes + i];
        if (at + kHeaderBytes + segments + body > tail.size()) continue;  // cut off: look further back
        return (tail[at + 5] & kEndOfStream) != 0;
    }
    return false;
}

}  // namespace pulsereel
