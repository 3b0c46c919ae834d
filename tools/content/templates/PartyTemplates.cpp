// Party templates: confetti cannons, neon lines with spinning rings, disco lights and flares.

#include <cmath>

#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

namespace {

const std::vector<std::string> kConfettiColours{"#ff3b6b", "#ffd23f", "#2ec5ff", "#6cff7a", "#b26bff", "#ff8a3d"};

}  // namespace

void BuildConfettiBlast(TemplateBuilder& t) {
    // Two cannons in the bottom corners fire confetti up and inwards; it flutters down.
    for (const int side : {-1, 1}) {
        const std::string name = side < 0 ? "CannonLeft" : "CannonRight";
        const float degrees = side < 0 ? -16.0f : 16.0f;  // tilted toward the middle
        struct Piece {
            const char* material;
            const char* suffix;
            bool marked;
        };
        for (const Piece& piece :
             {Piece{"AlphaConfettiStrip", "Strips", true}, Piece{"AlphaConfettiSquare", "Squares", false}}) {
            // Up to about two thirds of the picture before falling back: v² / 2g with g = 16 × 9.81.
            const Id cannon = t.AddEmitter(name + piece.suffix, 0, side * 330.0f, -660,
                                           {.material = piece.material,
                                            .shape = ConeShape(14, 10),
                                            .rate = 14,
                                            .lifetime = {4, 6},
                                            .speed = {480, 640},
                                            .size = {16, 28},
                                            .rotation = {0, 360},
                                            .colours = kConfettiColours,
                                            .alpha = {{0, 1}, {0.85f, 1}, {1, 0}},
                                            .gravity = 16,
                                            .noise = 60,
                                            .seed = side < 0 ? 91 : 92,
                                            .space = "World"},
                                           degrees);
            t.Configure(cannon, "AddInSynchronizeParticle",
                        {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2.25f}}, piece.marked);
        }
    }
    // Streamers of light bursting from the centre on beats.
    const Id rays = t.AddEmitter("Rays", 0, 0, 300,
                                 {.material = "AdditiveStreak",
                                  .shape = CircleShape(30),
                                  .rate = 14,
                                  .lifetime = {0.5f, 0.9f},
                                  .speed = {500, 800},
                                  .size = {8, 14},
                                  .colours = {"#fff3b0", "#ffffff", "#ffc0e0"},
                                  .alpha = {{0, 1}, {1, 0}},
                                  .stretch = true,
                                  .lengthScale = 1,
                                  .velocityScale = 0.12f,
                                  .seed = 93});
    t.ListEffect(rays, "AudioSyncWithParticleSimulation", {{"bias", kBeat}, {"min", 1}, {"max", 3}}, "_ParticleLists");
    const TextGroup text = t.AddText("Let's Party!", 0, 330,
                                     {.fontSize = 100, .colour = "#ffffff", .height = 200, .font = "BebasNeue-Regular.otf", .backdrop = "#30004060"});
    t.ListEffect(text.group, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.1f, 1.1f, 1.1f)}},
                 "_SynchronizeScales");
    // The letters flash a party colour on each beat and fade back to white.
    t.AddEffect(text.group, "AudioSyncWithColor",
                {{"bias", kBeat},
                 {"shouldChangeParticleMatColor", true},
                 {"_TextList", {text.face}},
                 {"colors", {"#fff06aff", "#7de8ffff", "#ff8ad0ff"}},
                 {"defaultColor", "#ffffffff"}});
}

