#pragma once
// The vocabulary the built-in particle templates are written in. A template is
// a root on the template layer carrying the effect registry (ParticleData), its
// camera under "_Camera", a world-space canvas for its text groups, and its
// emitters, lights, flares, lines and rings. Effects are either listed in the
// registry directly or added by configurators, which point at the registry.

#include <optional>
#include <string>
#include <vector>

#include "tools/content/prefab/PrefabWriter.h"

namespace pulsereel::content {

/// The layer every object of a template is on, and the mask its cameras see (bit 8).
inline constexpr int kTemplateLayer = 8;
/// Half the height of the 720 x 1280 composition: one world unit per pixel.
inline constexpr float kHalfHeight = 640.0f;
inline constexpr float kHalfWidth = 360.0f;

/// The beat threshold of the templates' effects, the one the samplers' gain is
/// calibrated for: with the screens' gain of 80, bin 0 crosses 14 on every kick of
/// the default song and never between kicks (pulsereel-calibrate-beats).
inline constexpr float kBeat = 14.0f;
/// Beat values of float effects are short binary fractions (integers, halves,
/// quarters): a float beat ramp ends only when its last step lands exactly on the
/// beat value, which a + (b - a) does for such a b; a value like 1.6 misses about
/// one time in three and then holds the effect at its beat value for a whole beat.
/// A particle material's neutral tint (doubled by the particle shaders): the rest
/// colour of beat colour effects on particles.
inline constexpr const char* kNeutralTint = "#80808080";

/// A setting picked at random between two values per particle (equal: a constant).
struct Range {
    float min = 0.0f;
    float max = 0.0f;
};

/// A point of a curve along a particle's lifetime: time 0..1, value.
struct Key {
    float time = 0.0f;
    float value = 0.0f;
};

/// Where particles start.
struct Shape {
    std::string type = "Circle";   ///< a ShapeType name
    float radius = 1.0f;           ///< circle, cone base or half an edge, pixels
    float radiusThickness = 1.0f;  ///< 1 anywhere inside, 0 on the rim
    float angle = 25.0f;           ///< cone half-angle, degrees
    float width = 0.0f;            ///< box size, pixels
    float height = 0.0f;
    float randomDirection = 0.0f;  ///< 0 the shape's direction .. 1 any
};

/// Everything an emitter of the built-in templates sets; the rest keeps the engine's defaults.
struct Emitter {
    std::string material{};  ///< name in content/materials, without ".mat"
    Shape shape{};
    float rate = 10.0f;                           ///< particles per second
    Range lifetime{3.0f, 5.0f};                   ///< seconds
    Range speed{40.0f, 80.0f};                    ///< pixels per second along the shape's direction
    Range size{20.0f, 40.0f};                     ///< pixels
    Range rotation{0.0f, 0.0f};                   ///< degrees
    std::vector<std::string> colours{"#ffffff"};  ///< start colours, one picked per particle
    std::vector<Key> alpha{{0.0f, 0.0f}, {0.15f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.0f}};  ///< opacity along the lifetime
    std::vector<Key> sizeCurve{};   ///< size factor along the lifetime (none: constant)
    float gravity = 0.0f;           ///< times 9.81 px/s² downwards
    float noise = 0.0f;             ///< turbulence push, pixels per second (0: none)
    float noiseFrequency = 0.004f;  ///< field cells per pixel
    int maxParticles = 300;
    bool prewarm = true;    ///< a looping emitter starts full
    float duration = 0.0f;  ///< cycle, seconds; 0: the longest lifetime (at least 5), so a prewarm fills the picture
    std::vector<Json> bursts{};  ///< Burst records, times within the cycle
    bool stretch = false;        ///< stretched along the motion (streaks)
    float lengthScale = 2.0f;
    float velocityScale = 0.0f;
    int seed = 1;
    std::string space = "Local";  ///< SimulationSpace
    int flipbookTiles = 0;          ///< the material's picture is a square sheet of this many tiles a side (0: one picture)
    float flipbookCycles = 1.0f;    ///< runs through the sheet per lifetime, each particle from a random frame
};

struct TemplateInfo {
    int uniqueId = 0;
    std::string name{};      ///< display name, also the file name (spaces removed)
    std::string category{};  ///< CategoryName of its category
    bool unlockDefault = false;
    std::string waterMark = "TopRandom";  ///< WaterMarkPosition name
};

/// The widest a text box is: 8 % of the frame stays clear on each side even while a
/// beat swells the text by 6 % and shakes it by 8 pixels.
inline constexpr float kTextBoxWidth = 552.0f;

/// A text group's look. Long texts shrink, then wrap, to fit the box.
struct TextStyle {
    int fontSize = 72;  ///< canvas units (pixels): the size of a short text
    std::string colour = "#ffffff";
    float width = kTextBoxWidth;  ///< box, pixels
    float height = 200.0f;
    std::string font{};      ///< file in content/fonts; empty for the bundled sans
    bool rich = false;       ///< RichText instead of Text
    bool shadow = true;      ///< a soft shadow behind the letters, for photos of any brightness
    std::string backdrop{};  ///< a glow behind the text: colour, empty for none
    /// A TextAnchor name. A slot with another text just below it is "LowerCenter", so a
    /// long user text wraps upwards, away from it.
    std::string alignment = "MiddleCenter";
};

/// A text group: the object to move or pulse, and the text element showing the slot.
struct TextGroup {
    Id group = 0;
    Id face = 0;  ///< the Text (or RichText) component in front
};

class TemplateBuilder {
public:
    explicit TemplateBuilder(TemplateInfo info);

