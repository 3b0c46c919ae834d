#include "engine/audio/AudioClipRequest.h"

#include <utility>

#include "engine/audio/AudioDecoder.h"
#include "engine/media/FileAddress.h"

namespace pulsereel {

const std::string AudioClipRequest::kNoError;

AudioClipRequest::AudioClipRequest(std::string address, const AudioFormat& format)
    : address_(std::move(address)),
      worker_([this, format](std::stop_token stop) {
          const LocalAddress local = ResolveLocalAddress(address_);
          AudioDecodeResult result = !local.error.empty() ? AudioDecodeResult{nullptr, local.error}
                                                          : DecodeAudioFile(local.path, format, stop);
          clip_ = std::move(result.clip);
          error_ = std::move(result.error);
          done_.store(true, std::memory_order_release);
      }) {}

}  // namespace pulsereel
