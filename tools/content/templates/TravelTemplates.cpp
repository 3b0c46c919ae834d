// Travel templates: paper planes in the clouds, a night drive's light streaks, northern lights.

#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

// Whatever crosses the picture starts left of the frame's edge at x = -360 and is turned by -90
// degrees, which sends it to the right. The large planes start at -440, so even one 130 pixels
// wide begins hidden and can be fully opaque from the start. At 120 pixels per second for 7
// seconds, the slowest and shortest-lived covers 840 pixels, noise and beats apart, and reaches x
// = 400, past the right edge.
void BuildPaperPlanes(TemplateBuilder& t) {
    // Clouds drifting along the top and bottom edges, clear of the photo's middle.
    for (const float y : {560.0f, -600.0f}) {
        // The largest cloud, 300 pixels across, starts centred at -520 and so reaches only to
        // -370, still outside the frame. The two bands share their settings but not their seed,
        // which keeps them from matching.
        const Id clouds = t.AddEmitter(y > 0 ? "HighClouds" : "LowClouds", 0, -520, y,
                                       {.material = "AlphaSoftCircle",
                                        .shape = EdgeShape(70),
                                        .rate = 2.5f,
                                        .lifetime = {14, 18},
                                        .speed = {50, 70},
                                        .size = {160, 300},
                                        .colours = {"#ffffff60", "#f0f6ff58", "#ffffff48"},
                                        .alpha = {{0, 0}, {0.1f, 1}, {0.85f, 1}, {1, 0}},
                                        .seed = y > 0 ? 291 : 292},
                                       -90);
        // Only the upper band is marked to follow the user's sliders; the lower one still points
        // at the registry. The beat value 2.5 is a short binary fraction, as a beat ramp needs to
        // end exactly.
        t.Configure(clouds, "AddInSynchronizeParticle",
                    {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2.5f}}, y > 0);
    }
    // Paper planes gliding across, surging forward on each beat, small ones far behind.
    const Id planes = t.AddEmitter("Planes", 0, -440, 60,
                                   {.material = "AlphaPaperPlane",
                                    .shape = EdgeShape(380),
                                    .rate = 0.7f,
                                    .lifetime = {7, 8},
                                    .speed = {120, 160},
                                    .size = {90, 130},
                                    .rotation = {-8, 8},
                                    .colours = {"#ffffff", "#fff4e8", "#e8f4ff"},
                                    .alpha = {{0, 1}, {0.9f, 1}, {1, 0}},
                                    .noise = 18,
                                    .maxParticles = 12,
                                    .seed = 293},
                                   -90);
    t.ListEffect(planes, "AudioSyncWithParticleSimulation", {{"bias", kBeat}, {"min", 1}, {"max", 3}},
                 "_ParticleLists");
    // Smaller and slower than the planes in front, so they read as farther away. At rest about 0.5
    // * 12 = 6 at most are in the air, well under the cap of 16.
    const Id farPlanes = t.AddEmitter("FarPlanes", 0, -400, 120,
                                      {.material = "AlphaPaperPlane",
                                       .shape = EdgeShape(420),
                                       .rate = 0.5f,
                                       .lifetime = {10, 12},
                                       .speed = {70, 90},
                                       .size = {36, 52},
                                       .rotation = {-12, 12},
                                       .colours = {"#c8dcf0c0", "#e0e8f0c0"},
                                       .alpha = {{0, 1}, {0.9f, 1}, {1, 0}},
                                       .noise = 24,
                                       .maxParticles = 16,
                                       .seed = 294},
                                      -90);
    // The rest value repeats the emitter's own noise of 24, so the two are to be changed together;
    // otherwise the planes would drift differently at rest from how the emitter is set up.
    t.Configure(farPlanes, "AddInSynchronizeParticleNoice",
                {{"Beats", kBeat}, {"restNoice", 24}, {"beatNoice", 120}}, false);
    // Sunlight from the top right that brightens on beats.
    const Id sun = t.AddLight("Sun", 0, 300, 600, "#ffe8b0", 0.3f, 560);
    t.ListEffect(sun, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.25f}, {"max", 0.625f}}, "_SynchronizeLight");
    // Centred on y = 400 and 180 high, this box spans 310 to 490. The one below, at 270 with a
    // height of 80, ends at 310, so they touch without overlapping; moving or resizing either
    // needs this sum redone.
    const Id text = t.AddText("Adventure Awaits", 0, 400,
                              {.fontSize = 96,
                               .colour = "#ffffff",
                               .height = 180,
                               .font = "BebasNeue-Regular.otf",
                               .backdrop = "#00305060",
                               .alignment = "LowerCenter"})
                        .group;
    t.ListEffect(text, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.07f, 1.07f, 1.07f)}},
                 "_SynchronizeScales");
    // The result is dropped because no effect is attached, yet the text still becomes a user slot,
    // since AddText notes it by itself.
    t.AddText("Let's go", 0, 270, {.fontSize = 52, .colour = "#e8f6ff", .height = 80, .font = "Comfortaa-Bold.ttf"});
}

