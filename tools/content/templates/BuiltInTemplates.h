#pragma once
// The built-in particle templates, in catalogue order: categories in the order
// the browser shows them, templates in each in display order. The first
// template of the first category (18) is the one the editor falls back to.

#include <functional>
#include <vector>

#include "tools/content/templates/TemplateBuilder.h"

namespace pulsereel::content {

struct BuiltInTemplate {
    TemplateInfo info;
    std::function<void(TemplateBuilder&)> build;
};

struct BuiltInCategory {
    std::string name;  ///< CategoryName
    std::string icon;  ///< content path of its icon
};

const std::vector<BuiltInCategory>& BuiltInCategories();
const std::vector<BuiltInTemplate>& BuiltInTemplates();

/// The prefab file of a template under content/: prefabs/templates/<UniqueID>_<Name>.prefab.
std::string TemplatePath(const TemplateInfo& info);

// One function per template, in files by category.
void BuildBirthdayGlow(TemplateBuilder& t);
void BuildWishCandles(TemplateBuilder& t);
void BuildStarShower(TemplateBuilder& t);
void BuildFloatingHearts(TemplateBuilder& t);
void BuildHeartHalo(TemplateBuilder& t);
void BuildRosePetals(TemplateBuilder& t);
void BuildLoveSparks(TemplateBuilder& t);
void BuildConfettiBlast(TemplateBuilder& t);
void BuildNeonNight(TemplateBuilder& t);
void BuildDiscoLights(TemplateBuilder& t);
void BuildSnowfall(TemplateBuilder& t);
void BuildFireflies(TemplateBuilder& t);
void BuildSpringBloom(TemplateBuilder& t);
void BuildStarryNight(TemplateBuilder& t);
void BuildBalloons(TemplateBuilder& t);
void BuildSkyLanterns(TemplateBuilder& t);
void BuildFireworks(TemplateBuilder& t);
void BuildGlitterRain(TemplateBuilder& t);
void BuildSoapBubbles(TemplateBuilder& t);
void BuildPaperPlanes(TemplateBuilder& t);
void BuildCityLights(TemplateBuilder& t);
void BuildNorthernLights(TemplateBuilder& t);

}  // namespace pulsereel::content
