// Feeds arbitrary bytes to the song decoder as if they were a user's file. Decodes to a
// low-rate mono output so the fuzzer spends its time in the demuxers and decoders.
#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavutil/log.h>
}

#include "engine/audio/AudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
    const pulsereel::AudioDecodeResult result = pulsereel::DecodeAudioBytes(
        {data, size}, "input", pulsereel::AudioFormat{8000, pulsereel::SpeakerMode::Mono});
    // Either a clip or an error, never both or neither.
    if (!result.clip == result.error.empty()) __builtin_trap();
    return 0;
}
