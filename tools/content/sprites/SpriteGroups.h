#pragma once
// The groups of the sprite generator. Each group lives in its own file and
// registers itself, so adding a group (backgrounds, frames) touches no other file.
// A group draws its pictures and hands each one to the writer with its file name.

#include <functional>
#include <string>
#include <vector>

#include "tools/content/sprites/SpriteCanvas.h"

namespace pulsereel::sprites {

/// How a flipbook's picture is cut into frames (equal tiles in reading order).
struct FlipbookLayout {
    int columns = 1;
    int rows = 1;
    float framesPerSecond = 12.0f;
};

/// Saves the group's pictures: `write(name, canvas)` as `<group folder>/<name>.png`;
/// `Flipbook` also writes `<name>.sprite`, which shows the picture's tiles in turn.
class SpriteWriter {
public:
    using SavePicture = std::function<void(const std::string& name, const SpriteCanvas& canvas)>;
    using SaveFlipbook = std::function<void(const std::string& name, FlipbookLayout layout)>;
    SpriteWriter(SavePicture picture, SaveFlipbook flipbook) : picture_(std::move(picture)), flipbook_(std::move(flipbook)) {}

    void operator()(const std::string& name, const SpriteCanvas& canvas) const { picture_(name, canvas); }
    void Flipbook(const std::string& name, const SpriteCanvas& sheet, FlipbookLayout layout) const {
        picture_(name, sheet);
        flipbook_(name, layout);
    }

private:
    SavePicture picture_;
    SaveFlipbook flipbook_;
};

struct SpriteGroup {
    std::string folder;  ///< folder under content/sprites/
    std::function<void(const SpriteWriter&)> draw;
};

std::vector<SpriteGroup>& SpriteGroups();

/// Registers a group at start-up: `static const bool registered = RegisterSpriteGroup(...)`.
bool RegisterSpriteGroup(std::string folder, std::function<void(const SpriteWriter&)> draw);

}  // namespace pulsereel::sprites
