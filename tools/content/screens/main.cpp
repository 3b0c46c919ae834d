// pulsereel-screens: writes every registered screen's scene (and the content only
// it uses) into the content folder.
//   pulsereel-screens CONTENT_FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/content/screens/ScreenDocuments.h"

namespace {

/// Writes beside the final name, then renames: a half-written file never shows under its name.
bool WriteContent(const std::filesystem::path& file, const pulsereel::content::Json& document) {
    std::filesystem::create_directories(file.parent_path());
    const std::filesystem::path partial = file.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << pulsereel::content::PrefabText(document);
        if (!out) {
            std::fprintf(stderr, "pulsereel-screens: cannot write %s\n", partial.string().c_str());
            return false;
        }
    }
    std::filesystem::rename(partial, file);
    std::printf("%s\n", file.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pulsereel::content;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path content = argv[1];
    for (const ScreenDocument& screen : ScreenDocuments())
        for (const ContentFile& file : screen.build())
            if (!WriteContent(content / file.path, file.document)) return 1;
    return 0;
}
