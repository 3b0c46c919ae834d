// Love templates: rising hearts, a halo of orbiting hearts, falling rose petals, heart-shaped sparks.

#include <cmath>

#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

// Both heart layers start on the same edge at y -700 with lifetimes of 8 to 11, so they mix on the
// way up. Slow solid hearts travel 110 times 8, or 880, and end near y 180; fast ones cover up to
// 1870 and leave at the top.
void BuildFloatingHearts(TemplateBuilder& t) {
    // The last two hex digits are alpha: 55 is 85 of 255, a third, so overlapping additive discs
    // still let the picture through.
    const Id glow = t.AddEmitter("PinkBokeh", 0, 0, 0,
                                 {.material = "AdditiveBokeh",
                                  .shape = BoxShape(760, 1300),
                                  .rate = 4,
                                  .lifetime = {5, 7},
                                  .speed = {6, 18},
                                  .size = {80, 170},
                                  .colours = {"#ff6fa055", "#ff3d7a44", "#ffc0d555"},
                                  .noise = 20,
                                  .seed = 81});
    t.Configure(glow, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 3}},
                false);
    // Hearts rise from the bottom, swaying, and speed up on beats.
    const Id hearts = t.AddEmitter("Hearts", 0, 0, -700,
                                   {.material = "AlphaHeart",
                                    .shape = EdgeShape(380),
                                    .rate = 5,
                                    .lifetime = {8, 11},
                                    .speed = {110, 170},
                                    .size = {34, 80},
                                    .rotation = {-20, 20},
                                    .colours = {"#ff2e63", "#ff6b8b", "#ff9eb5", "#e0004d"},
                                    .alpha = {{0, 0}, {0.08f, 0.95f}, {0.8f, 0.95f}, {1, 0}},
                                    .noise = 55,
                                    .seed = 82});
    // The simulation speed scales movement, ageing and emission together, so on a beat the hearts
    // hurry along the same path and still fade at the same heights.
    t.Configure(hearts, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 3.5f}},
                true);
    const Id glowHearts = t.AddEmitter("GlowHearts", 0, 0, -700,
                                       {.material = "AdditiveHeart",
                                        .shape = EdgeShape(380),
                                        .rate = 3,
                                        .lifetime = {8, 11},
                                        .speed = {90, 140},
                                        .size = {20, 44},
                                        .rotation = {-15, 15},
                                        .colours = {"#ff8fb0aa", "#ffd0e0aa"},
                                        .noise = 40,
                                        .seed = 83});
    // This layer answers the beat with a tint and keeps its speed, so the solid hearts pull ahead
    // of it when the music hits.
    t.Configure(glowHearts, "AddInSynchronizeColor",
                {{"Beats", kBeat}, {"beatColors", {"#ffb0c8ff", "#ffffffff"}}, {"restColor", kNeutralTint}}, true);
    const Id text =
        t.AddText("Love You", 0, 420, {.fontSize = 110, .colour = "#ffffff", .height = 200, .font = "DancingScript-Bold.otf", .backdrop = "#a0003060"})
            .group;
    t.ListEffect(text, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.08f, 1.08f, 1.08f)}},
                 "_SynchronizeScales");
}

