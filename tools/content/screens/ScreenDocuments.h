#pragma once
// The screens of the screen generator. Each screen lives in its own file and
// registers itself, so adding a screen touches no other file. A screen makes its
// scene document and whatever content only it uses (its animator controllers),
// each with its path under the content folder.

#include <functional>
#include <string>
#include <vector>

#include "tools/content/prefab/PrefabWriter.h"

namespace pulsereel::content {

/// One file a screen writes: its path under the content folder and its document.
struct ContentFile {
    std::string path;
    Json document;
};

using ScreenBuild = std::function<std::vector<ContentFile>()>;

struct ScreenDocument {
    std::string name;  ///< the scene's name, as the scene list has it
    ScreenBuild build;
};

std::vector<ScreenDocument>& ScreenDocuments();

/// Registers a screen at start-up: `const bool kMyScreenRegistered = RegisterScreen(...)` (names differ per file: the sanitized build compiles several files as one).
bool RegisterScreen(std::string name, ScreenBuild build);

/// Where a scene's file lives under the content folder.
std::string ScenePath(const std::string& name);

}  // namespace pulsereel::content
