#pragma once
// A song requested by address ("file://" + path, or a plain path), decoded on a
// worker thread. The main thread polls isDone() once per frame, then takes the
// clip (result()) or the error.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/core/AsyncRequest.h"

namespace pulsereel {

using AudioClipRequest = AsyncRequest<AudioClipPtr>;

/// Starts decoding at once; the address is resolved as every local address is
/// (engine/media/FileAddress.h: raw spaces and non-ASCII names kept). Dropping the
/// request stops the decoder between packets.
AudioClipRequest RequestAudioClip(std::string address, const AudioFormat& format);

}  // namespace pulsereel