void BuildNeonNight(TemplateBuilder& t) {
    // Neon zigzags across the top and bottom, bouncing on beats.
    const std::vector<std::vector<std::string>> neon{{"#ff2bd600", "#ff2bd6ff", "#8a5cffff", "#00e5ff00"},
                                                     {"#00e5ff00", "#00e5ffff", "#ff2bd6ff", "#ff2bd600"}};
    for (int i = 0; i < 2; ++i) {
        const float y = i == 0 ? 520.0f : -520.0f;
        std::vector<std::pair<float, float>> zigzag;
        for (int k = 0; k <= 12; ++k) {
            zigzag.push_back({-390.0f + 65.0f * static_cast<float>(k), (k % 2 == 0 ? 28.0f : -28.0f)});
        }
        const Id group = t.Group(i == 0 ? "TopZigzag" : "BottomZigzag", 0, 0, y);
        t.AddLine("Glow", group, zigzag, 16, {neon[i][0], "#ffffff30", neon[i][3]});
        const Id line = t.AddLine("Core", group, zigzag, 5, neon[i]);
        if (i == 0) {
            t.ListEffect(group, "AudioSyncWithGivenPos", {{"bias", kBeat}, {"min", y}, {"max", y - 22}},
                         "_SynchronizePosition");
        } else {
            t.Configure(group, "AddInSynchronizePosition", {{"Beats", kBeat}, {"restPos", y}, {"beatPos", y + 22}},
                        false);
        }
        t.Configure(line, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1, 1.6f, 1)}}, false);
    }
    // Two counter-spinning rings of dots behind the text.
    const Id rings = t.Group("Rings", 0, 0, 60);
    for (int r = 0; r < 2; ++r) {
        const Id spinner = t.Group(r == 0 ? "Outer" : "Inner", rings, 0, 0);
        const int dots = r == 0 ? 24 : 16;
        const float radius = r == 0 ? 300.0f : 220.0f;
        for (int i = 0; i < dots; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(dots);
            t.AddSprite("Dot" + std::to_string(i), spinner, "glow_dot", radius * std::cos(a), radius * std::sin(a),
                        r == 0 ? 54.0f : 42.0f, r == 0 ? "#ff2bd6" : "#00e5ff", "AdditiveGlowDot");
        }
        t.Configure(spinner, "AddInSynchronizeRotation",
                    {{"Beats", kBeat}, {"restSpeed", 18 + 10 * r}, {"beatSpeed", 200}, {"ClockWise", r == 1}}, r == 0);
    }
    const Id light = t.AddLight("Neon", rings, 0, 0, "#a040ff", 0.3f, 520);
    t.ListEffect(light, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.25f}, {"max", 1}}, "_SynchronizeLight");
    t.AddEffect(light, "AudioSyncWithColor",
                {{"bias", kBeat}, {"colors", {"#ff2bd6ff", "#00e5ffff", "#8a5cffff"}}, {"defaultColor", "#a040ffff"}});
    const Id text =
        t.AddText("Party Night", 0, 60, {.fontSize = 92, .colour = "#ffffff", .height = 180, .font = "BebasNeue-Regular.otf", .backdrop = "#1a003080"})
            .group;
    t.ListEffect(text, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.08f, 1.08f, 1.08f)}},
                 "_SynchronizeScales");
    const Id sparks = t.AddEmitter("Sparks", 0, 0, 0,
                                   {.material = "AdditiveSparkle",
                                    .shape = BoxShape(720, 1280),
                                    .rate = 6,
                                    .lifetime = {0.6f, 1.2f},
                                    .speed = {0, 0},
                                    .size = {30, 60},
                                    .colours = {"#ff9af0", "#9af6ff"},
                                    .sizeCurve = {{0, 0}, {0.5f, 1}, {1, 0}},
                                    .seed = 151});
    t.Configure(sparks, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 3}},
                true);
}