// Nests the parts so that they share a centre but not a rotation: Halo sits at y 300, Spinner
// turns inside it with the hearts and their thread, and the ring, big heart, light and sparks hang
// directly on Halo and do not turn. Moving Halo moves all of these; the two texts are placed on
// their own.
void BuildHeartHalo(TemplateBuilder& t) {
    // Twelve hearts on a circle, spinning faster on beats, around a beating glow heart.
    const Id halo = t.Group("Halo", 0, 0, 300);
    const Id spinner = t.Group("Spinner", halo, 0, 0);
    // The rest speed is not zero, so the hearts keep turning between beats, and a beat makes them
    // seven times as fast.
    t.Configure(spinner, "AddInSynchronizeRotation",
                {{"Beats", kBeat}, {"restSpeed", 20}, {"beatSpeed", 140}, {"ClockWise", true}}, true);
    // Keep the count even: sizes and colours alternate by index, and an odd count would put two
    // large hearts side by side where the circle closes.
    constexpr int kHearts = 12;
    std::vector<Id> hearts;
    for (int i = 0; i < kHearts; ++i) {
        // Twelve steps of 30 degrees. For i = 3 the angle is 1.5708, so the heart lands at about
        // (0, 230); i stops at 11, or 330 degrees, so no heart falls on the first.
        const float angle = 6.2831853f * static_cast<float>(i) / kHearts;
        hearts.push_back(t.AddSprite("Heart" + std::to_string(i), spinner, "heart", 230 * std::cos(angle),
                                     230 * std::sin(angle), i % 2 == 0 ? 48.0f : 34.0f,
                                     i % 2 == 0 ? "#ff2e63" : "#ff8fab", "AlphaHeart"));
    }
    // A glowing thread through the hearts, following them round.
    hearts.push_back(hearts.front());
    // With the first id repeated, the line runs through 13 entries and 12 segments and closes the
    // loop; the equal first and last colours hide the join. As a child of Spinner it shares the
    // hearts' coordinates.
    t.AddFollowingLine("Thread", spinner, hearts, 3, {"#ff80a8a0", "#ffd0e0c0", "#ff80a8a0"});
    // Half of 400 is 200, and 1.1 times that is 220, so the ring stays within the hearts' radius
    // of 230 at its widest.
    const Id ring = t.AddSprite("Ring", halo, "ring", 0, 0, 400, "#ff7aa2aa", "AdditiveRing");
    t.Configure(ring, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.1f, 1.1f, 1.1f)}}, false);
    const Id heart = t.AddSprite("BigHeart", halo, "heart_outline", 0, 0, 230, "#ff5c8a", "AdditiveHeartOutline");
    t.ListEffect(heart, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.22f, 1.22f, 1.22f)}},
                 "_SynchronizeScales");
    const Id light = t.AddLight("HeartLight", halo, 0, 0, "#ff4d7d", 0.4f, 420);
    t.Configure(light, "AddInSynchronizeLight", {{"Beats", kBeat}, {"restIntensity", 0.35f}, {"beatIntensity", 1}},
                true);

    // Sparks start close to the circle of hearts and travel between 24 (30 for 0.8) and 135 (90
    // for 1.5) before they die. They belong to Halo, so the spinning does not carry them.
    const Id sparks = t.AddEmitter("Sparks", halo, 0, 0,
                                   {.material = "AdditiveGlowDot",
                                    .shape = CircleShape(240, 0.1f),
                                    .rate = 20,
                                    .lifetime = {0.8f, 1.5f},
                                    .speed = {30, 90},
                                    .size = {8, 18},
                                    .colours = {"#ffd0dd", "#ff80a8"},
                                    .seed = 111});
    t.Configure(sparks, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 3}},
                false);

    const Id text =
        t.AddText(
             "Love You", 0, -375,
             {.fontSize = 104, .colour = "#ffe6ee", .height = 240, .font = "DancingScript-Bold.otf", .backdrop = "#50001850", .alignment = "LowerCenter"})
            .group;
    t.Configure(text, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.06f, 1.06f, 1.06f)}}, true);
    t.AddText("Forever & Always", 0, -530, {.fontSize = 48, .colour = "#ff9fbf", .height = 80, .font = "DancingScript-Bold.otf"});
}

// The petal emitter is turned by 195, which is 15 past the half turn that points the heart rain
// and the snow straight down, so petals fall at a slant. Noise and simulation speed are both
// driven on that emitter, so a gust throws the petals wider and faster at once.
void BuildRosePetals(TemplateBuilder& t) {
    // Petals drift down and sideways in a breeze that gusts on beats.
    const Id petals = t.AddEmitter("Petals", 0, 80, 700,
                                   {.material = "AlphaPetal",
                                    .shape = EdgeShape(460),
                                    .rate = 7,
                                    .lifetime = {10, 13},
                                    .speed = {70, 120},
                                    .size = {30, 56},
                                    .rotation = {0, 360},
                                    .colours = {"#e8274b", "#ff5f7e", "#c2185b", "#ff8fa3"},
                                    .alpha = {{0, 0}, {0.05f, 1}, {0.9f, 1}, {1, 0}},
                                    .noise = 90,
                                    .noiseFrequency = 0.003f,
                                    .seed = 121},
                                   195);
    // The rest value repeats the emitter's own noise of 90, so between beats the petals move as
    // configured; change the two together.
    t.Configure(petals, "AddInSynchronizeParticleNoice", {{"Beats", kBeat}, {"restNoice", 90}, {"beatNoice", 320}},
                true);
    t.Configure(petals, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2}},
                false);
    const Id glow = t.AddEmitter("Glow", 0, 0, 0,
                                 {.material = "AdditiveSoftCircle",
                                  .shape = BoxShape(720, 1280),
                                  .rate = 3,
                                  .lifetime = {4, 6},
                                  .speed = {0, 10},
                                  .size = {120, 240},
                                  .colours = {"#ff3d6a30", "#ffb07040"},
                                  .seed = 122});
    t.Configure(glow, "AddInSynchronizeColor",
                {{"Beats", kBeat}, {"beatColors", {"#ff90a0c0", "#ffc090c0"}}, {"restColor", kNeutralTint}}, false);
    // A flowing glowing line under the text.
    std::vector<std::pair<float, float>> wave;
    // The inclusive bound gives 25 points from x -300 to 300; with a plain less-than the line
    // would end at 275 and sit off centre.
    for (int i = 0; i <= 24; ++i) {
        const float x = -300.0f + 25.0f * static_cast<float>(i);
        // One wave is 45 times 2 pi, about 283 units, so the line holds a little over two waves
        // with roughly 11 points in each. The height is 0 at x = 0 and swings 18 either way.
        wave.push_back({x, 18.0f * std::sin(x / 45.0f)});
    }
    // The group carries the height of 290, which leaves the line's own position free for the
    // effect to shift by 0 to 14.
    const Id waveGroup = t.Group("Wave", 0, 0, 290);
    // The end colours keep the pink but have alpha 00, so the line fades out towards both tips
    // without turning dark.
    const Id line = t.AddLine("WaveLine", waveGroup, wave, 4, {"#ff4d7d00", "#ffc0d0ff", "#ff4d7d00"});
    t.ListEffect(line, "AudioSyncWithGivenPos", {{"bias", kBeat}, {"min", 0}, {"max", 14}}, "_SynchronizePosition");
    const Id text = t.AddText("Forever Yours", 0, 390,
                              {.fontSize = 88, .colour = "#fff0f3", .height = 180, .font = "Lobster.otf", .backdrop = "#60001840"})
                        .group;
    t.ListEffect(text, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.06f, 1.06f, 1.06f)}},
                 "_SynchronizeScales");
}

