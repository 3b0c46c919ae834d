// Nature templates: snowfall, fireflies, spring petals in the sun, a starry night.

#include <cmath>

#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

// The light, the turning flake and its ring share the point (0, 420) without a common parent, so
// moving one means moving all three.
void BuildSnowfall(TemplateBuilder& t) {
    // Three depths of snow: big soft flakes in front, small ones far away; gusts on beats.
    struct Depth {
        // The rows below fill these fields by position, so their order must match.
        const char* name;
        const char* material;
        Range size;
        Range speed;
        float rate;
    };
    // Size and speed grow from row to row while the rate drops, which reads as depth. Lifetimes
    // are the same for all three, so speed decides how far each falls from y 700: far snow covers
    // 480 (40 for 12) to 1120 and fades out before the bottom, while near flakes cover at least
    // 1320.
    const Depth depths[] = {{"FarSnow", "AdditiveSoftCircle", {6, 12}, {40, 70}, 22},
                            {"Flakes", "AlphaSnowFlake", {22, 40}, {70, 110}, 7},
                            {"NearSnow", "AdditiveBokeh", {40, 70}, {110, 160}, 3}};
    // The bound must equal the number of rows, and the row order matters: i also picks the noise,
    // the seed and the effect.
    for (int i = 0; i < 3; ++i) {
        const Depth& d = depths[i];
        // Noise comes out as 35, 50 and 65 and the seeds as 61, 62 and 63, so each layer has its
        // own pattern. The final 180 points the emitter down.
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
        // The middle layer gusts through noise, and its min of 50 is the noise set above for i =
        // 1, so it rests as configured. The other two speed up instead.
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
    // defaultPos equals min, so the flake rests at the slow turn of 12, and a beat takes it up to
    // ten times as fast.
    t.ListEffect(flake, "AudioSyncWithRotation", {{"bias", kBeat}, {"min", 12}, {"max", 120}, {"defaultPos", 12}},
                 "_SynchronizeRotation");
    // At 1.2 times its size of 120 the flake is 144 wide, still inside the ring of 210.
    t.Configure(flake, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.2f, 1.2f, 1.2f)}}, false);
    // An icy ring round the flake that fills on each beat and winds back between them.
    const Id ring = t.AddCanvasImage("FlakeRing", "particles/ring", 0, 420, 210, "#c8e8ffd0",
                                     {{"type", "Filled"},
                                      {"fillMethod", "Radial360"},
                                      {"fillOrigin", 2},
                                      {"sharedMaterial", "materials/AdditiveRing.mat"}});
    // A quarter of the ring stays drawn at rest because min is 0.25; max 1 closes it. This goes
    // with the Filled type set above.
    t.ListEffect(ring, "AudioSyncWithImageFillAmount", {{"bias", kBeat}, {"min", 0.25f}, {"max", 1}},
                 "_SynchronizeImageFill");
    const Id text =
        t.AddText("Let It Snow", 0, 280, {.fontSize = 92, .colour = "#ffffff", .height = 180, .font = "Comfortaa-Bold.ttf", .backdrop = "#00204060"})
            .group;
    t.Configure(text, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.06f, 1.06f, 1.06f)}}, true);
}

// Firefly alpha dips to 0.5 at 40 percent of life between two peaks, so each one blinks twice
// before it fades. The haze lies low at y -500, and the moon and the title stand above.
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
    // Two effects share this emitter: this one drives its speed up to 4 times and the next its
    // tint, so a beat makes the flies dart and brighten at once.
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
    // The haze barely moves, at 2 to 8, so the beat shows in its size instead: 1.25 against a
    // floor of 1.
    t.Configure(haze, "AddInSynchronizeParticleSize",
                {{"Beats", kBeat}, {"_SelectAxis", "x"}, {"beatSize", 1.25f}, {"minValue", 1}}, true);
    // A moon with a soft light, top right.
    const Id moon = t.AddSprite("Moon", 0, "glow_dot", 220, 470, 220, "#fff6d8", "AdditiveGlowDot");
    t.ListEffect(moon, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.08f, 1.08f, 1.08f)}},
                 "_SynchronizeScales");
    // Same coordinates as the moon but no parent link, so the two must be moved together.
    const Id moonLight = t.AddLight("MoonLight", 0, 220, 470, "#fff0c0", 0.3f, 420);
    t.Configure(moonLight, "AddInSynchronizeLight",
                {{"Beats", kBeat}, {"restIntensity", 0.25f}, {"beatIntensity", 0.75f}}, false);
    t.AddText("Summer Nights", 0, 300, {.fontSize = 76, .colour = "#fff8dc", .height = 180, .font = "Comfortaa-Bold.ttf", .backdrop = "#10200060"});
}