// The road fills the lower part, the bokeh the upper. The bokeh's box is 340 high around y = 470,
// so it runs from 300 to the frame's top at 640, and it is 760 wide, 20 pixels past each side.
void BuildCityLights(TemplateBuilder& t) {
    // A night drive: tail lights streaming right and headlights left along the bottom,
    // rushing on each beat.
    struct Lane {
        const char* name;
        float x;
        float y;
        float degrees;
        std::vector<std::string> colours;
        int seed;
    };
    // Opposite signs of x and degrees make the lanes run against each other: -440 with -90 streams
    // right, 440 with 90 streams left. With a half-length of 45 they cover y from -545 to -455 and
    // from -475 to -385, so they overlap a little.
    const Lane lanes[] = {{"TailLights", -440, -500, -90, {"#ff3a30", "#ff6040", "#ffa030"}, 301},
                          {"HeadLights", 440, -430, 90, {"#fff4e0", "#ffe6b0", "#d8e8ff"}, 302}};
    for (const Lane& lane : lanes) {
        // At 560 pixels per second for 1.4 seconds, the slowest streak covers 784 pixels, from
        // -440 to 344 in the right-hand lane. The fade over the last fifth of its life softens an
        // end just short of the edge at 360.
        const Id streaks = t.AddEmitter(lane.name, 0, lane.x, lane.y,
                                        {.material = "AdditiveStreak",
                                         .shape = EdgeShape(45),
                                         .rate = 7,
                                         .lifetime = {1.4f, 1.8f},
                                         .speed = {560, 760},
                                         .size = {10, 16},
                                         .colours = lane.colours,
                                         .alpha = {{0, 1}, {0.8f, 1}, {1, 0}},
                                         .stretch = true,
                                         .lengthScale = 1,
                                         .velocityScale = 0.35f,
                                         .seed = lane.seed},
                                        lane.degrees);
        t.ListEffect(streaks, "AudioSyncWithParticleSimulation", {{"bias", kBeat}, {"min", 1}, {"max", 2.5f}},
                     "_ParticleLists");
    }
    // The city out of focus along the top, its lights flashing warm and cool on beats.
    const Id bokeh = t.AddEmitter("CityBokeh", 0, 0, 470,
                                  {.material = "AdditiveBokeh",
                                   .shape = BoxShape(760, 340),
                                   .rate = 6,
                                   .lifetime = {3, 5},
                                   .speed = {2, 10},
                                   .size = {40, 110},
                                   .colours = {"#ffb05060", "#ff608050", "#60a0ff50", "#ffe0a060"},
                                   .seed = 303});
    // The rest colour is the neutral tint, which the particle shaders double, so between beats the
    // lights show their own start colours.
    t.Configure(bokeh, "AddInSynchronizeColor",
                {{"Beats", kBeat}, {"beatColors", {"#ffc070ff", "#80b0ffff"}}, {"restColor", kNeutralTint}}, true);
    // Street lamps' glow over the road.
    for (const float x : {-240.0f, 240.0f}) {
        const Id lamp = t.AddLight(x < 0 ? "LampLeft" : "LampRight", 0, x, -470, "#ffa860", 0.3f, 380);
        t.Configure(lamp, "AddInSynchronizeLight", {{"Beats", kBeat}, {"restIntensity", 0.25f}, {"beatIntensity", 0.625f}},
                    x < 0);
    }
    const Id text = t.AddText("Night Drive", 0, -280,
                              {.fontSize = 100,
                               .colour = "#ffffff",
                               .height = 170,
                               .font = "BebasNeue-Regular.otf",
                               .backdrop = "#10102870"})
                        .group;
    // Shake and swell act on the same motion rectangle. Both keep within what kTextBoxWidth leaves
    // room for, 6 % and 8 pixels; larger values would eat into the clear margin.
    t.Configure(text, "AddInSynchronizeVibration", {{"Beat", kBeat}, {"beatVibration", 5}, {"restVibration", 0}},
                false);
    t.ListEffect(text, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.06f, 1.06f, 1.06f)}},
                 "_SynchronizeScales");
}

