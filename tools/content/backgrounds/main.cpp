// pulsereel-backgrounds: writes the built-in themes and transitions, their
// animator controllers, the light material and the list that names them all.
//   pulsereel-backgrounds CONTENT_FOLDER

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/content/backgrounds/Themes.h"
#include "tools/content/backgrounds/Transitions.h"

namespace {

using pulsereel::content::Json;

// Returns the writer's result unchanged, and main folds it into one flag for the whole run. The
// path argument is relative to the content folder, and the same string is stored in the catalogue,
// so file and reference agree.
bool Write(const std::filesystem::path& content, const std::string& path, const Json& document) {
    return pulsereel::content::WriteContentFile(content / path, pulsereel::content::SortedText(document));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pulsereel::backgrounds;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path content = argv[1];
    const std::string lightMaterial = "materials/ThemeLight.mat";
    bool ok = Write(content, lightMaterial, {{"shader", "Sprites/Lit"}});

    Json themes = Json::array();
    for (const BuiltTheme& theme : BuildThemes()) {
        // The write stands to the left of && so that it still runs after an earlier failure. With
        // the operands swapped, one failed file would skip all the later ones.
        ok = Write(content, theme.path, theme.document) && ok;
        themes.push_back({{"id", theme.id}, {"ThemeName", theme.name}, {"_Prefab", theme.path},
                          {"_IsNew", theme.isNew}, {"IsUnlockedDefault", theme.unlocked}});
    }
    Json transitions = Json::array();
    for (const BuiltTransition& transition : BuildTransitions()) {
        ok = Write(content, transition.controllerPath, transition.controller) && ok;
        ok = Write(content, transition.path, transition.document) && ok;
        transitions.push_back({{"id", transition.id}, {"TransactionName", transition.name}, {"Prefab", transition.path},
                               {"IsNew", transition.isNew}, {"IsUnlockedDefault", transition.unlocked}});
    }

    PrefabWriter lists;
    // The value returned by Object is how later calls refer to that object: root goes into both
    // managers' Object calls, and each manager's own value goes straight to Component. The two
    // lists must be complete by now, because they are handed over here.
    const int root = lists.Object("BackgroundCatalogue", 0, Rect::Stretch());
    lists.Component(lists.Object("ThemeManager", root, Rect::Stretch()), "ThemeManager",
                    {{"matLight", lightMaterial}, {"lstOFThemePrefab", themes}});
    lists.Component(lists.Object("TransactionManager", root, Rect::Stretch()), "TransactionManager",
                    {{"lstOfTranscation", transitions}});
    ok = Write(content, "prefabs/BackgroundCatalogue.prefab", lists.Document()) && ok;
    std::printf("%zu themes and %zu transitions written under %s\n", themes.size(), transitions.size(), content.string().c_str());
    // A wrong argument count has already returned 2, so 1 means that at least one write failed.
    return ok ? 0 : 1;
}
