// Birthday templates: gold glow and confetti, a row of candles, a shower of shooting stars.

#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

// Layers a birthday scene from back to front: bokeh, a gold halo, twinkles, the text, then
// confetti and a lens flare. The halo group and the text share y = 330, so the ring stays centred
// behind the words; moving one means moving the other. Ring, orbit and light are children of the
// halo and sit at its local origin, so they follow it.
void BuildBirthdayGlow(TemplateBuilder& t) {
    // Warm bokeh drifting over the whole picture, faster on beats.
    const Id bokeh = t.AddEmitter("Bokeh", 0, 0, 0,
                                  {.material = "AdditiveBokeh",
                                   .shape = BoxShape(760, 1300),
                                   .rate = 5,
                                   .lifetime = {5, 7},
                                   .speed = {8, 24},
                                   .size = {70, 160},
                                   .colours = {"#ffb34766", "#ff6f9155", "#ffe08a66"},
                                   .noise = 25,
                                   .seed = 181});
    // The rest value of 1 keeps the drift at its normal pace, and a beat runs the simulation four
    // times as fast. The colours carry their own low alpha, 0x66 or about 0.4 for two of them, so
    // overlapping discs stay soft.
    t.Configure(bokeh, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 4}},
                true);

    // A gold ring behind the text, pulsing, with sparks orbiting it.
    const Id halo = t.Group("Halo", 0, 0, 330);
    const Id ring = t.AddSprite("Ring", halo, "ring", 0, 0, 560, "#ffd36e", "AdditiveRing");
    t.ListEffect(ring, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.12f, 1.12f, 1.12f)}},
                 "_SynchronizeScales");
    // The sparks get a group of their own so that it can turn without turning the ring or the
    // light.
    const Id orbit = t.Group("Orbit", halo, 0, 0);
    // The circle's radius of 280 is half the ring sprite's size of 560, which puts the sparks on
    // the ring's rim; resize the two together. Speeds of at most 6 barely move them outward, so
    // the visible orbiting comes from the parent group's rotation. At 30 a second living up to 2
    // seconds, about 60 are alive, half the limit.
    t.AddEmitter("OrbitSparks", orbit, 0, 0,
                 {.material = "AdditiveGlowDot",
                  .shape = CircleShape(280, 0),
                  .rate = 30,
                  .lifetime = {1.2f, 2},
                  .speed = {0, 6},
                  .size = {18, 34},
                  .colours = {"#fff2c0", "#ffc850"},
                  .maxParticles = 120,
                  .seed = 182});
    // The group never stops: it turns at 25 between beats and speeds up to 160 on them.
    t.Configure(orbit, "AddInSynchronizeRotation", {{"Beats", kBeat}, {"restSpeed", 25}, {"beatSpeed", 160}}, true);
    const Id light = t.AddLight("HaloLight", halo, 0, 0, "#ffc870", 0.35f, 520);
    t.ListEffect(light, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.3f}, {"max", 1}}, "_SynchronizeLight");

    // Twinkles everywhere, flashing gold on beats.
    const Id twinkles = t.AddEmitter("Twinkles", 0, 0, 0,
                                     {.material = "AdditiveSparkle",
                                      .shape = BoxShape(700, 1240),
                                      .rate = 10,
                                      .lifetime = {0.8f, 1.6f},
                                      .speed = {0, 0},
                                      .size = {26, 60},
                                      .rotation = {0, 45},
                                      .colours = {"#ffffff", "#fff0b0"},
                                      .sizeCurve = {{0, 0}, {0.5f, 1}, {1, 0}},
                                      .seed = 183});
    // Two beat colours are given, gold and plain white, while the neutral rest colour leaves each
    // particle's own tint showing between beats.
    t.Configure(twinkles, "AddInSynchronizeColor",
                {{"Beats", kBeat}, {"beatColors", {"#ffe080ff", "#ffffffff"}}, {"restColor", kNeutralTint}}, false);

    const Id text = t.AddText("Happy Birthday", 0, 330,
                              {.fontSize = 80, .colour = "#fff6e0", .height = 240, .font = "Lobster.otf", .backdrop = "#3a180070"})
                        .group;
    // The swell is set on the text's group, so the ring behind keeps its own, larger pulse of
    // 1.12.
    t.Configure(text, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.07f, 1.07f, 1.07f)}}, false);

    // Confetti falling in front of everything.
    const Id confetti = t.AddEmitter("Confetti", 0, 0, 700,
                                     {.material = "AlphaConfettiStrip",
                                      .shape = EdgeShape(400),
                                      .rate = 9,
                                      .lifetime = {9, 11},
                                      .speed = {90, 150},
                                      .size = {18, 30},
                                      .rotation = {0, 360},
                                      .colours = {"#ff5a7a", "#ffd23f", "#3fc6ff", "#7dff8a", "#c77dff"},
                                      .alpha = {{0, 1}, {0.9f, 1}, {1, 0}},
                                      .noise = 70,
                                      .seed = 184},
                                     180);
    // The emitter's closing argument of 180 turns it upside down: an edge emitter left unturned
    // sends particles up, as the embers of the candle scene show, so without it the confetti would
    // leave through the top. Beats run the fall at two and a half times its normal pace.
    t.Configure(confetti, "AddInSynchronizeParticle",
                {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2.5f}}, false);
    const Id flare = t.AddFlare("Flare", 0, 250, 560, "#ffdca0b0", 0.375f, 150, "flare_hexagon");
    // The rest brightness repeats the 0.375 the flare was created with, and a beat doubles it.
    // Keep the two equal so the flare rests at its starting level.
    t.Configure(flare, "AddInSynchronizeFlare",
                {{"Beats", kBeat}, {"restBrightness", 0.375f}, {"beatBrightness", 0.75f}}, true);
}

