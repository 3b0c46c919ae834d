// Nature bubbles: soap bubbles blown in from the bottom corners on a sunny day.

#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

// Sets up a mirrored pair of bubble emitters, then glints, a sun flare and one line of text. The
// bubbles get two beat effects each, one for size and one for noise, while every later layer has a
// single effect.
void BuildSoapBubbles(TemplateBuilder& t) {
    // Bubbles from a wand in each bottom corner, floating up and in; they wobble bigger and scatter on beats.
    const std::vector<std::string> sheen{"#ffffffc0", "#c8f0ffc0", "#ffd8f8c0", "#e0ffd0c0"};
    for (const int side : {-1, 1}) {
        // The side's sign drives both position and tilt: the left emitter at x = -330 is turned by
        // -14 and the right one by 14, so both lean inward. Flip one sign without the other and
        // the bubbles would drift out of the frame. Negative gravity lifts them instead of pulling
        // them down. At 3 a second living up to 11 seconds, about 33 are alive, under the limit of
        // 40.
        const Id bubbles = t.AddEmitter(side < 0 ? "LeftBubbles" : "RightBubbles", 0, side * 330.0f, -600,
                                        {.material = "AdditiveBubble",
                                         .shape = ConeShape(30, 30),
                                         .rate = 3,
                                         .lifetime = {8, 11},
                                         .speed = {70, 120},
                                         .size = {40, 120},
                                         .rotation = {0, 360},
                                         .colours = sheen,
                                         .alpha = {{0, 0}, {0.05f, 1}, {0.85f, 1}, {1, 0}},
                                         .gravity = -0.5f,
                                         .noise = 40,
                                         .maxParticles = 40,
                                         .seed = side < 0 ? 281 : 282,
                                         .space = "World"},
                                        side * 14.0f);  // tilted a little toward the middle
        t.Configure(bubbles, "AddInSynchronizeParticleSize",
                    {{"Beats", kBeat}, {"_SelectAxis", "x"}, {"beatSize", 1.125f}, {"minValue", 1}}, side < 0);
        // The rest value repeats the emitter's noise of 40, so bubbles wander as set above until a
        // beat raises it fourfold to 160. Change both values together.
        t.Configure(bubbles, "AddInSynchronizeParticleNoice", {{"Beats", kBeat}, {"restNoice", 40}, {"beatNoice", 160}},
                    false);
    }
    // Sun glints drifting in the warm light, flashing on beats.
    const Id glints = t.AddEmitter("Glints", 0, 0, 200,
                                   {.material = "AdditiveSparkle",
                                    .shape = BoxShape(720, 900),
                                    .rate = 6,
                                    .lifetime = {0.8f, 1.4f},
                                    .speed = {0, 0},
                                    .size = {18, 40},
                                    .rotation = {0, 45},
                                    .colours = {"#ffffff", "#fff4c0"},
                                    .sizeCurve = {{0, 0}, {0.5f, 1}, {1, 0}},
                                    .seed = 283});
    // The flashing comes from pace, not colour: each glint swells and shrinks once in its life,
    // and at double speed a life of 0.8 seconds passes in 0.4.
    t.ListEffect(glints, "AudioSyncWithParticleSimulation", {{"bias", kBeat}, {"min", 1}, {"max", 2}},
                 "_ParticleLists");
    const Id sun = t.AddFlare("Sun", 0, 250, 560, "#fff0c0a0", 0.25f, 200);
    // The minimum equals the flare's starting brightness of 0.25, so it returns there after each
    // beat.
    t.ListEffect(sun, "AudioSyncWithLensFlareBright", {{"bias", kBeat}, {"min", 0.25f}, {"max", 0.5f}},
                 "_SynchroniseFlare");
    const Id text = t.AddText("Sunny Days", 0, -380,
                              {.fontSize = 92,
                               .colour = "#ffffff",
                               .height = 180,
                               .font = "Comfortaa-Bold.ttf",
                               .backdrop = "#10406060"})
                        .group;
    // The swell is limited to 7 percent, and it acts on the text's group id rather than on the
    // whole AddText result.
    t.ListEffect(text, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.07f, 1.07f, 1.07f)}},
                 "_SynchronizeScales");
}

}  // namespace pulsereel::content
