/*
 * Assembles one template as a tree of prefab objects. The constructor lays down the root, the
 * ParticleData component that serves as registry, and the camera; emitters, lights, lines and
 * texts are then hung below the root, a given parent or the shared canvas. The object ids that
 * come back are what effects are attached to, through Configure, ListEffect or AddEffect. Texts
 * gather in texts_ and reach the registry only in Document, so that call comes last.
 */
#include "tools/content/templates/TemplateBuilder.h"

#include <algorithm>

namespace pulsereel::content {

namespace {

// Equal ends become a bare number, anything else a two-value record: {0, 0} gives 0, while {14,
// 18} gives constantMin 14 and constant 18.
Json CurveOrConstant(Range r) {
    if (r.min == r.max) {
        return r.min;
    }
    return {{"mode", "TwoConstants"}, {"constantMin", r.min}, {"constant", r.max}};
}

Json Curve(const std::vector<Key>& keys) {
    Json curve = Json::array();
    for (const Key& k : keys) {
        curve.push_back({{"time", k.time}, {"value", k.value}});
    }
    return {{"mode", "Curve"}, {"curve", {{"keys", curve}}}, {"curveMultiplier", 1.0f}};
}

Json StartColour(const std::vector<std::string>& colours) {
    if (colours.size() == 1) {
        return {{"color", colours[0]}};
    }
    // Several colours: each particle picks a point of a stepped gradient, so exactly one of them.
    Json keys = Json::array();
    // Each colour holds an equal slice, its second key 0.0001 short of the next slice so
    // neighbours hardly blend. Four colours give a step of 0.25: the first has keys at 0 and
    // 0.2499, the second at 0.25 and 0.4999.
    const float step = 1.0f / static_cast<float>(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        keys.push_back({{"time", step * static_cast<float>(i)}, {"color", colours[i]}});
        keys.push_back({{"time", step * static_cast<float>(i + 1) - 0.0001f}, {"color", colours[i]}});
    }
    return {{"mode", "Gradient"}, {"gradient", {{"colorKeys", keys}}}};
}

Json ShapeFields(const Shape& s) {
    Json shape = {{"shapeType", s.type},
                  {"radius", s.radius},
                  {"radiusThickness", s.radiusThickness},
                  {"angle", s.angle},
                  {"randomDirectionAmount", s.randomDirection}};
    if (s.type == "Box") {
        shape["boxSize"] = Vec(s.width, s.height, 0.0f);
    }
    return shape;
}

}  // namespace

Shape CircleShape(float radius, float thickness) {
    return {.type = "Circle", .radius = radius, .radiusThickness = thickness};
}
Shape EdgeShape(float halfLength) { return {.type = "Edge", .radius = halfLength}; }
Shape BoxShape(float width, float height) { return {.type = "Box", .width = width, .height = height}; }
// Designated initialisers must follow the field order of Shape, hence radius before angle although
// the parameters come the other way round.
Shape ConeShape(float angle, float radius) { return {.type = "Cone", .radius = radius, .angle = angle}; }

Json BurstAt(float time, int count, int cycles, float interval) {
    return {{"time", time}, {"count", count}, {"cycleCount", cycles}, {"repeatInterval", interval}};
}

// The parameter is moved from at once, so the body reads info_. The root is made first because the
// registry and the camera's holder need its id.
TemplateBuilder::TemplateBuilder(TemplateInfo info) : info_(std::move(info)) {
    std::string objectName;
    for (char c : info_.name) {
        // Only spaces are dropped: "Paper Planes" becomes PaperPlanes.
        if (c != ' ') objectName += c;
    }
    root_ = prefab_.PlainObject(objectName, 0, Position(0, 0));
    registry_ = prefab_.Component(root_, "ParticleData", {{"_WaterMarkPosition", info_.waterMark}});
    const Id holder = prefab_.PlainObject("_Camera", root_, Position(0, 0));
    const Id cameraObject = prefab_.PlainObject("TemplateCamera", holder, Position(0, 0, -10));
    // A half height of 640 shows 1280 units from top to bottom, one per pixel, and the mask 1 << 8
    // = 256 picks out layer 8 alone, the one prefab_ is created with.
    camera_ = prefab_.Component(cameraObject, "Camera",
                                   {{"clearFlags", "Nothing"},
                                    {"orthographicSize", kHalfHeight},
                                    {"depth", 1},
                                    {"cullingMask", 1 << kTemplateLayer}});
}

// Parent 0 stands for the template's root here, so an object made without a parent does not become
// a second root.
Id TemplateBuilder::Group(const std::string& name, Id parent, float x, float y, float degrees, float scale) {
    return prefab_.PlainObject(name, parent == 0 ? root_ : parent,
                             {{"localPosition", Vec(x, y, 0)},
                              {"localRotation", Vec(0, 0, degrees)},
                              {"localScale", Vec(scale, scale, scale)}});
}

// Puts the particle system and its renderer on one new object and returns the object's id, not a
// component's, so that effects can be added beside them.
Id TemplateBuilder::AddEmitter(const std::string& name, Id parent, float x, float y, const Emitter& e, float degrees) {
    const Id object = Group(name, parent, x, y, degrees);
    // Without a set duration the cycle lasts as long as the longest lifetime, with a floor of 5
    // seconds: a lifetime of {14, 18} gives 18, and {1.4, 1.8} gives 5.
    const float duration = e.duration > 0.0f ? e.duration : std::max(5.0f, e.lifetime.max);
    Json main = {{"duration", duration},
                 {"prewarm", e.prewarm},
                 {"startLifetime", CurveOrConstant(e.lifetime)},
                 {"startSpeed", CurveOrConstant(e.speed)},
                 {"startSize", CurveOrConstant(e.size)},
                 {"startRotation", CurveOrConstant(e.rotation)},
                 {"startColor", StartColour(e.colours)},
                 {"gravityModifier", e.gravity},
                 {"simulationSpace", e.space},
                 {"maxParticles", e.maxParticles}};
    Json alphaKeys = Json::array();
    for (const Key& k : e.alpha) {
        alphaKeys.push_back({{"time", k.time}, {"color", Json::array({1.0f, 1.0f, 1.0f, k.value})}});
    }
    Json system = {{"main", main},
                   {"emission", {{"rateOverTime", e.rate}, {"bursts", e.bursts}}},
                   {"shape", ShapeFields(e.shape)},
                   {"colorOverLifetime", {{"enabled", !e.alpha.empty()}, {"color", {{"colorKeys", alphaKeys}}}}},
                   {"randomSeed", e.seed}};
    if (!e.sizeCurve.empty()) {
        system["sizeOverLifetime"] = {{"enabled", true}, {"x", Curve(e.sizeCurve)}};
    }
    if (e.noise > 0.0f) {
        system["noise"] = {
            {"enabled", true},  {"strength", e.noise}, {"frequency", e.noiseFrequency}, {"scrollSpeed", 0.3f},
            {"octaveCount", 2}, {"damping", false}};  // strengths in pixels per second, whatever the frequency
    }
    if (e.flipbookTiles > 0) {
        system["textureSheetAnimation"] = {{"enabled", true},
                                           {"numTilesX", e.flipbookTiles},
                                           {"numTilesY", e.flipbookTiles},
                                           {"cycleCount", e.flipbookCycles},
                                           {"randomStartFrame", true}};
    }
    prefab_.Component(object, "ParticleSystem", system);
    Json renderer = {{"sharedMaterial", "materials/" + e.material + ".mat"}, {"maxParticleSize", 0.5f}};
    if (e.stretch) {
        renderer["renderMode"] = "Stretch";
        renderer["lengthScale"] = e.lengthScale;
        renderer["velocityScale"] = e.velocityScale;
    }
    prefab_.Component(object, "ParticleSystemRenderer", renderer);
    return object;
}

Id TemplateBuilder::AddSprite(const std::string& name, Id parent, const std::string& sprite, float x, float y,
                              float size, const std::string& colour, const std::string& material) {
    // The holder keeps scale 1, so scale effects on it pulse around 1; the picture inside is
    // scaled from its 128 pixels at 100 pixels per unit to `size` pixels.
    const Id holder = Group(name, parent, x, y);
    // A picture at scale 1 is 1.28 units wide, so a size of 64 needs a scale of 64 / 1.28 = 50.
    const Id picture = Group(name + "Picture", holder, 0.0f, 0.0f, 0.0f, size / 1.28f);
    Json fields = {{"sprite", "sprites/particles/" + sprite + ".png"}, {"color", colour}};
    if (!material.empty()) {
        fields["sharedMaterial"] = "materials/" + material + ".mat";
    }
    prefab_.Component(picture, "SpriteRenderer", fields);
    return holder;
}

Id TemplateBuilder::AddLight(const std::string& name, Id parent, float x, float y, const std::string& colour,
                             float intensity, float range) {
    const Id object = Group(name, parent, x, y);
    prefab_.Component(object, "Light", {{"color", colour}, {"intensity", intensity}, {"range", range}});
    return object;
}

Id TemplateBuilder::AddFlare(const std::string& name, Id parent, float x, float y, const std::string& colour,
                             float brightness, float size, const std::string& sprite) {
    const Id object = Group(name, parent, x, y);
    Json fields = {{"color", colour}, {"brightness", brightness}, {"size", size}};
    if (!sprite.empty()) {
        fields["sprite"] = "sprites/particles/" + sprite + ".png";
    }
    prefab_.Component(object, "LensFlare", fields);
    return object;
}

namespace {

Json LineGradient(const std::vector<std::string>& colours) {
    Json keys = Json::array();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Keys spread evenly from 0 to 1: three colours sit at 0, 0.5 and 1. A single colour is a
        // case of its own because size() - 1 would be 0 and the division 0 / 0.
        const float t = colours.size() == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(colours.size() - 1);
        keys.push_back({{"time", t}, {"color", colours[i]}});
    }
    return {{"colorKeys", keys}};
}

}  // namespace

