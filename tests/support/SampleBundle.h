#pragma once
// The smallest template bundle a store sells: "Sparkle", holding the prefab
// "Downloaded" (a template with its camera), for the store's scenario tests.

#include <filesystem>
#include <string>

namespace pulsereel::test {

/// Writes it to `file`; false with `error` set when it cannot be written.
bool WriteSampleTemplateBundle(const std::filesystem::path& file, std::string& error);

}  // namespace pulsereel::test
