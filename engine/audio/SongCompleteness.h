#pragma once
// Whether a decoded song is the whole song its file holds, by one rule for every
// container. The packets of the song's stream are watched as they are decoded:
// a packet the decoder refuses, or a jump in the timestamps, before the last
// packet is corrupt data; a last packet that is short or refused, a decoded
// length short of what the headers announce, or an Ogg stream without its end
// page is a file cut short. Encoder delay and padding are allowed for.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" {
#include <libavcodec/packet.h>
}

namespace pulsereel {

class SongCompleteness {
public:
    /// One packet of the song's stream, in reading order; `refused` when the decoder
    /// reported it as invalid data (when sent, or when its frames were taken).
    void AddPacket(const AVPacket& packet, AVRational timeBase, bool refused);
    /// A frame of `samples` (decoded, or the codec's frame size): the measure of the
    /// encoder's delay and padding.
    void AddFrame(int samples, int sampleRate);
    /// Samples the stream's parameters say the encoder added before and after the sound.
    void AddPadding(int samples, int sampleRate);

    /// Why the song is not whole, or "" when it is. `decodedSeconds` is what was
    /// decoded; `announcedSeconds` what the headers announce (negative: nothing
    /// believable); `endPageMissing` for an Ogg stream that lacks its last page.
    std::string Verdict(double decodedSeconds, double announcedSeconds, bool endPageMissing) const;

private:
    void Settle();

    std::int64_t packets_ = 0;
    bool lastRefused_ = false;      // the latest packet; it settles when the next one comes
    bool lastShort_ = false;        // the latest packet is flagged as read short
    bool corrupt_ = false;          // a packet before the latest one was bad
    double firstCorruptSeconds_ = 0;
    double lastSeconds_ = 0;        // start of the latest packet
    std::int64_t nextPts_ = 0;      // where the packet after the latest one should start
    bool nextPtsKnown_ = false;
    std::int64_t largestDuration_ = 0;  // the longest packet so far, in the stream's time base
    double largestFrameSeconds_ = 0;
    double paddingSeconds_ = 0;
};

/// The refusal of a song whose container holds invalid data after `seconds` of sound.
std::string CorruptAfterText(double seconds);

/// For the last bytes of an Ogg file (at least the last 64 KiB, or all of it): true
/// when its last complete page is the end page of a stream, as in every whole file.
bool OggEndsWithEndPage(std::span<const std::uint8_t> tail);
/// Bytes of the file's end that OggEndsWithEndPage needs: one page at its largest.
inline constexpr std::size_t kOggTailBytes = 65307;

}  // namespace pulsereel
