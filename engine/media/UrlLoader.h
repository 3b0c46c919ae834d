#pragma once
// Loads what an address names (bytes, text, a picture, or anything a content
// reader makes of the file, such as a song) off the main thread. The caller keeps
// the request and polls IsDone() once a frame; results are read once it is done.
//
// Addresses are "file://" + path or plain local paths (see FileAddress.h); any
// other scheme completes with the error "unsupported address: ...".

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/ImageDecoder.h"
#include "engine/media/WorkerPool.h"
#include "engine/render/Texture.h"

namespace pulsereel {

class UrlRequest {
public:
    explicit UrlRequest(std::string address) : address_(std::move(address)) {}

    const std::string& address() const { return address_; }
    /// True once the request has completed, with a result or an error. Any thread.
    bool IsDone() const { return done_.load(std::memory_order_acquire); }

    // Valid once IsDone() is true.
    const std::string& Error() const { return error_; }            ///< empty on success
    const std::filesystem::path& Path() const { return path_; }    ///< the local file the address names
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }  ///< LoadBytes
    /// Moves the bytes of LoadBytes out (a photo handed on to be decoded is megabytes).
    std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }
    /// The bytes of LoadBytes as text (catalogues, built-in text).
    std::string_view Text() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }
    const TexturePtr& Texture() const { return texture_; }  ///< LoadPicture, DecodePicture
    /// What the content reader of LoadWith made (the caller knows its type).
    template <class T>
    std::shared_ptr<T> Content() const {
        return std::static_pointer_cast<T>(content_);
    }

private:
    friend class UrlLoader;
    void Complete() { done_.store(true, std::memory_order_release); }

    std::string address_;
    std::string error_;
    std::filesystem::path path_;
    std::vector<std::uint8_t> bytes_;
    TexturePtr texture_;
    std::shared_ptr<void> content_;
    std::atomic<bool> done_{false};
};

using UrlRequestPtr = std::shared_ptr<UrlRequest>;

class UrlLoader {
public:
    /// Makes the loaded file into a result on a worker thread; sets `error` on failure.
    /// The audio engine passes its song decoder here, so the loader never decodes audio.
    using ContentReader = std::function<std::shared_ptr<void>(const std::filesystem::path& file, std::string& error)>;

    /// Two workers: one large photo decoding never holds up a thumbnail for long.
    static constexpr int kDefaultThreads = 2;

    explicit UrlLoader(int threads = kDefaultThreads);
    /// Requests still queued complete with the error "loader stopped"; running ones finish.
    ~UrlLoader();
    UrlLoader(const UrlLoader&) = delete;
    UrlLoader& operator=(const UrlLoader&) = delete;

    UrlRequestPtr LoadBytes(std::string_view address);
    /// Decodes the file as a photo (see ImageDecoder.h for the options).
    UrlRequestPtr LoadPicture(std::string_view address, DecodeOptions options = {});
    UrlRequestPtr LoadWith(std::string_view address, ContentReader reader);
    /// Decodes picture bytes already in memory (flows that read the file, wait, then decode).
    UrlRequestPtr DecodePicture(std::vector<std::uint8_t> bytes, DecodeOptions options = {});

private:
    using Work = std::function<void(UrlRequest&)>;
    UrlRequestPtr Start(std::string_view address, Work work);
    static bool Resolve(UrlRequest& request);
    static bool ReadFile(UrlRequest& request);

    std::atomic<bool> stopping_{false};
    WorkerPool pool_;  // last: its threads stop before the rest goes
};

}  // namespace pulsereel