Id TemplateBuilder::AddLine(const std::string& name, Id parent, const std::vector<std::pair<float, float>>& points,
                            float width, const std::vector<std::string>& colours, const std::string& material) {
    // The object sits at its parent's origin without turn or scale, so the points, taken in local
    // space, are in effect coordinates of the parent.
    const Id object = Group(name, parent, 0.0f, 0.0f);
    Json positions = Json::array();
    for (const auto& [x, y] : points) {
        positions.push_back(Vec(x, y, 0.0f));
    }
    prefab_.Component(object, "LineRenderer",
                         {{"sharedMaterial", "materials/" + material + ".mat"},
                          {"positions", positions},
                          {"width", width},
                          {"colorGradient", LineGradient(colours)},
                          {"useWorldSpace", false}});
    return object;
}

// Unlike AddLine this works in world space, matching the positions the follower writes. The number
// of points is fixed by the number of ids, and the ids keep the caller's order.
Id TemplateBuilder::AddFollowingLine(const std::string& name, Id parent, const std::vector<Id>& points, float width,
                                     const std::vector<std::string>& colours, const std::string& material) {
    const Id object = Group(name, parent, 0.0f, 0.0f);
    // One authored point per followed object; the follower writes their world positions every frame.
    Json positions = Json::array();
    for (std::size_t i = 0; i < points.size(); ++i) {
        positions.push_back(Vec(0.0f, 0.0f, 0.0f));
    }
    prefab_.Component(object, "LineRenderer",
                         {{"sharedMaterial", "materials/" + material + ".mat"},
                          {"positions", positions},
                          {"width", width},
                          {"colorGradient", LineGradient(colours)},
                          {"useWorldSpace", true}});
    prefab_.Component(object, "LineRendererPositionUpdater", {{"Position", points}});
    return object;
}