// The bloom, core, light and bokeh are placed relative to the Sun group at (-260, 500), so moving
// the group moves them all. Blossoms and petals come from one loop over a small table, as they
// differ in just a few values.
void BuildSpringBloom(TemplateBuilder& t) {
    // Soft spring sunlight glowing in from the top left corner and swelling on beats; blossoms and
    // petals tumbling across on a breeze that gusts on beats; pollen drifting in the light.
    const Id sun = t.Group("Sun", 0, -260, 500);
    const Id bloom = t.AddSprite("SunBloom", sun, "soft_circle", 0, 0, 760, "#ffe8b050", "AdditiveSoftCircle");
    // The effect is on this sprite and not on Sun, so the core and the bokeh keep their size while
    // the bloom swells.
    t.ListEffect(bloom, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.15f, 1.15f, 1.15f)}},
                 "_SynchronizeScales");
    t.AddSprite("SunCore", sun, "soft_circle", 0, 0, 320, "#fff6dc90", "AdditiveSoftCircle");
    const Id sunLight = t.AddLight("SunLight", sun, 0, 0, "#ffe8b0", 0.25f, 520);
    t.ListEffect(sunLight, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.25f}, {"max", 0.5f}}, "_SynchronizeLight");
    // Out-of-focus specks of light floating out of the sun.
    t.AddEmitter("Bokeh", sun, 120, -120,
                 {.material = "AdditiveBokeh",
                  .shape = CircleShape(200),
                  .rate = 1.2f,
                  .lifetime = {6, 9},
                  .speed = {6, 18},
                  .size = {40, 110},
                  .colours = {"#fff4d02c", "#ffd8e828", "#e8ffd024"},
                  .alpha = {{0, 0}, {0.3f, 1}, {0.7f, 1}, {1, 0}},
                  .noise = 15,
                  .seed = 224});
    struct Flower {
        const char* name;
        const char* material;
        float rate;
        Range size;
        // Goes in as flipbookCycles. Petals at 14 turn over about one and a half times as often as
        // blossoms at 9 over the same lifetimes.
        float flips;
        // Also tells the rows apart in the loop, where 221 picks the blossoms, so changing it
        // means changing that test too.
        int seed;
    };
    const Flower flowers[] = {{"Blossoms", "AlphaTumbleBlossom", 2.0f, {34, 56}, 9, 221},
                              {"Petals", "AlphaTumblePetal", 3.5f, {20, 34}, 14, 223}};
    for (const Flower& flower : flowers) {
        // Starts at x -420, left of the 720-wide area, and is turned by -70, which is 20 short of
        // level, so the flowers cross the frame sideways while gravity bends their path.
        const Id flying = t.AddEmitter(flower.name, 0, -420, 300,
                                       {.material = flower.material,
                                        .shape = EdgeShape(700),
                                        .rate = flower.rate,
                                        .lifetime = {8, 11},
                                        .speed = {70, 120},
                                        .size = flower.size,
                                        .rotation = {0, 360},
                                        .colours = {"#ffc0d8", "#ffffff", "#ffd6e6", "#ffb0c8"},
                                        .alpha = {{0, 0}, {0.05f, 1}, {0.9f, 1}, {1, 0}},
                                        .gravity = 2,
                                        .noise = 60,
                                        .noiseFrequency = 0.003f,
                                        .seed = flower.seed,
                                        .flipbookTiles = 4,
                                        .flipbookCycles = flower.flips},
                                       -70);
        // Rest noise 60 repeats the emitter's own, so the breeze returns to its configured
        // strength between beats. The last argument is true for the blossoms alone.
        t.Configure(flying, "AddInSynchronizeParticleNoice", {{"Beats", kBeat}, {"restNoice", 60}, {"beatNoice", 240}},
                    flower.seed == 221);
    }
    const Id pollen = t.AddEmitter("Pollen", 0, 0, 0,
                                   {.material = "AdditiveGlowDot",
                                    .shape = BoxShape(720, 1280),
                                    .rate = 6,
                                    .lifetime = {3, 5},
                                    .speed = {5, 20},
                                    .size = {6, 12},
                                    .colours = {"#fff3a0a0", "#ffffffa0"},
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

// Both star layers have speed 0 and twinkle in place, the fine ones by alpha and the bright ones
// by size. Rate 30 with lifetimes up to 4 keeps about 120 fine stars at most, under the cap of
// 160.
void BuildStarryNight(TemplateBuilder& t) {
    // A night sky over the top of the picture: fine stars twinkling, a few bright ones with rays,
    // a faint glow of nebula, and shooting stars streaking across on beats.
    const Id stars = t.AddEmitter("Stars", 0, 0, 200,
                                  {.material = "AdditiveGlowDot",
                                   .shape = BoxShape(720, 880),
                                   .rate = 30,
                                   .lifetime = {2, 4},
                                   .speed = {0, 0},
                                   .size = {6, 16},
                                   .colours = {"#ffffff", "#cfe3ff", "#fff2c8"},
                                   // Each star flickers a few times before it fades.
                                   .alpha = {{0, 0}, {0.15f, 1}, {0.3f, 0.35f}, {0.45f, 1}, {0.65f, 0.45f}, {0.8f, 1}, {1, 0}},
                                   .maxParticles = 160,
                                   .seed = 231});
    t.Configure(stars, "AddInSynchronizeColor",
                {{"Beats", kBeat}, {"beatColors", {"#c0d8ffff", "#ffffffff"}}, {"restColor", kNeutralTint}}, true);
    // The size curve starts and ends at 0, so these stars grow out of nothing and shrink back,
    // with a dip to 0.6 between two peaks.
    const Id bright = t.AddEmitter("BrightStars", 0, 0, 260,
                                   {.material = "AdditiveSparkle",
                                    .shape = BoxShape(660, 720),
                                    .rate = 3,
                                    .lifetime = {2.5f, 4},
                                    .speed = {0, 0},
                                    .size = {22, 44},
                                    .rotation = {0, 45},
                                    .colours = {"#ffffff", "#dce8ff"},
                                    .sizeCurve = {{0, 0}, {0.25f, 1}, {0.5f, 0.6f}, {0.75f, 1}, {1, 0}},
                                    .seed = 234});
    // With speed 0 a faster simulation moves nothing; it makes the stars twinkle and replace each
    // other three times as fast.
    t.Configure(bright, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 3}},
                false);
    // The id is not kept because no effect drives the nebula. Alphas of 20, 1c and 18 hex, about
    // 0.13 down to 0.09, leave a faint tint even where discs overlap.
    t.AddEmitter("Nebula", 0, 0, 380,
                 {.material = "AdditiveSoftCircle",
                  .shape = BoxShape(720, 500),
                  .rate = 2,
                  .lifetime = {5, 8},
                  .speed = {2, 8},
                  .size = {260, 420},
                  .colours = {"#4060ff20", "#a040ff1c", "#40c0ff18"},
                  .seed = 233});
    // Shooting stars: each streak flashes out to its full length on a beat and draws back into its
    // head as the beat fades. They wait a few seconds between beats, each its own while.
    struct Meteor {
        // x, y and degrees place and turn the head, length is the streak's size, and wait goes to
        // the effect as timeStep.
        float x, y, degrees, length, wait;
    };
    // The picture's head lies right of its centre, so turns a little past 180 aim the streaks left
    // and at a slant. Different waits, 1.9 and 3.1, keep the two out of step.
    const Meteor meteors[] = {{-150, 470, 208, 300, 1.9f}, {170, 250, 200, 230, 3.1f}};
    for (std::size_t i = 0; i < std::size(meteors); ++i) {
        const Meteor& m = meteors[i];
        const Id head = t.Group("Meteor" + std::to_string(i), 0, m.x, m.y, m.degrees);
        // This inner group is what the effect scales, so its origin is the pivot. For length 300
        // the sprite shifts by 300 times 52 / 128, about 121.9, which puts the picture's head on
        // that origin; without the shift the streak would shrink towards its middle.
        const Id trail = t.Group("Trail", head, 0, 0, 0, 0);
        // The picture's head is 52 of its 128 pixels right of its centre.
        t.AddSprite("Streak", trail, "meteor", -m.length * 52.0f / 128.0f, 0, m.length, "#e8f0ff", "AdditiveMeteor");
        // x and y start from 0, so the streak has no size at rest, while z stays 1. Each meteor
        // gets its own effect settings because timeStep differs.
        t.AddEffect(trail, "AudioSyncWithGivenAxis",
                    {{"bias", kBeat}, {"timeStep", m.wait}, {"TotalTimeT", 4}, {"min", Vec(0, 0, 1)}, {"max", Vec(1, 1, 1)}});
    }
    const Id glow = t.AddLight("SkyGlow", 0, 0, -640, "#4060ff", 0.35f, 700);
    t.ListEffect(glow, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.3f}, {"max", 0.75f}}, "_SynchronizeLight");
    // LowerCenter keeps the words at the foot of the 200-high box, next to the smaller line at y
    // -470, which gets no effect and stays still.
    const Id text =
        t.AddText(
             "Under the Stars", 0, -327,
             {.fontSize = 72, .colour = "#f0f4ff", .height = 200, .font = "Comfortaa-Bold.ttf", .backdrop = "#00002060", .alignment = "LowerCenter"})
            .group;
    t.Configure(text, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.05f, 1.05f, 1.05f)}}, false);
    t.AddText("Good Night", 0, -470, {.fontSize = 50, .colour = "#a8c4ff", .height = 80, .font = "Comfortaa-Bold.ttf"});
}

}  // namespace pulsereel::content
