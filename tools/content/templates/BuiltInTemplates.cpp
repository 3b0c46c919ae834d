/*
 * Holds the tables that describe the built-in templates and derives a prefab path from an entry.
 * Categories and templates are separate lists joined by the category string, and CatalogueDocument
 * walks them in the order written here, so moving a row moves it in the catalogue. Each template
 * row pairs its record with the function that fills a TemplateBuilder.
 */
#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

const std::vector<BuiltInCategory>& BuiltInCategories() {
    // A template joins a category when its category string equals the name here exactly, so
    // renaming one side means renaming the other.
    static const std::vector<BuiltInCategory> categories{{"Birthday", "sprites/categories/birthday.png"},
                                                         {"Love", "sprites/categories/love.png"},
                                                         {"Party", "sprites/categories/party.png"},
                                                         {"Nature", "sprites/categories/nature.png"},
                                                         {"Travel", "sprites/categories/travel.png"}};
    return categories;
}

// The static table is built on the first call and lives until the program ends, so callers can
// keep the reference. Ids must stay unique: the thumbnail file is named by the id alone, and two
// rows with one id would share a picture.
const std::vector<BuiltInTemplate>& BuiltInTemplates() {
    // Each watermark position keeps to the frame edge away from the template's texts.
    static const std::vector<BuiltInTemplate> templates{
        {{18, "Birthday Glow", "Birthday", true, "BottomRandom"}, BuildBirthdayGlow},
        {{5, "Wish Candles", "Birthday", true, "TopRandom"}, BuildWishCandles},
        {{21, "Star Shower", "Birthday", false, "BottomRight"}, BuildStarShower},
        {{24, "Balloons", "Birthday", true, "BottomRandom"}, BuildBalloons},
        {{8, "Floating Hearts", "Love", true, "TopRandom"}, BuildFloatingHearts},
        {{11, "Heart Halo", "Love", true, "TopRandom"}, BuildHeartHalo},
        {{12, "Rose Petals", "Love", false, "TopLeft"}, BuildRosePetals},
        {{14, "Love Sparks", "Love", false, "TopRandom"}, BuildLoveSparks},
        {{25, "Sky Lanterns", "Love", false, "TopRandom"}, BuildSkyLanterns},
        {{9, "Confetti Blast", "Party", true, "TopRandom"}, BuildConfettiBlast},
        {{15, "Neon Night", "Party", false, "BottomLeft"}, BuildNeonNight},
        {{20, "Disco Lights", "Party", false, "TopRight"}, BuildDiscoLights},
        {{26, "Fireworks", "Party", true, "BottomRandom"}, BuildFireworks},
        {{27, "Glitter Rain", "Party", false, "TopRandom"}, BuildGlitterRain},
        {{6, "Snowfall", "Nature", true, "BottomRandom"}, BuildSnowfall},
        {{16, "Fireflies", "Nature", false, "TopRandom"}, BuildFireflies},
        {{22, "Spring Bloom", "Nature", false, "BottomRandom"}, BuildSpringBloom},
        {{23, "Starry Night", "Nature", false, "Random"}, BuildStarryNight},
        {{28, "Soap Bubbles", "Nature", false, "TopRandom"}, BuildSoapBubbles},
        {{29, "Paper Planes", "Travel", true, "BottomRandom"}, BuildPaperPlanes},
        {{30, "City Lights", "Travel", false, "TopRandom"}, BuildCityLights},
        {{31, "Northern Lights", "Travel", false, "BottomRandom"}, BuildNorthernLights},
    };
    return templates;
}

// Id 18 with the name Birthday Glow gives prefabs/templates/18_BirthdayGlow.prefab. The id keeps
// paths apart when two names differ just by spaces.
std::string TemplatePath(const TemplateInfo& info) {
    std::string file;
    for (char c : info.name) {
        if (c != ' ') file += c;
    }
    return "prefabs/templates/" + std::to_string(info.uniqueId) + "_" + file + ".prefab";
}

}  // namespace pulsereel::content
