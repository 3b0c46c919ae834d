// pulsereel-templates: writes the built-in particle templates into
// content/prefabs/templates/.   pulsereel-templates CONTENT_FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/content/templates/BuiltInTemplates.h"

int main(int argc, char** argv) {
    using namespace pulsereel::content;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path content = argv[1];
    std::filesystem::create_directories(content / "prefabs" / "templates");
    for (const BuiltInTemplate& entry : BuiltInTemplates()) {
        TemplateBuilder builder(entry.info);
        entry.build(builder);
        const std::filesystem::path file = content / TemplatePath(entry.info);
        const std::filesystem::path partial = file.string() + ".part";
        {
            std::ofstream out(partial);
            out << PrefabText(builder.Document());
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", partial.string().c_str());
                return 1;
            }
        }
        std::filesystem::rename(partial, file);
        std::printf("%s\n", file.string().c_str());
    }
    return 0;
}
