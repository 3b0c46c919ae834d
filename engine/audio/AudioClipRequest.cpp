/*
 * Packs address resolution and decoding into one task for AsyncRequest; a failure in either step
 * comes back as error text.
 */
#include "engine/audio/AudioClipRequest.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/media/FileAddress.h"

namespace pulsereel {

AudioClipRequest RequestAudioClip(std::string address, const AudioFormat& format) {
    // Address and format are captured by value because the task can outlive this call.
    return AudioClipRequest([address = std::move(address), format](std::stop_token stop, std::string& error) {
        const LocalAddress local = ResolveLocalAddress(address);
        if (!local.error.empty()) {
            error = local.error;
            return AudioClipPtr{};
        }
        AudioDecodeResult result = DecodeAudioFile(local.path, format, stop);
        error = std::move(result.error);
        return result.clip;
    });
}

}  // namespace pulsereel
