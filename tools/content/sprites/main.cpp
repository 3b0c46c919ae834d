// pulsereel-sprites: draws the built-in sprites into content/sprites/<group>/.
//   pulsereel-sprites OUTPUT_FOLDER [GROUP...]   (all groups when none is named)

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/PngFile.h"
#include "tools/content/prefab/PrefabWriter.h"
#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

// The list is a local static so it is built on the first call. Sprite files add their groups while
// namespace-scope constants are being initialised, in an order across files that C++ leaves open,
// and a plain global vector might not exist yet at that point.
std::vector<SpriteGroup>& SpriteGroups() {
    static std::vector<SpriteGroup> groups;
    return groups;
}

// Only stores the drawing function; nothing is drawn until main walks the list. The constant true
// result lets a namespace-scope bool be initialised by the call, which is what makes registration
// happen before main.
bool RegisterSpriteGroup(std::string folder, std::function<void(const SpriteWriter&)> draw) {
    SpriteGroups().push_back({std::move(folder), std::move(draw)});
    return true;
}

}  // namespace pulsereel::sprites

int main(int argc, char** argv) {
    using namespace pulsereel::sprites;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [GROUP...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = argv[1];
    // With just the output folder given, argc is 2 and the range is empty, which stands for all
    // groups.
    const std::set<std::string> wanted(argv + 2, argv + argc);
    int failures = 0;
    int written = 0;
    for (const SpriteGroup& group : SpriteGroups()) {
        if (!wanted.empty() && !wanted.contains(group.folder)) {
            continue;
        }
        const std::filesystem::path folder = output / group.folder;
        std::filesystem::create_directories(folder);
        // Both callbacks capture the loop's folder and counters by reference, so a group may use
        // them only while its draw call runs.
        const auto savePicture = [&](const std::string& name, const SpriteCanvas& canvas) {
            const std::string path = (folder / (name + ".png")).string();
            if (pulsereel::SavePng(canvas.ToPicture(), path)) {
                ++written;
            } else {
                ++failures;
            }
        };
        // The output folder is content/sprites, so the picture's content path starts with "sprites/".
        const auto saveFlipbook = [&](const std::string& name, FlipbookLayout layout) {
            const pulsereel::content::Json flipbook = {{"texture", "sprites/" + group.folder + "/" + name + ".png"},
                                                       {"columns", layout.columns},
                                                       {"rows", layout.rows},
                                                       {"framesPerSecond", layout.framesPerSecond}};
            if (!pulsereel::content::WriteContentFile(folder / (name + ".sprite"), flipbook.dump() + "\n")) ++failures;
        };
        group.draw(SpriteWriter(savePicture, saveFlipbook));
    }
    std::printf("%d sprites written under %s\n", written, output.string().c_str());
    // Failed pictures and failed flipbook files both count here, although the printed total covers
    // pictures alone.
    return failures == 0 ? 0 : 1;
}
