// Nature templates: snowfall, fireflies, spring petals in the sun, a starry night.

#include <cmath>

#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

void BuildSnowfall(TemplateBuilder& t) {
    // Three depths of snow: big soft flakes in front, small ones far away; gusts on beats.
    struct Depth {
        const char* name;
        const char* material;
        Range size;
        Range speed;
        float rate;
    };
    const Depth depths[] = {{"FarSnow", "AdditiveSoftCircle", {6, 12}, {40, 70}, 22},
                            {"Flakes", "AlphaSnowFlake", {22, 40}, {70, 110}, 7},
                            {"NearSnow", "AdditiveBokeh", {40, 70}, {110, 160}, 3}};
    for (int i = 0; i < 3; ++i) {
        const Depth& d = depths[i];
        const Id snow = t.AddEmitter(d.name, 0, 0, 700,
                                     {.material = d.material,
                                      .shape = EdgeShape(420),
                                      .rate = d.rate,
                                      .lifetime = {12, 16},
                                      .speed = d.speed,
                                      .size = d.size,
                                      .rotation = {0, 60},
                                      .colours = {"#ffffffd0", "#dcefffd0"},
                                      .alpha = {{0, 0}, {0.05f, 1}, {0.9f, 1}, {1, 0}},
                                      .noise = 35.0f + 15.0f * static_cast<float>(i),
                                      .seed = 61 + i},
                                     180);
        if (i == 1) {
            t.ListEffect(snow, "AudioSyncWithParticleNoice", {{"bias", kBeat}, {"min", 50}, {"max", 260}},
                         "_ParticleNoiseList");
        } else {
            t.Configure(snow, "AddInSynchronizeParticle",
                        {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 3}}, i == 0);
        }
    }
    const Id frost = t.AddLight("Frost", 0, 0, 420, "#9fd4ff", 0.3f, 480);
    t.ListEffect(frost, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.25f}, {"max", 0.75f}}, "_SynchronizeLight");
    const Id flake = t.AddSprite("BigFlake", 0, "snow_flake", 0, 420, 120, "#e8f6ff", "AdditiveSnowFlake");
    t.ListEffect(flake, "AudioSyncWithRotation", {{"bias", kBeat}, {"min", 12}, {"max", 120}, {"defaultPos", 12}},
                 "_SynchronizeRotation");
    t.Configure(flake, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.2f, 1.2f, 1.2f)}}, false);
    // An icy ring round the flake that fills on each beat and winds back between them.
    const Id ring = t.AddCanvasImage("FlakeRing", "particles/ring", 0, 420, 210, "#c8e8ffd0",
                                     {{"type", "Filled"},
                                      {"fillMethod", "Radial360"},
                                      {"fillOrigin", 2},
                                      {"sharedMaterial", "materials/AdditiveRing.mat"}});
    t.ListEffect(ring, "AudioSyncWithImageFillAmount", {{"bias", kBeat}, {"min", 0.25f}, {"max", 1}},
                 "_SynchronizeImageFill");
    const Id text =
        t.AddText("Let It Snow", 0, 280, {.fontSize = 92, .colour = "#ffffff", .height = 180, .font = "Comfortaa-Bold.ttf", .backdrop = "#00204060"})
            .group;
    t.Configure(text, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.06f, 1.06f, 1.06f)}}, true);
}

