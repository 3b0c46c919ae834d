// Party templates for the night sky: fireworks over the photo, a rain of glitter.

#include <string>

#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

// Builds two beat-driven party scenes by adding emitters, lights and text to the caller's
// TemplateBuilder; nothing is returned and no state is kept between calls. Each add call hands
// back an id, and the Configure, ListEffect or AddEffect call that follows needs it, so an object
// must exist before its beat reaction can be attached. A position is relative to the parent passed
// with it, and 0 stands for no parent. Several effects rest at the value their object was built
// with, so those pairs have to change together.
void BuildFireworks(TemplateBuilder& t) {
    // Rockets climb from the bottom edge, spaced so they never cross the photo's middle for long.
    const Id rockets = t.AddEmitter("Rockets", 0, 0, -660,
                                    {.material = "AdditiveStreak",
                                     .shape = EdgeShape(340),
                                     .rate = 1.5f,
                                     .lifetime = {0.9f, 1.2f},
                                     .speed = {640, 820},
                                     .size = {8, 12},
                                     .colours = {"#fff0d0", "#ffd8a0"},
                                     .alpha = {{0, 0}, {0.1f, 1}, {0.8f, 1}, {1, 0}},
                                     .gravity = 4,
                                     .stretch = true,
                                     .lengthScale = 1,
                                     .velocityScale = 0.18f,
                                     .seed = 261});
    // Leaving gravity aside, a rocket covers 640 * 0.9 = 576 to 820 * 1.2 = 984 units, so from y
    // -660 it burns out between about -84 and 324, around the height of the lower shells. Doubling
    // the simulation speed on a beat hurries the climb without changing where it ends.
    t.Configure(rockets, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2}},
                false);
    // Four shells in the upper part of the frame, one bursting every half second of a two-second
    // cycle; on each beat the sparks fly out faster and the shell's light flashes.
    struct Shell {
        // The time is the burst's offset within the cycle, so it has to stay below the emitters'
        // duration of 2.
        float x, y, time;
        // At least two entries are needed, because the willow reads colours[1] without a bounds
        // check; the sparks take the whole list.
        std::vector<std::string> colours;
        // Kept apart from the spark colours so the light can be a deeper shade, as in the second
        // shell: #ffc040 against #ffd040.
        const char* light;
    };
    // Neighbouring rows sit on opposite sides of the centre, so successive bursts alternate left
    // and right.
    const Shell shells[] = {{-190, 440, 0.0f, {"#ff5a7a", "#ffb0c0", "#ffffff"}, "#ff5a7a"},
                            {180, 300, 0.5f, {"#ffd040", "#fff0a0", "#ffffff"}, "#ffc040"},
                            {-170, 200, 1.0f, {"#50c8ff", "#b0e8ff", "#ffffff"}, "#50b0ff"},
                            {200, 500, 1.5f, {"#80ff90", "#d0ffb0", "#ffffff"}, "#70ff90"}};
    // The bound is written by hand and must equal the number of rows in shells. The seeds depend
    // on it too: sparks use 262 to 265 and willows 270 to 273, so a fifth shell would take 266,
    // which Crackle already has.
    for (int i = 0; i < 4; ++i) {
        const Shell& shell = shells[i];
        const std::string n = std::to_string(i);
        // The group carries the shell's position, which is why both emitters below sit at 0, 0
        // inside it. It also lets them reuse the names Sparks and Willow for every shell.
        const Id shellGroup = t.Group("Shell" + n, 0, shell.x, shell.y);
        // With a rate of 0 the burst is the sole source of sparks. They live at most 1.3 seconds
        // of a 2 second cycle, so one burst of 72 is gone before the next and the cap of 160 is
        // not reached.
        const Id sparks = t.AddEmitter("Sparks", shellGroup, 0, 0,
                                       {.material = "AdditiveStreak",
                                        .shape = CircleShape(8),
                                        .rate = 0,
                                        .lifetime = {0.9f, 1.3f},
                                        .speed = {170, 250},
                                        .size = {14, 22},
                                        .colours = shell.colours,
                                        .alpha = {{0, 1}, {0.5f, 0.9f}, {1, 0}},
                                        .sizeCurve = {{0, 1}, {1, 0.4f}},
                                        .gravity = 3,
                                        .maxParticles = 160,
                                        .duration = 2,
                                        .bursts = {BurstAt(shell.time, 72)},
                                        .stretch = true,
                                        .lengthScale = 1,
                                        .velocityScale = 0.14f,
                                        .seed = 262 + i});
        // Glitter left by the burst, drooping like a willow.
        const Id willow = t.AddEmitter("Willow", shellGroup, 0, 0,
                                       {.material = "AdditiveGlowDot",
                                        .shape = CircleShape(20),
                                        .rate = 0,
                                        .lifetime = {1.8f, 2.4f},
                                        .speed = {40, 140},
                                        .size = {10, 18},
                                        .colours = {shell.colours[1], "#fff4d0"},
                                        .alpha = {{0, 0}, {0.2f, 1}, {0.6f, 0.7f}, {1, 0}},
                                        .gravity = 5,
                                        .maxParticles = 100,
                                        .duration = 2,
                                        .bursts = {BurstAt(shell.time, 44)},
                                        .seed = 270 + i});
        // Even and odd shells get their speed-up from different effects. Both go from 1 to 2, so
        // the ranges must be edited together or the shells will react unevenly.
        if (i % 2 == 0) {
            t.ListEffect(sparks, "AudioSyncWithParticleSimulation", {{"bias", kBeat}, {"min", 1}, {"max", 2}},
                         "_ParticleLists");
        } else {
            // The last argument is true for shell 1 alone; shell 3 takes this branch with false.
            t.Configure(sparks, "AddInSynchronizeParticle",
                        {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2}}, i == 1);
        }
        // Willow glitter lives up to 2.4 seconds, longer than the 2 second cycle, so two bursts
        // can overlap: 2 * 44 = 88 particles, which still fits the cap of 100. Raising the burst
        // above 50 would let the overlap exceed it.
        t.Configure(willow, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2}},
                    false);
        // The light has no parent, so it repeats the shell's absolute position. Putting it under
        // shellGroup with these coordinates would count the offset twice: the first shell's light
        // would land at -380, 880.
        const Id flash = t.AddLight("Flash" + n, 0, shell.x, shell.y, shell.light, 0.2f, 300);
        // The resting 0.125 is dimmer than the 0.2 the light is created with, and a beat lifts it
        // to four times the resting level.
        t.Configure(flash, "AddInSynchronizeLight", {{"Beats", kBeat}, {"restIntensity", 0.125f}, {"beatIntensity", 0.5f}},
                    i == 0);
    }
    // Crackle: glitter left hanging in the sky, twinkling in the shells' colours on beats.
    const Id crackle = t.AddEmitter("Crackle", 0, 0, 360,
                                    {.material = "AdditiveSparkle",
                                     .shape = BoxShape(660, 520),
                                     .rate = 9,
                                     .lifetime = {0.6f, 1.2f},
                                     .speed = {0, 12},
                                     .size = {16, 34},
                                     .rotation = {0, 45},
                                     .colours = {"#ffffff", "#fff0c0"},
                                     .sizeCurve = {{0, 0}, {0.5f, 1}, {1, 0}},
                                     .gravity = 1,
                                     .seed = 266});
    // The particles are white and pale cream, so a beat tint shows nearly at full strength.
    // Between beats kNeutralTint takes its place.
    t.Configure(crackle, "AddInSynchronizeColor",
                {{"Beats", kBeat}, {"beatColors", {"#ff90b0ff", "#ffe070ff", "#90d8ffff"}}, {"restColor", kNeutralTint}},
                false);
    // The whole TextGroup is kept here because the scale effect needs its group while the colour
    // effect needs its face.
    const TextGroup text = t.AddText("Let's Celebrate", 0, -360,
                              {.fontSize = 100,
                               .colour = "#ffffff",
                               .height = 180,
                               .font = "BebasNeue-Regular.otf",
                               .backdrop = "#10003070"});
    // The target is 1.08 on each axis, so the title grows by 8 percent without being distorted.
    t.ListEffect(text.group, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.08f, 1.08f, 1.08f)}},
                 "_SynchronizeScales");
    // The letters flash a shell's colour on each beat.
    t.AddEffect(text.group, "AudioSyncWithColor",
                {{"bias", kBeat},
                 {"shouldChangeParticleMatColor", true},
                 {"_TextList", {text.face}},
                 {"colors", {"#ffe070ff", "#90d8ffff", "#ff90b0ff"}},
                 {"defaultColor", "#ffffffff"}});
}