// Makes the canvas on first use and hands out the same one afterwards, so a template without texts
// or canvas images has none. Id 0 means not made yet.
Id TemplateBuilder::TextCanvas() {
    if (canvas_ == 0) {
        canvas_ = prefab_.RectObject("TextCanvas", root_, {{"sizeDelta", Vec(2 * kHalfWidth, 2 * kHalfHeight)}});
        prefab_.Component(canvas_, "Canvas", {{"renderMode", "WorldSpace"}});
    }
    return canvas_;
}

// Builds a slot, a motion rectangle inside it, and within that the optional glow and the face with
// the letters. The placeholder and the text component are noted in texts_ for Document.
TextGroup TemplateBuilder::AddText(const std::string& placeholder, float x, float y, const TextStyle& style) {
    const Id canvas = TextCanvas();
    const std::string name = "Text" + std::to_string(texts_.size() + 1);
    const float width = std::min(style.width, kTextBoxWidth);
    const Id slot =
        prefab_.RectObject(name, canvas, {{"anchoredPosition", Vec(x, y)}, {"sizeDelta", Vec(width, style.height)}});
    // Effects move, shake and pulse this inner rectangle, which fills the slot: the slot keeps
    // the layout's place and the effects only ever offset, turn or scale around it.
    const Id group = prefab_.RectObject(
        name + "Motion", slot, {{"anchorMin", Vec(0, 0)}, {"anchorMax", Vec(1, 1)}, {"sizeDelta", Vec(0, 0)}});
    if (!style.backdrop.empty()) {
        // At the default 552 by 200 the glow measures about 718 by 320, just inside the frame's
        // width of 720. It belongs to the motion rectangle, so it moves with the letters.
        const Id glow =
            prefab_.RectObject(name + "Glow", group, {{"sizeDelta", Vec(width * 1.3f, style.height * 1.6f)}});
        prefab_.Component(
            glow, "Image",
            {{"sprite", "sprites/particles/soft_circle.png"}, {"color", style.backdrop}, {"raycastTarget", false}});
    }
    const std::string type = style.rich ? "RichText" : "Text";
    const Id face =
        prefab_.RectObject(name + "Face", group, {{"anchoredPosition", Vec(0, 0)}, {"sizeDelta", Vec(width, style.height)}});
    // Best fit may shrink the letters to a fifth of the size but not below 12: 96 gives 96 / 5 =
    // 19 in whole numbers, while 52 gives 10 and is raised to 12.
    Json fields = {{"text", placeholder},
                   {"fontSize", style.fontSize},
                   {"alignment", style.alignment},
                   {"color", style.colour},
                   {"resizeTextForBestFit", true},
                   {"resizeTextMinSize", std::max(12, style.fontSize / 5)},
                   {"effect", style.shadow ? "Shadow" : "None"},
                   {"verticalOverflow", "Overflow"},  // the shadow may reach past the box
                   {"raycastTarget", false}};
    if (!style.font.empty()) {
        fields["font"] = "fonts/" + style.font;
    }
    const Json texts = Json::array({prefab_.Component(face, type, fields)});
    texts_.push_back({{"_PlaceHolder", placeholder}, {style.rich ? "_RichText" : "_Text", texts}});
    // The second member is the id of the text component, not of the local face object that carries
    // it. The first is the motion rectangle, so effects leave the slot in place.
    return {group, texts.back().get<Id>()};
}

