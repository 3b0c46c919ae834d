/*
 * Keeps the list of screens in a function-local static, so registrations that run during static
 * initialisation of other files find it already constructed.
 */
#include "tools/content/screens/ScreenDocuments.h"

namespace pulsereel::content {

std::vector<ScreenDocument>& ScreenDocuments() {
    static std::vector<ScreenDocument> screens;
    return screens;
}

bool RegisterScreen(std::string name, ScreenBuild build) {
    ScreenDocuments().push_back({std::move(name), std::move(build)});
    return true;
}

std::string ScenePath(const std::string& name) { return "scenes/" + name + ".scene"; }

}  // namespace pulsereel::content