// Each pass of the loop builds one candle: the stick stands in the scene itself, while halo,
// tongue, core and perhaps a light hang under a flame group, so their offsets are measured from
// the wick. Embers and two lines of text follow once for the whole row.
void BuildWishCandles(TemplateBuilder& t) {
    // A row of birthday candles standing on the bottom edge, as on a cake just below the frame.
    // Their flames flicker all the time and flare on beats; warm light pools around them.
    const std::vector<std::string> wax{"#ff9ec4", "#9ed8ff", "#fff0a0", "#b8f0b0", "#d8b4ff"};
    // The count must not exceed the number of wax colours, because wax[i] is read without a check.
    // The five positions run -240, -120, 0, 120 and 240, centred on the frame.
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        const float x = -240.0f + 120.0f * static_cast<float>(i);
        // The stick's foot sits just below the frame; alternate candles stand a little lower.
        const float y = -556.0f - (i % 2 == 1 ? 26.0f : 0.0f);
        t.AddSprite("Candle" + n, 0, "candle", x, y, 200, wax[i]);
        // The flame sits 90 above the stick's centre, just under the top of a picture sized 200.
        // Even candles have y = -556 and their flame at -466; odd ones have -582 and -492, so the
        // flame follows the lowered stick. Only the stick and this group carry the number in their
        // names; the children repeat theirs under different parents.
        const Id flame = t.Group("Flame" + n, 0, x, y + 90);
        const Id halo = t.AddSprite("Halo", flame, "soft_circle", 0, 16, 210, "#ff9a3860", "AdditiveSoftCircle");
        t.ListEffect(halo, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.5f, 1.5f, 1.5f)}},
                     "_SynchronizeScales");
        // The tongue of the flame: soft particles licking up from the wick, quicker on beats.
        const Id tongue = t.AddEmitter("Tongue", flame, 0, 2,
                                       {.material = "AdditiveFlame",
                                        .shape = CircleShape(2),
                                        .rate = 16,
                                        .lifetime = {0.3f, 0.45f},
                                        .speed = {14, 30},
                                        .size = {40, 56},
                                        .colours = {"#ffb048a0", "#ff8a3090", "#ffd270a0"},
                                        .alpha = {{0, 0}, {0.2f, 1}, {1, 0}},
                                        .sizeCurve = {{0, 0.7f}, {0.3f, 1}, {1, 0.4f}},
                                        .noise = 40,
                                        .noiseFrequency = 0.03f,
                                        .maxParticles = 24,
                                        .seed = 53 + i});
        // The closing flag is true for the middle candle only, the one with i = 2 at x = 0.
        t.Configure(tongue, "AddInSynchronizeParticle",
                    {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2.5f}}, i == 2);
        // The steady heart of the flame, trembling a little always and swelling on beats.
        const Id core = t.AddSprite("Core", flame, "flame", 0, 20, 64, "#fff0c8", "AdditiveFlame");
        // The peak is uneven on purpose of shape: 1.25 across and 1.5 upward take the size of 64
        // to 80 by 96, so the flame stretches taller instead of merely growing.
        t.ListEffect(core, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.25f, 1.5f, 1)}},
                     "_SynchronizeScales");
        // A second effect on the same sprite shifts its position, while the one above changes its
        // scale, so the two don't compete for one property. The nonzero minimum of 0.75 keeps a
        // slight tremble between beats.
        t.AddEffect(core, "AudioSyncWithRandomLocalPos", {{"bias", kBeat}, {"max", 2.5f}, {"min", 0.75f}});
        // Candles 0, 2 and 4 get a light, at x = -240, 0 and 240. An unlit candle stands 120 from
        // a light on either side, well within their size of 300, so three lights serve the whole
        // row.
        if (i % 2 == 0) {
            const Id glow = t.AddLight("Glow", flame, 0, 10, "#ff9a40", 0.35f, 300);
            t.ListEffect(glow, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.3f}, {"max", 0.75f}},
                         "_SynchronizeLight");
        }
    }
    // A few sparks drifting up from the flames.
    const Id embers = t.AddEmitter("Embers", 0, 0, -440,
                                   {.material = "AdditiveGlowDot",
                                    .shape = EdgeShape(250),
                                    .rate = 4,
                                    .lifetime = {3, 5},
                                    .speed = {40, 80},
                                    .size = {6, 12},
                                    .colours = {"#ffb040", "#ffe070"},
                                    .alpha = {{0, 0}, {0.1f, 1}, {0.6f, 0.8f}, {1, 0}},
                                    .noise = 40,
                                    .seed = 51});
    t.Configure(embers, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 3}},
                true);

    // The texts keep below the top edge's watermark band.
    const Id wish =
        t.AddText(
             "Make a Wish", 0, 400,
             {.fontSize = 96, .colour = "#fff1d6", .height = 200, .font = "DancingScript-Bold.otf", .backdrop = "#30100060", .alignment = "LowerCenter"})
            .group;
    // The effect is tied to the first line's group, so the smaller line below, whose result is
    // dropped, doesn't move.
    t.ListEffect(wish, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.06f, 1.06f, 1.06f)}},
                 "_SynchronizeScales");
    t.AddText("Happy Birthday", 0, 250, {.fontSize = 54, .colour = "#ffb52e", .height = 90, .font = "Lobster.otf"});
}

