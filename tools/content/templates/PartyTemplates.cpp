// Party templates: tumbling confetti, a neon sign over light trails, disco lights and flares.

#include <cmath>

#include "tools/content/templates/BuiltInTemplates.h"

namespace pulsereel::content {

namespace {

// Builds three party scenes by filling the caller's TemplateBuilder with emitters, lines, lights,
// flares, sprites and text, then tying them to the beat through the ids the add calls return. The
// confetti scene draws on the shared colour and shape tables, while the neon scene turns computed
// outlines into layered glowing lines. These tables are only read, but the colour vector is filled
// during static initialisation, so no builder may run before that. Hex alpha digits are often
// appended to colour strings, which therefore must stay in the six-digit form.
const std::vector<std::string> kConfettiColours{"#ff3b6b", "#ffd23f", "#2ec5ff", "#6cff7a", "#b26bff", "#ff8a3d"};

/// A confetti shape: its tumbling sheet's material and the sizes it comes in.
struct ConfettiPiece {
    const char* material;
    // Appended to an emitter's name, giving RainStrips or CannonLeftStrips, so it has to be unique
    // within the table.
    const char* name;
    // Shared by the rain and the cannons, so a shape has the same size range wherever it comes
    // from.
    Range size;
};
// Row order matters: the cannons pick rows by index and need all four, and the seeds follow the
// order of the loop over this table.
const ConfettiPiece kConfettiPieces[] = {{"AlphaTumbleStrip", "Strips", {26, 46}},
                                         {"AlphaTumbleSquare", "Squares", {20, 36}},
                                         {"AlphaTumbleDot", "Dots", {16, 28}},
                                         {"AlphaTumbleTriangle", "Triangles", {20, 38}}};

using Path = std::vector<std::pair<float, float>>;

/// A closed outline of a rounded rectangle centred on the origin, `steps` points per corner.
Path RoundedRectangle(float halfWidth, float halfHeight, float radius, int steps) {
    Path path;
    // These are the centres of the corner arcs, counter-clockwise from the top right, so that
    // corner c begins at c quarter turns. The radius must not exceed either half extent, or the
    // centres would cross over.
    const std::pair<float, float> corners[] = {{halfWidth - radius, halfHeight - radius},
                                               {-(halfWidth - radius), halfHeight - radius},
                                               {-(halfWidth - radius), -(halfHeight - radius)},
                                               {halfWidth - radius, -(halfHeight - radius)}};
    for (int c = 0; c < 4; ++c) {
        // Both ends of the arc are included, giving steps + 1 points per corner. The straight
        // sides need no points of their own, as they join the end of one arc to the start of the
        // next. With 8 steps the path has 4 * 9 + 1 = 37 points.
        for (int k = 0; k <= steps; ++k) {
            // Steps must be at least 1, because 0 would divide zero by zero. For the 280 by 100
            // frame with radius 40, corner 0 is centred on 240, 60 and runs from 280, 60 at k = 0
            // to 240, 100 at k = 8.
            const float a = 1.5707963f * (static_cast<float>(c) + static_cast<float>(k) / static_cast<float>(steps));
            path.push_back({corners[c].first + radius * std::cos(a), corners[c].second + radius * std::sin(a)});
        }
    }
    // Repeating the first point draws the last side, down the right edge.
    path.push_back(path.front());
    return path;
}

/// A closed five-pointed star outline of outer radius `r` centred on the origin.
Path StarOutline(float r) {
    Path path;
    // Ten steps of 36 degrees make a full turn, so the eleventh point falls back on the first, up
    // to rounding, and closes the outline.
    for (int k = 0; k <= 10; ++k) {
        // Starting at a quarter turn puts the first tip straight up, at 0, r.
        const float a = 1.5707963f + 3.14159265f * static_cast<float>(k) / 5.0f;
        // Even steps are tips and odd ones are notches; for r = 30 the notches lie at 13.5. Step
        // 10 is even like step 0, which the closing point relies on.
        const float radius = k % 2 == 0 ? r : r * 0.45f;
        path.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return path;
}

/// A glass tube lit from inside: a wide faint glow, a brighter inner glow and a pale core.
void NeonTube(TemplateBuilder& t, const std::string& name, Id parent, const Path& path, const std::string& colour) {
    // The suffix is the alpha: 0x30 is about 19 percent here and 0xa0 about 63 percent on the
    // inner line. A colour that already had alpha digits would become malformed.
    t.AddLine(name + "Glow", parent, path, 48, {colour + "30"});
    t.AddLine(name + "Inner", parent, path, 15, {colour + "a0"});
    // The core ignores the tube's colour, so every tube has the same near-white centre and gets
    // its hue from the two wider lines.
    t.AddLine(name + "Core", parent, path, 5, {"#fff0ffd0"});
}

}  // namespace

void BuildConfettiBlast(TemplateBuilder& t) {
    // Confetti of four shapes and many sizes rains from above the frame, every piece tumbling over
    // as it sways down; two cannons in the bottom corners burst more into the air on every beat.
    int seed = 94;
    // The shared counter gives the rain seeds 94 to 97 and the cannons 98 to 101, next to the 93
    // used by Rays.
    for (const ConfettiPiece& piece : kConfettiPieces) {
        // The explicit std::string is required, since two character pointers cannot be added. Each
        // shape emits 1.75 pieces a second, so the four together make 7, or roughly 95 in the air
        // given lives of 12 to 15 seconds.
        const Id rain = t.AddEmitter(std::string("Rain") + piece.name, 0, 0, 700,
                                     {.material = piece.material,
                                      .shape = EdgeShape(420),
                                      .rate = 1.75f,
                                      .lifetime = {12, 15},
                                      .speed = {55, 110},
                                      .size = piece.size,
                                      .rotation = {0, 360},
                                      .colours = kConfettiColours,
                                      .alpha = {{0, 1}, {0.92f, 1}, {1, 0}},
                                      .noise = 70,
                                      .noiseFrequency = 0.003f,
                                      .seed = seed++,
                                      .flipbookTiles = 4,
                                      .flipbookCycles = 20},
                                     180);
        // A gentle 1.5 keeps the rain drifting on beats and leaves the strong reaction to the
        // cannons at 3.5.
        t.Configure(rain, "AddInSynchronizeParticle",
                    {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 1.5f}}, false);
    }
    // The side doubles as a sign that mirrors the cannon's x position, -330 or 330.
    for (const int side : {-1, 1}) {
        const std::string name = side < 0 ? "CannonLeft" : "CannonRight";
        // Negative angles turn an upward emitter to the right and positive ones to the left, the
        // same convention that sends the neon trails right at -90.
        const float degrees = side < 0 ? -18.0f : 18.0f;  // tilted toward the middle
        // Each cannon fires two of the shapes; on a beat its simulation runs fast, which bursts a puff
        // of pieces out of it and throws those in the air higher.
        for (int k = 0; k < 2; ++k) {
            // The left cannon gets rows 0 and 2, strips and dots; the right gets 1 and 3, squares
            // and triangles. Together they use each row once.
            const ConfettiPiece& piece = kConfettiPieces[(side < 0 ? 0 : 1) + 2 * k];
            const Id cannon = t.AddEmitter(name + piece.name, 0, side * 330.0f, -660,
                                           {.material = piece.material,
                                            .shape = ConeShape(16, 10),
                                            .rate = 7,
                                            .lifetime = {3.5f, 5},
                                            .speed = {380, 560},
                                            .size = piece.size,
                                            .rotation = {0, 360},
                                            .colours = kConfettiColours,
                                            .alpha = {{0, 1}, {0.8f, 1}, {1, 0}},
                                            .gravity = 8,
                                            .noise = 60,
                                            .seed = seed++,
                                            .space = "World",
                                            .flipbookTiles = 4,
                                            .flipbookCycles = 8},
                                           degrees);
            // At 3.5 times the speed, the 7 pieces a second become 24.5 for as long as the beat
            // lasts. The last argument is true for the first emitter of each cannon.
            t.Configure(cannon, "AddInSynchronizeParticle",
                        {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 3.5f}}, k == 0);
        }
    }
    // Streamers of light bursting from behind the text on beats.
    const Id rays = t.AddEmitter("Rays", 0, 0, 330,
                                 {.material = "AdditiveStreak",
                                  .shape = CircleShape(30),
                                  .rate = 10,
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
    // The y of 330 matches the Rays emitter, so the streaks spread out from the title; move both
    // together.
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

// Hangs the frame, stars and light on one group, so they swell as a unit. The title is added
// without a parent and has to be kept in line with the group by hand.
void BuildNeonNight(TemplateBuilder& t) {
    // A neon sign over the top of the picture: the title inside a pink tube frame with two cyan stars,
    // swelling on beats in its own glow; below, light trails streak across like traffic at night.
    const Id sign = t.Group("Sign", 0, 0, 410);
    // The outline is centred on the group, so it covers 560 by 200 units and reaches from y 310 to
    // 510 on screen.
    NeonTube(t, "Frame", sign, RoundedRectangle(280, 100, 40, 8), "#ff2bd6");
    for (const int side : {-1, 1}) {
        // Each star sits on a top corner of the frame's bounding box, and the side's sign mirrors
        // both its position and its 12 degree tilt. Having its own group lets it turn without
        // turning the frame.
        const Id star = t.Group(side < 0 ? "StarLeft" : "StarRight", sign, side * 280.0f, 100, side * 12.0f);
        NeonTube(t, "Star", star, StarOutline(30), "#00e5ff");
        // With a resting speed of 0 the stars stand still between beats, then turn in opposite
        // directions.
        t.Configure(star, "AddInSynchronizeRotation",
                    {{"Beats", kBeat}, {"restSpeed", 0}, {"beatSpeed", 90}, {"ClockWise", side > 0}}, false);
    }
    t.ListEffect(sign, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.03f, 1.03f, 1.03f)}},
                 "_SynchronizeScales");
    // Being a child of the sign, the light stays at 0, 0 and moves along with the frame.
    const Id light = t.AddLight("SignLight", sign, 0, 0, "#c040ff", 0.2f, 520);
    t.ListEffect(light, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.2f}, {"max", 0.5f}}, "_SynchronizeLight");
    // A second effect on the same light: the one above drives brightness, this one hue. The
    // default colour repeats the one given to AddLight.
    t.AddEffect(light, "AudioSyncWithColor",
                {{"bias", kBeat}, {"colors", {"#ff2bd6ff", "#00e5ffff", "#8a5cffff"}}, {"defaultColor", "#c040ffff"}});
    // The 410 repeats the sign group's y. The title has its own swell of 6 percent against the
    // frame's 3, so it appears to push forward inside the tube.
    const Id text =
        t.AddText("Party Night", 0, 410, {.fontSize = 92, .colour = "#ffe8fb", .height = 170, .font = "BebasNeue-Regular.otf", .backdrop = "#1a003080"})
            .group;
    t.ListEffect(text, "AudioSyncWithGivenAxis", {{"bias", kBeat}, {"max", Vec(1.06f, 1.06f, 1.06f)}},
                 "_SynchronizeScales");

    // Light trails in two lanes, one each way, rushing on beats; clear of the watermark's bottom band.
    struct Lane {
        const char* name;
        float x, y, degrees;
        std::vector<std::string> colours;
        // Also used below to tell the lanes apart, so it is more than a random seed.
        int seed;
    };
    // Each lane starts beyond one side and heads for the other. A streak covers 520 * 1.4 = 728 to
    // 760 * 1.8 = 1368 units, while the way from -440 to 440 is 880, so the slowest fade out
    // before the far side.
    const Lane lanes[] = {{"TrailsRight", -440, -430, -90, {"#ff2bd6", "#ff6a9a", "#ffb347"}, 152},
                          {"TrailsLeft", 440, -340, 90, {"#00e5ff", "#8a8cff", "#e0f8ff"}, 153}};
    for (const Lane& lane : lanes) {
        const Id trails = t.AddEmitter(lane.name, 0, lane.x, lane.y,
                                       {.material = "AdditiveStreak",
                                        .shape = EdgeShape(45),
                                        .rate = 3,
                                        .lifetime = {1.4f, 1.8f},
                                        .speed = {520, 760},
                                        .size = {9, 14},
                                        .colours = lane.colours,
                                        .alpha = {{0, 0}, {0.1f, 1}, {0.8f, 1}, {1, 0}},
                                        .stretch = true,
                                        .lengthScale = 1,
                                        .velocityScale = 0.35f,
                                        .seed = lane.seed},
                                       lane.degrees);
        // The last argument is true for TrailsRight only; changing that lane's seed without this
        // comparison would turn it off.
        t.Configure(trails, "AddInSynchronizeParticle",
                    {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 2.5f}}, lane.seed == 152);
    }
    const Id sparks = t.AddEmitter("Sparks", 0, 0, 0,
                                   {.material = "AdditiveSparkle",
                                    .shape = BoxShape(720, 1280),
                                    .rate = 3,
                                    .lifetime = {0.6f, 1.2f},
                                    .speed = {0, 0},
                                    .size = {24, 48},
                                    .colours = {"#ff9af0", "#9af6ff"},
                                    .sizeCurve = {{0, 0}, {0.5f, 1}, {1, 0}},
                                    .seed = 151});
    // These sparks have no speed, so a faster simulation makes them twinkle quicker in place: a
    // life of 0.6 to 1.2 seconds shrinks to 0.2 to 0.4 at triple speed.
    t.Configure(sparks, "AddInSynchronizeParticle", {{"Beats", kBeat}, {"restSimulation", 1}, {"beatSimulation", 3}},
                false);
}

