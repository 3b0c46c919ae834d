// pulsereel-screens: writes every registered screen's scene (and the content only
// it uses) into the content folder.
//   pulsereel-screens CONTENT_FOLDER

#include <cstdio>
#include <filesystem>

#include "tools/content/screens/ScreenDocuments.h"

int main(int argc, char** argv) {
    using namespace pulsereel::content;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path content = argv[1];
    for (const ScreenDocument& screen : ScreenDocuments())
        for (const ContentFile& file : screen.build())
            if (!WriteContentFile(content / file.path, PrefabText(file.document))) return 1;
    std::printf("screens written under %s\n", content.string().c_str());
    return 0;
}
