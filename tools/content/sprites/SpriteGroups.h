#pragma once
// The groups of the sprite generator. Each group lives in its own file and
// registers itself, so adding a group (backgrounds, frames) touches no other file.
// A group draws its pictures and hands each one to the writer with its file name.

#include <functional>
#include <string>
#include <vector>

#include "tools/content/sprites/SpriteCanvas.h"

namespace pulsereel::sprites {

/// Saves one picture of the group as `<group folder>/<name>.png`.
using SpriteWriter = std::function<void(const std::string& name, const SpriteCanvas& canvas)>;

struct SpriteGroup {
    std::string folder;  ///< folder under content/sprites/
    std::function<void(const SpriteWriter&)> draw;
};

std::vector<SpriteGroup>& SpriteGroups();

/// Registers a group at start-up: `static const bool registered = RegisterSpriteGroup(...)`.
bool RegisterSpriteGroup(std::string folder, std::function<void(const SpriteWriter&)> draw);

}  // namespace pulsereel::sprites