void BuildNorthernLights(TemplateBuilder& t) {
    // Curtains of light across the sky: two bands of tall soft rays rising slowly,
    // rippling and lifting on beats.
    struct Band {
        const char* name;
        float y;
        float degrees;
        std::vector<std::string> colours;
        int seed;
    };
    const Band bands[] = {{"GreenCurtain", 330, -8, {"#40ff9048", "#30e0b040", "#80ffa038"}, 311},
                          {"VioletCurtain", 470, 6, {"#a070ff38", "#50c0ff34", "#ff70d030"}, 312}};
    for (const Band& band : bands) {
        // Tilt and height go on a holder, so the position effect can move it while the rays stay
        // at its origin.
        const Id holder = t.Group(band.name, 0, 0, band.y, band.degrees);
        // With no turn of their own, the rays rise along the holder's tilted up direction, by at
        // most 16 * 4 = 64 pixels apart from the noise. About 34 * 4 = 136 at most are alive at
        // once, below the cap of 160.
        const Id rays = t.AddEmitter("Rays", holder, 0, 0,
                                     {.material = "AdditiveStreak",
                                      .shape = EdgeShape(420),
                                      .rate = 34,
                                      .lifetime = {2.5f, 4},
                                      .speed = {8, 16},
                                      .size = {50, 80},
                                      .colours = band.colours,
                                      .alpha = {{0, 0}, {0.3f, 1}, {0.7f, 1}, {1, 0}},
                                      .noise = 14,
                                      .noiseFrequency = 0.003f,
                                      .maxParticles = 160,
                                      .stretch = true,
                                      .lengthScale = 3,
                                      .velocityScale = 4,
                                      .seed = band.seed});
        // The seed doubles as the marker of the green curtain: giving that band another seed in
        // the table would also stop it from following the sliders. The rest noise repeats the
        // emitter's 14.
        t.Configure(rays, "AddInSynchronizeParticleNoice", {{"Beats", kBeat}, {"restNoice", 14}, {"beatNoice", 90}},
                    band.seed == 311);
        // The rest position is the holder's own height, so the curtain stays where it was placed
        // between beats; a beat lifts it by 24, from 330 to 354 for the green one.
        t.Configure(holder, "AddInSynchronizePosition",
                    {{"Beats", kBeat}, {"restPos", band.y}, {"beatPos", band.y + 24}}, false);
    }
    // The haze the curtains hang in, swelling on beats.
    const Id haze = t.AddEmitter("Haze", 0, 0, 380,
                                 {.material = "AdditiveSoftCircle",
                                  .shape = BoxShape(760, 260),
                                  .rate = 2,
                                  .lifetime = {5, 8},
                                  .speed = {2, 6},
                                  .size = {260, 400},
                                  .colours = {"#30ff9020", "#6080ff1c"},
                                  .seed = 313});
    t.Configure(haze, "AddInSynchronizeParticleSize",
                {{"Beats", kBeat}, {"_SelectAxis", "x"}, {"beatSize", 1.25f}, {"minValue", 1}}, false);
    // Equal speeds of 0 keep each star where it appears, so the size curve and the default fade
    // make it twinkle: one living 2 seconds reaches full size after 0.8 and has shrunk to nothing
    // at the end.
    const Id stars = t.AddEmitter("Stars", 0, 0, 420,
                                  {.material = "AdditiveSparkle",
                                   .shape = BoxShape(720, 440),
                                   .rate = 8,
                                   .lifetime = {1.5f, 3},
                                   .speed = {0, 0},
                                   .size = {16, 36},
                                   .rotation = {0, 45},
                                   .colours = {"#ffffff", "#d8ffe8"},
                                   .sizeCurve = {{0, 0}, {0.4f, 1}, {1, 0}},
                                   .seed = 314});
    t.Configure(stars, "AddInSynchronizeColor",
                {{"Beats", kBeat}, {"beatColors", {"#a0ffc8ff", "#ffffffff"}}, {"restColor", kNeutralTint}}, false);
    const Id sky = t.AddLight("SkyGlow", 0, 0, 420, "#40ffa0", 0.25f, 620);
    // Only the beat value has to be exact in binary, so max is 0.5 while min may be 0.2.
    t.ListEffect(sky, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.2f}, {"max", 0.5f}}, "_SynchronizeLight");
    const Id text = t.AddText("Northern Lights", 0, -380,
                              {.fontSize = 84,
                               .colour = "#eafff4",
                               .height = 180,
                               .font = "Comfortaa-Bold.ttf",
                               .backdrop = "#00201860"})
                        .group;
    t.ListEffect(text, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.06f, 1.06f, 1.06f)}},
                 "_SynchronizeScales");
}

}  // namespace pulsereel::content
