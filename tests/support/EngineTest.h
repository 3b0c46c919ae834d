#pragma once
// A fresh offline engine (1/30 s frames, fixed seed) for each test, and a
// journal that test components write their callbacks into.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/LogCapture.h"

namespace pulsereel::test {

class EngineTest : public ::testing::Test {
protected:
    Engine engine{EngineSettings{}};
    LogCapture log;
};

/// Ordered record of what happened, shared by a test and its components.
struct Journal {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    /// Entries since the last Take.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

}  // namespace pulsereel::test