Id TemplateBuilder::AddCanvasImage(const std::string& name, const std::string& sprite, float x, float y, float size,
                                   const std::string& colour, Json extraFields) {
    const Id canvas = TextCanvas();
    const Id object =
        prefab_.RectObject(name, canvas, {{"anchoredPosition", Vec(x, y)}, {"sizeDelta", Vec(size, size)}});
    Json fields = {{"sprite", "sprites/" + sprite + ".png"}, {"color", colour}, {"raycastTarget", false}};
    // Extra fields win over the ones above: passing "color" replaces the colour argument.
    fields.update(extraFields);
    prefab_.Component(object, "Image", fields);
    return object;
}

// The link runs from the effect to the registry: the component carries the registry's id, and the
// registry does not list it. Both keys set here replace any the caller passed.
Id TemplateBuilder::Configure(Id object, const std::string& type, Json fields, bool marked) {
    fields["_IsAffectedToUserSetting"] = marked;
    fields["_ParticleData"] = registry_;
    return prefab_.Component(object, type, std::move(fields));
}

// The link runs the other way from Configure: the registry holds the effect's id, and no
// _ParticleData is set on the effect.
Id TemplateBuilder::ListEffect(Id object, const std::string& type, Json fields, const std::string& list) {
    fields["_IsAffectedToUserSetting"] = true;
    const Id effect = prefab_.Component(object, type, std::move(fields));
    // Looked up after the component is added, so the reference need not outlive that change. The
    // first effect of a list creates it, later ones are appended in call order.
    Json& registry = prefab_.Fields(registry_);
    if (!registry.contains(list)) {
        registry[list] = Json::array();
    }
    registry[list].push_back(effect);
    return effect;
}

Id TemplateBuilder::AddEffect(Id object, const std::string& type, Json fields) {
    return prefab_.Component(object, type, std::move(fields));
}

// Assigns both lists afresh, so a second call repeats nothing and takes in texts added since the
// first. With no texts, _Texts is an empty list.
Json TemplateBuilder::Document() {
    Json& registry = prefab_.Fields(registry_);
    registry["_Texts"] = texts_;
    registry["_Camera"] = Json::array({camera_});
    return prefab_.Document();
}

}  // namespace pulsereel::content