// Puts falling streaks and twinkling dust behind a crown of star, sparkles and light, with the
// text below it. The crown is a group at y = 520 whose members sit at its origin, so moving the
// group moves all three together.
void BuildStarShower(TemplateBuilder& t) {
    // Shooting stars crossing from the top right to the bottom left, in bursts on beats.
    const Id shower = t.AddEmitter("ShootingStars", 0, 420, 700,
                                   {.material = "AdditiveStreak",
                                    .shape = EdgeShape(760),
                                    .rate = 9,
                                    .lifetime = {1.6f, 2.4f},
                                    .speed = {560, 800},
                                    .size = {14, 22},
                                    .colours = {"#ffffff", "#ffe6a8", "#b8d8ff"},
                                    .alpha = {{0, 0}, {0.1f, 1}, {0.7f, 1}, {1, 0}},
                                    .stretch = true,
                                    .lengthScale = 1,
                                    .velocityScale = 0.3f,
                                    .seed = 211},
                                   145);
    // The emitter is turned by 145, between straight up at 0 and straight down at 180, which sends
    // the streaks down and to the left. The bursts come from running the simulation at double pace
    // on beats; the emitter's rate of 9 is not changed here.
    t.Configure(shower, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2}},
                true);
    const Id dust = t.AddEmitter("StarDust", 0, 0, 0,
                                 {.material = "AdditiveStar",
                                  .shape = BoxShape(720, 1280),
                                  .rate = 12,
                                  .lifetime = {1.5f, 3},
                                  .speed = {0, 10},
                                  .size = {18, 44},
                                  .rotation = {0, 72},
                                  .colours = {"#fff6d0", "#ffd27a", "#ffffff"},
                                  .sizeCurve = {{0, 0.2f}, {0.4f, 1}, {1, 0}},
                                  .seed = 212});
    // The dust cycles through gold, pale blue and white as its beat colours and falls back to the
    // neutral tint, which leaves its own colours as they were.
    t.Configure(
        dust, "AddInSynchronizeColor",
        {{"Beats", kBeat}, {"beatColors", {"#ffd070ff", "#a0c8ffff", "#ffffffff"}}, {"restColor", kNeutralTint}}, true);

    // A big gold star over the text, spinning up and swelling on beats, in a ring of twinkles.
    const Id crown = t.Group("Crown", 0, 0, 520);
    const Id star = t.AddSprite("BigStar", crown, "star", 0, 0, 170, "#ffe08a", "AdditiveStar");
    // At its peak the star grows from 170 to 221, a half-width of about 110, so it still fits
    // inside the twinkles' circle of radius 130. Enlarge that circle too if the star gets bigger.
    t.ListEffect(star, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.3f, 1.3f, 1.3f)}},
                 "_SynchronizeScales");
    // The default of 20 equals the minimum, so the star rests at the low end of its range.
    // Rotation and scale are separate effects on one sprite and can be tuned apart.
    t.AddEffect(star, "AudioSyncWithRotation", {{"bias", kBeat}, {"min", 20}, {"max", 40}, {"defaultPos", 20}});
    t.AddEmitter("Twinkles", crown, 0, 0,
                 {.material = "AdditiveSparkle",
                  .shape = CircleShape(130, 0.2f),
                  .rate = 14,
                  .lifetime = {0.6f, 1.2f},
                  .speed = {0, 20},
                  .size = {24, 48},
                  .colours = {"#fff0b0", "#ffffff"},
                  .sizeCurve = {{0, 0}, {0.5f, 1}, {1, 0}},
                  .seed = 213});
    const Id glow = t.AddLight("StarGlow", crown, 0, 0, "#ffc860", 0.5f, 320);
    // The rest intensity matches the 0.5 given when the light was added; a beat takes it to 1 and
    // back.
    t.Configure(glow, "AddInSynchronizeLight", {{"Beats", kBeat}, {"restIntensity", 0.5f}, {"beatIntensity", 1}},
                false);

    const Id text =
        t.AddText(
             "Happy Birthday", 0, 420,
             {.fontSize = 80, .colour = "#ffe7a0", .height = 200, .font = "Lobster.otf", .backdrop = "#20102060", .alignment = "LowerCenter"})
            .group;
    // A rest value of 0 holds the words still and readable between beats, and they shake only when
    // one lands. The line below is a separate text and isn't shaken.
    t.Configure(text, "AddInSynchronizeVibration", {{"Beat", kBeat}, {"beatVibration", 6}, {"restVibration", 0}},
                false);
    t.AddText("Shine bright", 0, 285, {.fontSize = 50, .colour = "#ffffff", .height = 80, .font = "Lobster.otf"});
}

}  // namespace pulsereel::content
