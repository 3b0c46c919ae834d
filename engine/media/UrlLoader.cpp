/*
 * Turns an address or a block of picture bytes into a request that a worker thread fills in. The
 * public load calls wrap their steps in a job and hand it to Start, which returns the request at
 * once and marks it done after the job has run. Resolve and ReadFile are the shared first steps,
 * and a failure travels as text in the request's error. The worker alone writes the results until
 * the done flag is set, so callers must not read them earlier.
 */
#include "engine/media/UrlLoader.h"

#include "engine/media/FileAddress.h"
#include "engine/media/FileBytes.h"

namespace pulsereel {

UrlLoader::UrlLoader(int threads) : pool_(threads) {}

// The pool is destroyed after this body and still runs its queue, so the flag must be set first
// for waiting jobs to complete without doing their work.
UrlLoader::~UrlLoader() { stopping_ = true; }

UrlRequestPtr UrlLoader::Start(std::string_view address, Work work) {
    // The address is copied into the request because the caller's view may be gone when the job
    // runs.
    auto request = std::make_shared<UrlRequest>(std::string(address));
    pool_.Post([this, request, work = std::move(work)] {
        if (stopping_) {
            request->error_ = "loader stopped";
        } else {
            try {
                work(*request);
            } catch (const std::exception& error) {  // out of memory, or a content reader's own failure
                request->error_ = error.what();
            }
        }
        // This must stay the last write: its release store pairs with the acquire in IsDone(),
        // which makes the results visible to the polling thread.
        request->Complete();
    });
    return request;
}

bool UrlLoader::Resolve(UrlRequest& request) {
    LocalAddress local = ResolveLocalAddress(request.address_);
    request.path_ = std::move(local.path);
    request.error_ = std::move(local.error);
    return request.error_.empty();
}

bool UrlLoader::ReadFile(UrlRequest& request) {
    if (!Resolve(request)) return false;
    FileBytes file = ReadFileBytes(request.path_);
    request.bytes_ = std::move(file.bytes);
    request.error_ = std::move(file.error);
    return request.error_.empty();
}

UrlRequestPtr UrlLoader::LoadBytes(std::string_view address) {
    return Start(address, [](UrlRequest& request) { ReadFile(request); });
}

UrlRequestPtr UrlLoader::LoadPicture(std::string_view address, DecodeOptions options) {
    return Start(address, [options](UrlRequest& request) {
        if (!ReadFile(request)) return;
        DecodedImage image = DecodeImage(request.bytes_, options);
        // The compressed bytes are dropped here, since the caller may hold the request for as long
        // as it uses the texture.
        request.bytes_ = {};
        request.texture_ = std::move(image.texture);
        if (!image.error.empty()) request.error_ = request.path_.string() + ": " + image.error;
    });
}

UrlRequestPtr UrlLoader::LoadWith(std::string_view address, ContentReader reader) {
    return Start(address, [reader = std::move(reader)](UrlRequest& request) {
        if (Resolve(request)) request.content_ = reader(request.path_, request.error_);
    });
}

UrlRequestPtr UrlLoader::DecodePicture(std::vector<std::uint8_t> bytes, DecodeOptions options) {
    // Work is a std::function, which may be copied; sharing the vector keeps a copy from
    // duplicating the picture bytes.
    auto shared = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    return Start({}, [shared, options](UrlRequest& request) {
        DecodedImage image = DecodeImage(*shared, options);
        shared->clear();
        shared->shrink_to_fit();
        request.texture_ = std::move(image.texture);
        request.error_ = std::move(image.error);
    });
}

}  // namespace pulsereel