void BuildDiscoLights(TemplateBuilder& t) {
    // Five spotlights along the top, each sweeping a beam of light that swings faster on beats.
    const std::vector<std::string> colours{"#ff3b6b", "#ffd23f", "#2ec5ff", "#6cff7a", "#b26bff"};
    // The bound must match the five entries in colours, which are indexed by i.
    for (int i = 0; i < 5; ++i) {
        // Gives x -280, -140, 0, 140 and 280; the next line gives y 410, 440, 470, 440 and 410, a
        // shallow arch with its top in the middle.
        const float x = -280.0f + 140.0f * static_cast<float>(i);
        const float y = 470.0f - 30.0f * std::fabs(static_cast<float>(i) - 2.0f);
        const std::string n = std::to_string(i);
        // Beams fan out downwards and widen on beats.
        const Id spot = t.Group("Spot" + n, 0, x, y, -24.0f + 12.0f * static_cast<float>(i));
        // The beam hangs down from the group's origin and is tilted by the group, from -24 to 24
        // degrees. It fades from alpha 0x48 at the lamp to 0 at the far end, so it has no hard
        // edge.
        t.AddLine("Beam", spot, {{0, 0}, {0, -560}}, 56, {colours[i] + "48", colours[i] + "00"});
        t.AddLine("BeamCore", spot, {{0, 0}, {0, -380}}, 12, {"#ffffff50", colours[i] + "00"});
        // Only x differs from 1 in the target, so the beams spread sideways and keep their length.
        t.Configure(spot, "AddInSynchronizeScale",
                    {{"Beats", kBeat}, {"beatScale", Vec(1.75f, 1, 1)}, {"_ScaleOnAxis", "x"}}, i == 2);
        // Lamp and flare have no parent and repeat x and y, which keeps the beam's tilt and
        // stretching away from them.
        const Id lamp = t.AddLight("Lamp" + n, 0, x, y, colours[i], 0.5f, 200);
        // Even and odd lamps use different effects over the same range, 0.5 to 1, so both branches
        // must be edited together.
        if (i % 2 == 0) {
            t.ListEffect(lamp, "AudioSyncWithLight", {{"bias", kBeat}, {"min", 0.5f}, {"max", 1}}, "_SynchronizeLight");
        } else {
            t.Configure(lamp, "AddInSynchronizeLight",
                        {{"Beats", kBeat}, {"restIntensity", 0.5f}, {"beatIntensity", 1}}, false);
        }
        // Every lamp flashes the same three colours but returns to its own; the appended ff makes
        // that colour opaque.
        t.AddEffect(lamp, "AudioSyncWithColor",
                    {{"bias", kBeat},
                     {"colors", {"#ff3b6bff", "#2ec5ffff", "#ffd23fff"}},
                     {"defaultColor", colours[i] + "ff"}});
        const Id flare = t.AddFlare("Flare" + n, 0, x, y, colours[i] + "c0", 0.375f, 80, i == 2 ? "flare_hexagon" : "");
        // Rests at the 0.375 the flare was created with and doubles on a beat; the middle flare
        // alone gets true.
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
    // Ring and bubbles share this centre, while the title repeats the y of -380 by itself.
    const Id ringGroup = t.Group("Ring", 0, 0, -380);
    const Id ring = t.AddSprite("RingSprite", ringGroup, "ring", 0, 0, 500, "#ffffff70", "AdditiveRing");
    // The swell is attached to the sprite and not to the group, so the bubbles are not scaled with
    // it.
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
    // Only the bubbles turn, four times faster on a beat. Their circle of radius 240 lies just
    // inside the ring sprite, whose size of 500 gives a radius of 250.
    t.Configure(bubbles, "AddInSynchronizeRotation", {{"Beats", kBeat}, {"restSpeed", 30}, {"beatSpeed", 120}}, false);
    const Id text = t.AddText("Dance All Night", 0, -380,
                              {.fontSize = 70, .colour = "#ffffff", .height = 140, .font = "Inter-Bold.otf", .backdrop = "#10002080"})
                        .group;
    t.Configure(text, "AddInSynchronizeScale", {{"Beats", kBeat}, {"beatScale", Vec(1.08f, 1.08f, 1.08f)}}, true);
}

}  // namespace pulsereel::content
