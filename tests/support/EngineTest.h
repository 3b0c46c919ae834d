#pragma once
// A fresh offline engine (1/30 s frames, fixed seed) for each test, and a
// journal that test components write their callbacks into.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/LogCapture.h"

namespace pulsereel::test {

class EngineTest : public ::testing::Test {
protected:
    Engine engine{EngineSettings{}};
    LogCapture log;
};

/// Runs frames until `done` holds, pausing a millisecond between frames so worker
/// threads get to finish; false after `seconds` of real time.
template <class Done>
bool RunFramesUntil(Engine& engine, Done done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Ordered record of what happened, shared by a test and its components.
struct Journal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    /// Entries since the last Take.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

}  // namespace pulsereel::test