    const TemplateInfo& info() const { return info_; }
    Id root() const { return root_; }
    PrefabWriter& prefab() { return prefab_; }

    /// A plain holder object; position in pixels, rotation about z in degrees.
    Id Group(const std::string& name, Id parent, float x, float y, float degrees = 0.0f, float scale = 1.0f);
    /// A particle system with its renderer on a new object under `parent`.
    Id AddEmitter(const std::string& name, Id parent, float x, float y, const Emitter& emitter, float degrees = 0.0f);
    /// A sprite (content/sprites/particles/<sprite>.png, 128 pixels) drawn `size` pixels wide.
    /// Returns its holder, at scale 1.
    Id AddSprite(const std::string& name, Id parent, const std::string& sprite, float x, float y, float size,
                 const std::string& colour, const std::string& material = {});
    /// A point light glowing `range` pixels wide.
    Id AddLight(const std::string& name, Id parent, float x, float y, const std::string& colour, float intensity,
                float range);
    /// A lens flare: its glow `size` pixels, with an optional sprite drawn over it.
    Id AddFlare(const std::string& name, Id parent, float x, float y, const std::string& colour, float brightness,
                float size, const std::string& sprite = {});
    /// A line through the points (pixels, in the object's space), `width` pixels, coloured along its length.
    Id AddLine(const std::string& name, Id parent, const std::vector<std::pair<float, float>>& points, float width,
               const std::vector<std::string>& colours, const std::string& material = "AdditiveLine");

    /// A line through the objects `points` that follows them as they move (LineRendererPositionUpdater).
    Id AddFollowingLine(const std::string& name, Id parent, const std::vector<Id>& points, float width,
                        const std::vector<std::string>& colours, const std::string& material = "AdditiveLine");

    /// A user text slot: a group at (x, y) on the template's canvas showing `placeholder`.
    TextGroup AddText(const std::string& placeholder, float x, float y, const TextStyle& style);
    /// An image on the template's canvas (a ring that fills on beats, a glow).
    Id AddCanvasImage(const std::string& name, const std::string& sprite, float x, float y, float size,
                      const std::string& colour, Json extraFields = Json::object());

    /// A configurator on `object` pointing at the registry; `marked` ones follow the user's sliders.
    Id Configure(Id object, const std::string& type, Json fields, bool marked);
    /// An effect on `object` listed in the registry's `list` (so it follows the sliders).
    Id ListEffect(Id object, const std::string& type, Json fields, const std::string& list);
    /// An effect that runs on its own, in no list.
    Id AddEffect(Id object, const std::string& type, Json fields);

    /// The finished prefab document.
    Json Document();

private:
    Id TextCanvas();

    TemplateInfo info_;
    PrefabWriter prefab_{kTemplateLayer};
    Id root_ = 0;
    Id registry_ = 0;
    Id camera_ = 0;
    Id canvas_ = 0;
    Json texts_ = Json::array();
};

/// Shapes by kind.
Shape CircleShape(float radius, float thickness = 1.0f);
Shape EdgeShape(float halfLength);
Shape BoxShape(float width, float height);
Shape ConeShape(float angle, float radius = 0.0f);
/// A burst of `count` particles at `time` seconds of the cycle, repeated every `interval` (0 cycles: for ever).
Json BurstAt(float time, int count, int cycles = 1, float interval = 0.01f);

}  // namespace pulsereel::content
