// pulsereel-screens: writes the module's screens (scene files) and the
// animators their panels play into a content folder.
//   pulsereel-screens CONTENT_FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/content/screens/PreviewScreen.h"

namespace {

bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pulsereel::screens;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path content = argv[1];
    bool ok = WriteFile(content / kPreviewScreenPath, pulsereel::content::PrefabText(PreviewScreenDocument()));
    for (const auto& [path, document] : PreviewScreenAnimators()) ok = WriteFile(content / path, pulsereel::content::PrefabText(document)) && ok;
    std::printf("screens written under %s\n", content.string().c_str());
    return ok ? 0 : 1;
}