// The burst emitter has rate 0, so its hearts come just from the two bursts: 40 at time 0 and 30
// at time 1 of a cycle of 2. Lifetimes run up to 2.2, so some hearts of one cycle are still fading
// when the next begins.
void BuildLoveSparks(TemplateBuilder& t) {
    // Bursts of heart sparks from the centre on every cycle, and a hearts rain.
    const Id burst = t.AddEmitter("HeartBurst", 0, 0, 120,
                                  {.material = "AlphaHeart",
                                   .shape = CircleShape(20),
                                   .rate = 0,
                                   .lifetime = {1.4f, 2.2f},
                                   .speed = {160, 380},
                                   .size = {24, 52},
                                   .rotation = {-30, 30},
                                   .colours = {"#ff4d7d", "#ff9ab5", "#ffd1dc"},
                                   .alpha = {{0, 1}, {0.6f, 1}, {1, 0}},
                                   .sizeCurve = {{0, 0.4f}, {0.2f, 1}, {1, 0.6f}},
                                   .gravity = 12,
                                   .duration = 2,
                                   .bursts = {BurstAt(0, 40), BurstAt(1, 30)},
                                   .seed = 141});
    // At 2.5 times the speed a cycle of 2 would take 0.8, so a beat brings the next burst forward
    // as well as throwing the hearts out faster.
    t.Configure(burst, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2.5f}},
                true);
    const Id rain = t.AddEmitter("HeartRain", 0, 0, 700,
                                 {.material = "AlphaHeart",
                                  .shape = EdgeShape(400),
                                  .rate = 4,
                                  .lifetime = {9, 12},
                                  .speed = {100, 150},
                                  .size = {20, 40},
                                  .rotation = {-25, 25},
                                  .colours = {"#ff2e63cc", "#ff7096cc"},
                                  .noise = 40,
                                  .seed = 142},
                                 180);
    // Rest noise matches the emitter's own 40, and a beat makes it five times as strong.
    t.Configure(rain, "AddInSynchronizeParticleNoice", {{"Beats", kBeat}, {"restNoice", 40}, {"beatNoice", 200}},
                false);
    // Placed on the burst's centre at y 120, so the hearts seem to fly out of the light; move both
    // together.
    const Id flare = t.AddFlare("Flare", 0, 0, 120, "#ff7aa0c0", 0.5f, 220);
    // The list name is a plain string spelled with an s, unlike the _Synchronize lists, and a
    // misspelling would still compile.
    t.ListEffect(flare, "AudioSyncWithLensFlareBright", {{"bias", kBeat}, {"min", 0.5f}, {"max", 1}},
                 "_SynchroniseFlare");
    const Id text = t.AddText("Be Mine", 0, -362,
                              {.fontSize = 100,
                               .colour = "#ffffff",
                               .height = 240, .font = "DancingScript-Bold.otf",
                               .rich = true,
                               .backdrop = "#70002060",
                               .alignment = "LowerCenter"})
                        .group;
    t.Configure(text, "AddInSynchronizeVibration", {{"Beat", kBeat}, {"beatVibration", 8}}, true);
    t.AddText("Valentine", 0, -520, {.fontSize = 50, .colour = "#ff9ab5", .height = 80, .font = "DancingScript-Bold.otf"});
}

}  // namespace pulsereel::content
