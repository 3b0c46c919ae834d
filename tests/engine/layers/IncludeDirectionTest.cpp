// Keeps the include graph pointing down: every engine part includes only parts
// on a lower level, the engine never includes the module or the app, and the
// module never includes the app. A new part gets a level here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = PULSEREEL_SOURCE_DIR;

/// The engine's parts from the bottom up; a part may include parts of lower levels only.
const std::map<std::string, int> kEngineLevels = {
    {"core", 0},                                                  // objects, frames, time, the application
    {"av", 1},        {"host", 1},      {"store", 1},             // FFmpeg helpers, the host bridge, the store
    {"data", 2},                                                  // reflection, assets, object files, JSON
    {"render", 3},                                                // pictures, materials, the renderer
    {"media", 4},                                                 // decoding photos, files, addresses
    {"audio", 5},     {"bundle", 5},    {"particles", 5}, {"ui", 5},
    {"ads", 6},       {"recorder", 6},
};

struct Include {
    fs::path file;
    std::string target;  ///< the quoted path, e.g. "engine/core/Log.h"
};

/// The quoted path of an #include line ("engine/core/Log.h"), or "" for any other line.
std::string QuotedInclude(std::string_view line) {
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string_view::npos || line[hash] != '#') return {};
    line.remove_prefix(hash + 1);
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (!line.starts_with("include")) return {};
    const std::size_t open = line.find('"');
    const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(line.substr(open + 1, close - open - 1));
}

std::vector<Include> IncludesUnder(const fs::path& folder) {
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
            if (std::string target = QuotedInclude(line); !target.empty()) found.push_back({entry.path(), target});
    }
    return found;
}

/// "engine/ui/Text.h" -> "ui"; "" when the path is not inside an engine part.
std::string EnginePart(const std::string& path) {
    if (!path.starts_with("engine/")) return {};
    const std::size_t slash = path.find('/', 7);
    return slash == std::string::npos ? std::string() : path.substr(7, slash - 7);
}

TEST(IncludeDirection, EveryEnginePartHasALevel) {
    for (const auto& entry : fs::directory_iterator(kSource / "engine")) {
        if (!entry.is_directory()) continue;
        EXPECT_TRUE(kEngineLevels.contains(entry.path().filename().string()))
            << entry.path().filename() << " needs a level in this test";
    }
}

TEST(IncludeDirection, EnginePartsIncludeOnlyLowerParts) {
    for (const auto& [part, level] : kEngineLevels) {
        for (const Include& include : IncludesUnder(kSource / "engine" / part)) {
            const std::string target = EnginePart(include.target);
            if (target.empty() || target == part) {
                // The top registration file knows every part; nothing below may include it.
                EXPECT_FALSE(include.target.starts_with("engine/") && target.empty())
                    << fs::relative(include.file, kSource) << " includes " << include.target;
                continue;
            }
            ASSERT_TRUE(kEngineLevels.contains(target)) << include.target;
            EXPECT_LT(kEngineLevels.at(target), level)
                << fs::relative(include.file, kSource) << " (" << part << ") includes " << include.target;
        }
    }
}

TEST(IncludeDirection, LayersPointDown) {
    const std::map<std::string, std::vector<std::string>> kForbidden = {
        {"engine", {"module/", "app/", "tools/", "tests/"}},
        {"module", {"app/", "tools/", "tests/"}},
        {"app", {"tools/", "tests/"}},
    };
    for (const auto& [layer, above] : kForbidden) {
        for (const Include& include : IncludesUnder(kSource / layer)) {
            for (const std::string& prefix : above) {
                EXPECT_FALSE(include.target.starts_with(prefix))
                    << fs::relative(include.file, kSource) << " includes " << include.target;
            }
        }
    }
}

}  // namespace
