#include "engine/audio/AudioClipRequest.h"

#include <utility>

#include "engine/audio/AudioDecoder.h"

namespace pulsereel {

const std::string AudioClipRequest::kNoError;

std::string AudioAddressPath(std::string_view address) {
    constexpr std::string_view kFileScheme = "file://";
    if (address.starts_with(kFileScheme)) return std::string(address.substr(kFileScheme.size()));
    const auto scheme = address.find("://");
    if (scheme != std::string_view::npos && address.find('/') > scheme) return {};
    return std::string(address);
}

AudioClipRequest::AudioClipRequest(std::string address, const AudioFormat& format)
    : address_(std::move(address)),
      worker_([this, format](std::stop_token stop) {
          const std::string path = AudioAddressPath(address_);
          AudioDecodeResult result = path.empty() ? AudioDecodeResult{nullptr, "unsupported address: " + address_}
                                                  : DecodeAudioFile(path, format, stop);
          clip_ = std::move(result.clip);
          error_ = std::move(result.error);
          done_.store(true, std::memory_order_release);
      }) {}

}  // namespace pulsereel