void BuildFireflies(TemplateBuilder& t) {
    // Fireflies wander in the lower half, glowing brighter and darting on beats.
    const Id flies = t.AddEmitter("Fireflies", 0, 0, -180,
                                  {.material = "AdditiveGlowDot",
                                   .shape = BoxShape(720, 900),
                                   .rate = 16,
                                   .lifetime = {4, 7},
                                   .speed = {5, 25},
                                   .size = {30, 64},
                                   .colours = {"#d8ff70", "#fff07a", "#a8ff90"},
                                   .alpha = {{0, 0}, {0.2f, 1}, {0.4f, 0.5f}, {0.6f, 1}, {1, 0}},
                                   .noise = 60,
                                   .noiseFrequency = 0.006f,
                                   .seed = 161});
    t.ListEffect(flies, "AudioSyncWithParticleSimulation", {{"bias", kBeat}, {"min", 1}, {"max", 4}}, "_ParticleLists");
    t.Configure(flies, "AddInSynchronizeColor",
                {{"Beats", kBeat}, {"beatColors", {"#e0ff80ff", "#ffffa0ff"}}, {"restColor", kNeutralTint}}, false);
    const Id haze = t.AddEmitter("Haze", 0, 0, -500,
                                 {.material = "AdditiveSoftCircle",
                                  .shape = BoxShape(720, 300),
                                  .rate = 2,
                                  .lifetime = {5, 8},
                                  .speed = {2, 8},
                                  .size = {200, 320},
                                  .colours = {"#60a03028", "#a0c04020"},
                                  .seed = 162});
    t.Configure(haze, "AddInSynchronizeParticleSize",
                {{"Beats", kBeat}, {"_SelectAxis", "x"}, {"beatSize", 1.25f}, {"minValue", 1}}, true);
    // A moon with a soft light, top right.
    const Id moon = t.AddSprite("Moon", 0, "glow_dot", 220, 470, 220, "#fff6d8", "AdditiveGlowDot");
    t.ListEffect(moon, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.08f, 1.08f, 1.08f)}},
                 "_SynchronizeScales");
    const Id moonLight = t.AddLight("MoonLight", 0, 220, 470, "#fff0c0", 0.3f, 420);
    t.Configure(moonLight, "AddInSynchronizeLight",
                {{"Beats", kBeat}, {"restIntensity", 0.25f}, {"beatIntensity", 0.75f}}, false);
    t.AddText("Summer Nights", 0, 300, {.fontSize = 76, .colour = "#fff8dc", .height = 180, .font = "Comfortaa-Bold.ttf", .backdrop = "#10200060"});
}

void BuildSpringBloom(TemplateBuilder& t) {
    // Sunlight from the top left: a flare, rays turning slowly, blossoms blowing across.
    const Id sun = t.Group("Sun", 0, -220, 420);
    const Id flare = t.AddFlare("SunFlare", sun, 0, 0, "#fff2c0c0", 0.5f, 260, "flare_hexagon");
    t.ListEffect(flare, "AudioSyncWithLensFlareBright", {{"bias", kBeat}, {"min", 0.5f}, {"max", 1}},
                 "_SynchroniseFlare");
    const Id rays = t.Group("Rays", sun, 0, 0);
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        t.AddLine("Ray" + std::to_string(i), rays,
                  {{40 * std::cos(a), 40 * std::sin(a)}, {420 * std::cos(a), 420 * std::sin(a)}},
                  i % 2 == 0 ? 10.0f : 6.0f, {"#fff4c060", "#fff4c000"});
    }
    t.Configure(rays, "AddInSynchronizeRotation", {{"Beats", kBeat}, {"restSpeed", 6}, {"beatSpeed", 60}}, true);
    // Ghost flares along the line from the sun through the centre.
    for (int i = 1; i <= 3; ++i) {
        const float f = 0.45f * static_cast<float>(i);
        const Id ghost = t.AddSprite("Ghost" + std::to_string(i), 0, "flare_hexagon", -220 + 400 * f, 420 - 800 * f,
                                     50.0f + 25.0f * static_cast<float>(i), i == 2 ? "#a0e0ff80" : "#ffe0a080",
                                     "AdditiveFlareHexagon");
        t.Configure(ghost, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.3f, 1.3f, 1.3f)}}, false);
    }
    const Id blossoms = t.AddEmitter("Blossoms", 0, -420, 300,
                                     {.material = "AlphaPetal",
                                      .shape = EdgeShape(700),
                                      .rate = 6,
                                      .lifetime = {8, 11},
                                      .speed = {90, 150},
                                      .size = {22, 42},
                                      .rotation = {0, 360},
                                      .colours = {"#ffc0d8", "#ffffff", "#ffd6e6", "#ffb0c8"},
                                      .alpha = {{0, 0}, {0.05f, 1}, {0.9f, 1}, {1, 0}},
                                      .gravity = 3,
                                      .noise = 70,
                                      .seed = 221},
                                     -70);
    t.Configure(blossoms, "AddInSynchronizeParticleNoice", {{"Beats", kBeat}, {"restNoice", 70}, {"beatNoice", 260}},
                true);
    const Id pollen = t.AddEmitter("Pollen", 0, 0, 0,
                                   {.material = "AdditiveGlowDot",
                                    .shape = BoxShape(720, 1280),
                                    .rate = 8,
                                    .lifetime = {3, 5},
                                    .speed = {5, 20},
                                    .size = {8, 16},
                                    .colours = {"#fff3a0", "#ffffff"},
                                    .noise = 30,
                                    .seed = 222});
    t.Configure(pollen, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 4}},
                false);
    const Id text = t.AddText("Hello Spring", 0, -420,
                              {.fontSize = 90, .colour = "#ffffff", .height = 180, .font = "Comfortaa-Bold.ttf", .backdrop = "#40103050"})
                        .group;
    t.ListEffect(text, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.07f, 1.07f, 1.07f)}},
                 "_SynchronizeScales");
}

