// Love lanterns: sky lanterns released at dusk, glowing brighter on each beat.

#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

// Speed and lifetime set how far the near lanterns climb: from y -740, 70 for 16 gives 1120, so a
// slow one fades out near y 380 before noise, while 100 for 20 gives 2000. They start at full
// alpha because they are born below the 1280-high area other templates fill; the far ones appear
// within it and fade in instead. Seeds are the template's id followed by a number, here 251 to
// 253.
void BuildSkyLanterns(TemplateBuilder& t) {
    // Near lanterns drift up slowly, their flames flaring on beats; far ones hang higher and smaller.
    const Id near = t.AddEmitter("Lanterns", 0, 0, -740,
                                 {.material = "AlphaLantern",
                                  .shape = EdgeShape(380),
                                  .rate = 0.6f,
                                  .lifetime = {16, 20},
                                  .speed = {70, 100},
                                  .size = {100, 150},
                                  .rotation = {-6, 6},
                                  .colours = {"#ffb868", "#ffc880", "#ffa458"},
                                  .alpha = {{0, 1}, {0.8f, 1}, {1, 0}},
                                  .noise = 16,
                                  .maxParticles = 24,
                                  .seed = 251});
    // Rate 0.6 with lifetimes up to 20 keeps about 12 lanterns alive, so the cap of 24 does not
    // cut the stream short.
    t.Configure(near, "AddInSynchronizeColor",
                {{"Beats", kBeat}, {"beatColors", {"#ffd8a0ff", "#ffe8b8ff"}}, {"restColor", kNeutralTint}}, true);
    // Far lanterns fill the sky above the photo's subject.
    const Id far = t.AddEmitter("FarLanterns", 0, 0, 380,
                                {.material = "AlphaLantern",
                                 .shape = BoxShape(720, 440),
                                 .rate = 3,
                                 .lifetime = {10, 14},
                                 .speed = {20, 36},
                                 .size = {22, 40},
                                 .colours = {"#ffb060c0", "#ff9850b0", "#ffc878c0"},
                                 .alpha = {{0, 0}, {0.15f, 1}, {0.85f, 1}, {1, 0}},
                                 .noise = 10,
                                 .maxParticles = 60,
                                 .seed = 252});
    // Speeding up the simulation ages old lanterns and emits new ones in the same ratio, so the
    // number alive stays at about 3 times 14, or 42, at most, below the cap of 60.
    t.Configure(far, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 3}},
                false);
    // Sparks rising from the flames below.
    const Id embers = t.AddEmitter("Embers", 0, 0, -680,
                                   {.material = "AdditiveGlowDot",
                                    .shape = EdgeShape(380),
                                    .rate = 12,
                                    .lifetime = {4, 6},
                                    .speed = {60, 120},
                                    .size = {8, 18},
                                    .colours = {"#ffa040", "#ffd070"},
                                    .noise = 40,
                                    .seed = 253});
    t.ListEffect(embers, "AudioSyncWithParticleSimulation", {{"bias", kBeat}, {"min", 1}, {"max", 3}},
                 "_ParticleLists");
    // The starting intensity of 0.3 lies inside the 0.25 to 0.5 range the effect drives, so the
    // light does not jump when it takes over.
    const Id dusk = t.AddLight("DuskGlow", 0, 0, -560, "#ff9050", 0.3f, 520);
    t.ListEffect(dusk, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.25f}, {"max", 0.5f}}, "_SynchronizeLight");
    // LowerCenter puts the words at the bottom of the 200-high box, close above the second line at
    // y -480.
    const Id text = t.AddText("My Shining Light", 0, -330,
                              {.fontSize = 80,
                               .colour = "#fff0dc",
                               .height = 200,
                               .font = "DancingScript-Bold.otf",
                               .backdrop = "#30100060",
                               .alignment = "LowerCenter"})
                        .group;
    t.Configure(text, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.06f, 1.06f, 1.06f)}}, false);
    t.AddText("Love you", 0, -480, {.fontSize = 50, .colour = "#ffc890", .height = 80, .font = "DancingScript-Bold.otf"});
}

}  // namespace pulsereel::content
