// pulsereel-templates: writes the built-in particle templates into
// content/prefabs/templates/ and the catalogue into content/prefabs/Catalogue.prefab
// (run it after the backgrounds generator, whose theme and transition lists it includes).
//   pulsereel-templates CONTENT_FOLDER
// Their thumbnails come from the contact sheet tool:
//   pulsereel-contact-sheet CONTENT_FOLDER/sprites/thumbnails --thumbnails

#include <cstdio>
#include <filesystem>

#include "tools/content/templates/BuiltInTemplates.h"
#include "tools/content/templates/Catalogue.h"

namespace {

bool WritePrefab(const std::filesystem::path& file, const pulsereel::content::Json& document) {
    if (!pulsereel::content::WriteContentFile(file, pulsereel::content::PrefabText(document))) return false;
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
    std::filesystem::create_directories(content / "prefabs" / "templates");
    for (const BuiltInTemplate& entry : BuiltInTemplates()) {
        TemplateBuilder builder(entry.info);
        entry.build(builder);
        if (!WritePrefab(content / TemplatePath(entry.info), builder.Document())) return 1;
    }
    return WritePrefab(content / kCataloguePath, CatalogueDocument()) ? 0 : 1;
}
