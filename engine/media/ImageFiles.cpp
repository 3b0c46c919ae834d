/*
 * The calling thread and its helpers run one loop: take the next path index from a shared counter,
 * then fill the result slot of that index. No two threads get the same slot, so the results need
 * no lock and keep the order of the paths.
 */
#include "engine/media/ImageFiles.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/core/Cores.h"
#include "engine/media/FileBytes.h"

namespace pulsereel {

std::vector<DecodedImage> DecodeImageFiles(std::span<const std::filesystem::path> paths, const DecodeOptions& options) {
    std::vector<DecodedImage> results(paths.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < paths.size(); i = next++) {
            try {
                FileBytes file = ReadFileBytes(paths[i]);
                results[i] = file.error.empty() ? DecodeImage(file.bytes, options) : DecodedImage{nullptr, file.error};
            } catch (const std::exception& error) {  // no memory for the file or the picture
                // An exception leaving a helper's thread function would end the process, so it
                // becomes this file's error.
                results[i] = DecodedImage{nullptr, error.what()};
            }
        }
    };
    // 3 paths on 8 cores give 2 helpers beside the caller; no paths, no helpers.
    const std::size_t threads = std::min(paths.size(), static_cast<std::size_t>(AvailableCores()));
    {
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
        work();  // the caller takes its share; the helpers join here
    }
    return results;
}

}  // namespace pulsereel
