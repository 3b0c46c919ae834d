// Birthday balloons: bunches rising past the photo, bobbing on each beat, under a sparkling sky.

#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

// Builds the scene in layers: a bunch of large balloons on each side, small faded ones across the
// width, then glitter, a light and two lines of text. Each effect is attached through the id its
// layer returned, so a layer has to be added before its effects. The second text line has none and
// stays still.
void BuildBalloons(TemplateBuilder& t) {
    const std::vector<std::string> colours{"#ff4060", "#ffc830", "#3cb4ff", "#ff70c0", "#58e07a", "#a070ff"};
    // Big balloons near the frame's sides rise and bob bigger on beats; the middle stays clear for the photo.
    for (const int side : {-1, 1}) {
        // The sign of side mirrors the bunch to x = -250 or 250, and the start at y = -740 lets
        // balloons enter from below. Separate seeds, 241 and 242, keep the two bunches from
        // repeating one random pattern. At 0.9 balloons a second living up to 14 seconds, about 13
        // are alive at once, under the limit of 20.
        const Id near = t.AddEmitter(side < 0 ? "LeftBalloons" : "RightBalloons", 0, side * 250.0f, -740,
                                     {.material = "AlphaBalloon",
                                      .shape = EdgeShape(110),
                                      .rate = 0.9f,
                                      .lifetime = {12, 14},
                                      .speed = {110, 150},
                                      .size = {96, 136},
                                      .rotation = {-10, 10},
                                      .colours = colours,
                                      .alpha = {{0, 1}, {0.9f, 1}, {1, 0}},
                                      .noise = 22,
                                      .maxParticles = 20,
                                      .seed = side < 0 ? 241 : 242});
        // Effect names and setting keys are plain strings, so the compiler can't catch a
        // misspelling. The last argument is true for the left bunch only.
        t.Configure(near, "AddInSynchronizeParticleSize",
                    {{"Beats", kBeat}, {"_SelectAxis", "x"}, {"beatSize", 1.125f}, {"minValue", 1}}, side < 0);
        t.Configure(near, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2}},
                    false);
    }
    // Small faded balloons far away across the whole width.
    const Id far = t.AddEmitter("FarBalloons", 0, 0, -700,
                                {.material = "AlphaBalloon",
                                 .shape = EdgeShape(380),
                                 .rate = 1.5f,
                                 .lifetime = {16, 20},
                                 .speed = {60, 90},
                                 .size = {36, 56},
                                 .rotation = {-12, 12},
                                 .colours = {"#ff406090", "#ffc83090", "#3cb4ff90", "#ff70c090"},
                                 .alpha = {{0, 1}, {0.9f, 1}, {1, 0}},
                                 .noise = 30,
                                 .maxParticles = 40,
                                 .seed = 243});
    // The minimum of 30 repeats the emitter's own noise value. Change both together, or the drift
    // between beats will no longer match the one set above. The colours end in 90, an alpha of 144
    // out of 255, which gives the faded look.
    t.ListEffect(far, "AudioSyncWithParticleNoice", {{"bias", kBeat}, {"min", 30}, {"max", 140}},
                 "_ParticleNoiseList");
    // Glitter over the text, flashing gold on beats.
    const Id glitter = t.AddEmitter("Glitter", 0, 0, 420,
                                    {.material = "AdditiveSparkle",
                                     .shape = BoxShape(680, 300),
                                     .rate = 10,
                                     .lifetime = {0.8f, 1.4f},
                                     .speed = {0, 0},
                                     .size = {20, 44},
                                     .rotation = {0, 45},
                                     .colours = {"#ffffff", "#fff0c0"},
                                     .sizeCurve = {{0, 0}, {0.5f, 1}, {1, 0}},
                                     .seed = 244});
    // The glitter doesn't travel, since its speed is 0; it swells to full size at half its life
    // and shrinks away again. The neutral rest colour leaves the particles' own white and cream
    // between beats.
    t.Configure(glitter, "AddInSynchronizeColor",
                {{"Beats", kBeat}, {"beatColors", {"#ffd870ff", "#ff90d0ff"}}, {"restColor", kNeutralTint}}, true);
    const Id light = t.AddLight("PartyLight", 0, 0, 420, "#ffd090", 0.25f, 480);
    // The minimum equals the intensity of 0.25 the light was created with, so a beat doubles it
    // and it then settles back to its starting level.
    t.ListEffect(light, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.25f}, {"max", 0.5f}}, "_SynchronizeLight");
    const Id text = t.AddText("Happy Birthday", 0, 420,
                              {.fontSize = 88,
                               .colour = "#ffffff",
                               .height = 180,
                               .font = "Lobster.otf",
                               .backdrop = "#50103060",
                               .alignment = "LowerCenter"})
                        .group;
    // The effect goes on the group id taken from AddText's result, so only this line swells, by 8
    // percent on each axis.
    t.ListEffect(text, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.08f, 1.08f, 1.08f)}},
                 "_SynchronizeScales");
    t.AddText("Let's celebrate", 0, 290, {.fontSize = 50, .colour = "#fff2c8", .height = 80, .font = "Lobster.otf"});
}

}  // namespace pulsereel::content
