#pragma once
// Builders for bundle tests: PNG headers of a given size, a sample source,
// frame polling (raw zip archives come from the test support).

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AsyncRequest.h"
#include "engine/bundle/BundlePacker.h"
#include "tests/support/RawZip.h"

namespace pulsereel::test {

/// A PNG signature and IHDR chunk claiming the given size, then a few bytes.
std::string PngHeader(std::uint32_t width, std::uint32_t height);

/// One prefab, two materials listed out of name order and one texture.
BundleSource SampleSource();

/// The sample's files as raw entries (manifest first), to be altered by a test.
std::vector<RawEntry> SampleEntries();

/// Polls once per simulated frame (1 ms apart) until done; returns the frames
/// waited. Gives up after about ten seconds so a stuck worker fails the test.
template <class T>
int PollFrames(const AsyncRequest<T>& request) {
    constexpr int kGiveUpFrames = 10000;
    int frames = 0;
    while (!request.isDone() && frames < kGiveUpFrames) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++frames;
    }
    return frames;
}

}  // namespace pulsereel::test