void BuildStarryNight(TemplateBuilder& t) {
    // A sky of twinkling stars, a slowly turning constellation and shooting stars.
    const Id stars = t.AddEmitter("Stars", 0, 0, 150,
                                  {.material = "AdditiveSparkle",
                                   .shape = BoxShape(720, 980),
                                   .rate = 26,
                                   .lifetime = {1.5f, 3},
                                   .speed = {0, 0},
                                   .size = {20, 52},
                                   .rotation = {0, 45},
                                   .colours = {"#ffffff", "#cfe3ff", "#fff2c8"},
                                   .sizeCurve = {{0, 0}, {0.3f, 1}, {0.7f, 0.6f}, {1, 0}},
                                   .seed = 231});
    t.Configure(stars, "AddInSynchronizeColor",
                {{"Beats", kBeat}, {"beatColors", {"#c0d8ffff", "#ffffffff"}}, {"restColor", kNeutralTint}}, true);
    // A faint nebula behind the stars.
    t.AddEmitter("Nebula", 0, 0, 380,
                 {.material = "AdditiveSoftCircle",
                  .shape = BoxShape(720, 500),
                  .rate = 2,
                  .lifetime = {5, 8},
                  .speed = {2, 8},
                  .size = {260, 420},
                  .colours = {"#4060ff30", "#a040ff28", "#40c0ff24"},
                  .seed = 233});
    // A constellation whose stars tremble on beats, joined by a line that follows them.
    const Id constellation = t.Group("Constellation", 0, 0, 360);
    const std::vector<std::pair<float, float>> points{{-280, 70}, {-150, 160}, {-30, 90},
                                                      {80, 200},  {230, 120},  {300, -20}};
    std::vector<Id> joined;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Id star = t.AddSprite("Star" + std::to_string(i), constellation, "glow_dot", points[i].first,
                                    points[i].second, i % 2 == 0 ? 52.0f : 40.0f, "#e0ecff", "AdditiveGlowDot");
        if (i == 3) {
            t.ListEffect(star, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.6f, 1.6f, 1.6f)}},
                         "_SynchronizeScales");
        } else {
            t.AddEffect(star, "AudioSyncWithRandomLocalPos", {{"bias", kBeat}, {"max", 8}, {"min", 0}});
        }
        joined.push_back(star);
    }
    t.AddFollowingLine("Lines", constellation, joined, 4, {"#a0c0ff80", "#ffffffc0", "#a0c0ff80"});
    const Id shooting = t.AddEmitter("ShootingStars", 0, -300, 660,
                                     {.material = "AdditiveStreak",
                                      .shape = EdgeShape(500),
                                      .rate = 1.5f,
                                      .lifetime = {1, 1.5f},
                                      .speed = {700, 900},
                                      .size = {8, 12},
                                      .colours = {"#ffffff", "#d0e4ff"},
                                      .alpha = {{0, 0}, {0.1f, 1}, {1, 0}},
                                      .stretch = true,
                                      .lengthScale = 1,
                                      .velocityScale = 0.25f,
                                      .seed = 232},
                                     -125);
    t.Configure(shooting, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2}},
                false);
    const Id glow = t.AddLight("SkyGlow", 0, 0, -640, "#4060ff", 0.35f, 700);
    t.ListEffect(glow, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.3f}, {"max", 0.75f}}, "_SynchronizeLight");
    const Id text =
        t.AddText(
             "Under the Stars", 0, -327,
             {.fontSize = 72, .colour = "#f0f4ff", .height = 200, .font = "Comfortaa-Bold.ttf", .backdrop = "#00002060", .alignment = "LowerCenter"})
            .group;
    t.Configure(text, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.05f, 1.05f, 1.05f)}}, false);
    t.AddText("Good Night", 0, -470, {.fontSize = 50, .colour = "#a8c4ff", .height = 80, .font = "Comfortaa-Bold.ttf"});
}

}  // namespace pulsereel::content
