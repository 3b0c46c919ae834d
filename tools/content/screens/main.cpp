// pulsereel-screens: writes the module's screens (scene files) and the
// animators their panels play into a content folder.
//   pulsereel-screens CONTENT_FOLDER

#include <cstdio>
#include <filesystem>

#include "tools/content/screens/PreviewScreen.h"

int main(int argc, char** argv) {
    using namespace pulsereel::screens;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path content = argv[1];
    bool ok = pulsereel::content::WriteContentFile(content / kPreviewScreenPath, pulsereel::content::PrefabText(PreviewScreenDocument()));
    for (const auto& [path, document] : PreviewScreenAnimators()) ok = pulsereel::content::WriteContentFile(content / path, pulsereel::content::PrefabText(document)) && ok;
    std::printf("screens written under %s\n", content.string().c_str());
    return ok ? 0 : 1;
}