void BuildDiscoLights(TemplateBuilder& t) {
    // Five spotlights along the top, each sweeping a beam of light that swings faster on beats.
    const std::vector<std::string> colours{"#ff3b6b", "#ffd23f", "#2ec5ff", "#6cff7a", "#b26bff"};
    for (int i = 0; i < 5; ++i) {
        const float x = -280.0f + 140.0f * static_cast<float>(i);
        const float y = 470.0f - 30.0f * std::fabs(static_cast<float>(i) - 2.0f);
        const std::string n = std::to_string(i);
        // Beams fan out downwards and widen on beats.
        const Id spot = t.Group("Spot" + n, 0, x, y, -24.0f + 12.0f * static_cast<float>(i));
        t.AddLine("Beam", spot, {{0, 0}, {0, -560}}, 56, {colours[i] + "48", colours[i] + "00"});
        t.AddLine("BeamCore", spot, {{0, 0}, {0, -380}}, 12, {"#ffffff50", colours[i] + "00"});
        t.Configure(spot, "AddInSynchronizeScale",
                    {{"Beats", kBeat}, {"beatScale", Vec(1.75f, 1, 1)}, {"_ScaleOnAxis", "x"}}, i == 2);
        const Id lamp = t.AddLight("Lamp" + n, 0, x, y, colours[i], 0.5f, 200);
        if (i % 2 == 0) {
            t.ListEffect(lamp, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.5f}, {"max", 1}}, "_SynchronizeLight");
        } else {
            t.Configure(lamp, "AddInSynchronizeLight",
                        {{"Beats", kBeat}, {"restIntensity", 0.5f}, {"beatIntensity", 1}}, false);
        }
        t.AddEffect(lamp, "AudioSyncWithColor",
                    {{"bias", kBeat},
                     {"colors", {"#ff3b6bff", "#2ec5ffff", "#ffd23fff"}},
                     {"defaultColor", colours[i] + "ff"}});
        const Id flare = t.AddFlare("Flare" + n, 0, x, y, colours[i] + "c0", 0.375f, 80, i == 2 ? "flare_hexagon" : "");
        t.Configure(flare, "AddInSynchronizeFlare",
                    {{"Beats", kBeat}, {"restBrightness", 0.375f}, {"beatBrightness", 0.75f}}, i == 2);
    }
    // A mirror ball's glints, and a ring of coloured bubbles spinning behind the text.
    const Id glints = t.AddEmitter("Glints", 0, 0, 0,
                                   {.material = "AdditiveSparkle",
                                    .shape = BoxShape(720, 1280),
                                    .rate = 14,
                                    .lifetime = {0.7f, 1.3f},
                                    .speed = {0, 0},
                                    .size = {24, 56},
                                    .rotation = {0, 45},
                                    .colours = {"#ffffff", "#ffe0f8", "#d8f4ff"},
                                    .sizeCurve = {{0, 0}, {0.5f, 1}, {1, 0}},
                                    .seed = 201});
    t.Configure(
        glints, "AddInSynchronizeColor",
        {{"Beats", kBeat}, {"beatColors", {"#ff80c0ff", "#80e0ffff", "#ffe070ff"}}, {"restColor", kNeutralTint}}, true);
    const Id ringGroup = t.Group("Ring", 0, 0, -380);
    const Id ring = t.AddSprite("RingSprite", ringGroup, "ring", 0, 0, 500, "#ffffff70", "AdditiveRing");
    t.ListEffect(ring, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.15f, 1.15f, 1.15f)}},
                 "_SynchronizeScales");
    const Id bubbles = t.AddEmitter("Bubbles", ringGroup, 0, 0,
                                    {.material = "AdditiveBokeh",
                                     .shape = CircleShape(240, 0),
                                     .rate = 16,
                                     .lifetime = {1.5f, 2.5f},
                                     .speed = {0, 20},
                                     .size = {30, 60},
                                     .colours = {"#ff3b6b90", "#2ec5ff90", "#ffd23f90", "#b26bff90"},
                                     .seed = 202});
    t.Configure(bubbles, "AddInSynchronizeRotation", {{"Beats", kBeat}, {"restSpeed", 30}, {"beatSpeed", 120}}, false);
    const Id text = t.AddText("Dance All Night", 0, -380,
                              {.fontSize = 70, .colour = "#ffffff", .height = 140, .font = "Inter-Bold.otf", .backdrop = "#10002080"})
                        .group;
    t.Configure(text, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.08f, 1.08f, 1.08f)}}, true);
}

}  // namespace pulsereel::content