// Layers two falling emitters, a shimmer band, a light and a title. The fallers start at y 680,
// above the frame, and their final argument of 180 turns the emission downwards.
void BuildGlitterRain(TemplateBuilder& t) {
    // Glitter falling from the top edge, each fleck catching the light on beats.
    const Id glitter = t.AddEmitter("Glitter", 0, 0, 680,
                                    {.material = "AdditiveSparkle",
                                     .shape = EdgeShape(400),
                                     .rate = 16,
                                     .lifetime = {5, 7},
                                     .speed = {160, 240},
                                     .size = {22, 46},
                                     .rotation = {0, 45},
                                     .colours = {"#ffe6a0", "#ffffff", "#ffc8e0"},
                                     .alpha = {{0, 0}, {0.05f, 1}, {0.9f, 1}, {1, 0}},
                                     .sizeCurve = {{0, 1}, {0.25f, 0.5f}, {0.5f, 1}, {0.75f, 0.5f}, {1, 1}},
                                     .noise = 30,
                                     .seed = 271},
                                    180);
    // At 16 flecks a second living about 6 seconds, some 96 are in the air at once. The slowest,
    // shortest-lived fleck falls 160 * 5 = 800 units, to about y -120, so some fade out before
    // reaching the bottom.
    t.Configure(glitter, "AddInSynchronizeColor",
                {{"Beats", kBeat}, {"beatColors", {"#ffd060ff", "#ffffffff", "#ff90c8ff"}}, {"restColor", kNeutralTint}},
                true);
    // Sequins: flat gold and rose discs tumbling down, blown sideways on beats.
    const Id sequins = t.AddEmitter("Sequins", 0, 0, 680,
                                    {.material = "AlphaConfettiDot",
                                     .shape = EdgeShape(400),
                                     .rate = 10,
                                     .lifetime = {7, 9},
                                     .speed = {110, 170},
                                     .size = {12, 22},
                                     .rotation = {0, 360},
                                     .colours = {"#e8b840", "#f8d878", "#e890a8", "#d8d8e8"},
                                     .alpha = {{0, 1}, {0.9f, 1}, {1, 0}},
                                     .noise = 50,
                                     .seed = 272},
                                    180);
    // The minimum of 50 equals the noise the emitter is built with, so sequins drift as designed
    // between beats and are pushed over four times as hard at 220.
    t.ListEffect(sequins, "AudioSyncWithParticleNoice", {{"bias", kBeat}, {"min", 50}, {"max", 220}},
                 "_ParticleNoiseList");
    // A band of gold shimmer behind the text that swells on beats.
    const Id shimmer = t.AddEmitter("Shimmer", 0, 0, -380,
                                    {.material = "AdditiveSoftCircle",
                                     .shape = BoxShape(600, 120),
                                     .rate = 3,
                                     .lifetime = {3, 5},
                                     .speed = {2, 8},
                                     .size = {160, 260},
                                     .colours = {"#ffc05030", "#ff80b028"},
                                     .seed = 273});
    // The colours carry a low alpha, 0x30 being 48 of 255, or about 19 percent. About twelve discs
    // overlap at a time, 3 a second for 4 seconds, and their sum makes the band visible.
    t.Configure(shimmer, "AddInSynchronizeParticleSize",
                {{"Beats", kBeat}, {"_SelectAxis", "x"}, {"beatSize", 1.25f}, {"minValue", 1}}, false);
    const Id light = t.AddLight("Gold", 0, 0, 520, "#ffd080", 0.25f, 560);
    // The minimum matches the 0.25 given to AddLight, so the light starts at its resting level and
    // doubles on a beat.
    t.ListEffect(light, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.25f}, {"max", 0.5f}}, "_SynchronizeLight");
    // Only the group is kept, since no effect here addresses the letters themselves. The y of -380
    // is also the shimmer's centre and has to move with it.
    const Id text = t.AddText("Shine On", 0, -380,
                              {.fontSize = 110,
                               .colour = "#fff4dc",
                               .height = 180,
                               .font = "Lobster.otf",
                               .backdrop = "#40200060"})
                        .group;
    t.Configure(text, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.07f, 1.07f, 1.07f)}}, false);
}

}  // namespace pulsereel::content
