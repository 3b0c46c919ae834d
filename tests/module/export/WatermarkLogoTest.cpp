/*
 * Checks which copy of the watermark becomes visible for each position a template can ask for.
 * Shown builds a small tree of hidden copies, hands them to a WatermarkLogo, puts a template into
 * the shared export state, runs one frame and returns the names of the copies that are now active.
 * One test goes through the named positions and the cases without an answer, the other repeats a
 * random choice until each copy of the edge has turned up.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/EngineTypes.h"
#include "engine/data/ObjectTemplate.h"
#include "module/export/ExportController.h"
#include "module/export/WatermarkLogo.h"
#include "module/shell/ModuleTypes.h"
#include "tests/support/EngineTest.h"

namespace pulsereel {
namespace {

// The position is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
ObjectTemplatePtr TemplateWithCorner(const std::string& position) {
    return std::make_shared<ObjectTemplate>(
        nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "template",
            "components": [{"type": "ParticleData", "fields": {"_WaterMarkPosition": ")" + position + R"("}}]}]})"),
        "template");
}

struct PlacementCase {
    const char* name;
    const char* position;     // "" : the built-in template has no registry; null: no template
    bool emptyTop;            // the top edge has no copies
    std::vector<std::string> mayShow;  // exactly one of these is shown, or none when empty
};

class WatermarkLogoTest : public test::EngineTest {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        RegisterModuleComponents();
        state = GameObject::Create("ExportController")->AddComponent<ExportController>();
    }
    // The controller is not part of the tree that Shown removes, so it is destroyed here.
    void TearDown() override { DestroyImmediate(&state->gameObject()); }

    /// The names of the copies active after the logo's first frame.
    std::vector<std::string> Shown(const PlacementCase& c) {
        auto root = GameObject::Create("Watermarks");
        // Copies start hidden and are listed as they are made, so whatever is active after the
        // frame was switched on by the logo.
        auto copy = [&](const char* name) {
            auto object = GameObject::Create(name, &root->transform());
            object->SetActive(false);
            copies.push_back(object);
            return object;
        };
        auto top = std::vector<Handle<GameObject>>{copy("top0"), copy("top1"), copy("top2")};
        auto bottom = std::vector<Handle<GameObject>>{copy("bottom0"), copy("bottom1")};
        auto logo = root->AddComponent<WatermarkLogo>();
        logo->topSide = c.emptyTop ? std::vector<Handle<GameObject>>{} : top;
        logo->bottomSide = bottom;
        logo->allWatermark = top;
        // The list for "Random" joins the three top and two bottom copies. The corner copies are
        // left out, so that position can yield five names and no corner.
        logo->allWatermark.insert(logo->allWatermark.end(), bottom.begin(), bottom.end());
        logo->topLeft = copy("topLeft");
        logo->topRight = copy("topRight");
        logo->bottomLeft = copy("bottomLeft");
        logo->bottomRight = copy("bottomRight");
        // The null check must come first, because building a std::string from a null pointer is
        // undefined.
        if (c.position == nullptr)
            state->selectedParticle = nullptr;
        else if (std::string(c.position).empty())
            state->selectedParticle = std::make_shared<ObjectTemplate>(
                nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "bare"}]})"), "bare");
        else
            state->selectedParticle = TemplateWithCorner(c.position);
        engine.RunFrame();
        std::vector<std::string> shown;
        for (const auto& object : copies)
            if (object->activeSelf()) shown.push_back(object->name);
        // Destroying the root takes its child copies along, so the list of handles is emptied too;
        // otherwise the next case would look at objects that are gone.
        DestroyImmediate(root);
        copies.clear();
        return shown;
    }

    Handle<ExportController> state;
    std::vector<Handle<GameObject>> copies;
};

TEST_F(WatermarkLogoTest, ShowsTheCopyTheTemplateAsksFor) {
    const std::vector<std::string> top{"top0", "top1", "top2"}, bottom{"bottom0", "bottom1"};
    std::vector<std::string> all = top;
    all.insert(all.end(), bottom.begin(), bottom.end());
    const PlacementCase cases[] = {
        {"top edge", "TopRandom", false, top},
        {"bottom edge", "BottomRandom", false, bottom},
        {"anywhere", "Random", false, all},
        {"top left", "TopLeft", false, {"topLeft"}},
        {"top right", "TopRight", false, {"topRight"}},
        {"bottom left", "BottomLeft", false, {"bottomLeft"}},
        {"bottom right", "BottomRight", false, {"bottomRight"}},
        {"no registry on the template", "", false, {}},
        {"no built-in template", nullptr, false, {}},
        {"empty edge list", "TopRandom", true, {}},
    };
    for (const PlacementCase& c : cases) {
        const auto shown = Shown(c);
        if (c.mayShow.empty()) {
            EXPECT_TRUE(shown.empty()) << c.name;
            continue;
        }
        // The assertion on the count protects the access to shown[0] in the line after it.
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_NE(std::find(c.mayShow.begin(), c.mayShow.end(), shown[0]), c.mayShow.end()) << c.name << ": " << shown[0];
    }
}

// The edge copy is drawn uniformly with the seeded generator: over many
// placements every copy of the edge comes up.
TEST_F(WatermarkLogoTest, RandomEdgeReachesEveryCopy) {
    std::vector<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        // Shown does not read the list of allowed names, so it can stay empty here.
        const auto shown = Shown({"top edge", "TopRandom", false, {}});
        ASSERT_EQ(shown.size(), 1u);
        if (std::find(seen.begin(), seen.end(), shown[0]) == seen.end()) seen.push_back(shown[0]);
    }
    // With three equally likely copies, the chance that 40 draws miss a given one is two thirds to
    // the power of 40, less than one in ten million.
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace pulsereel
