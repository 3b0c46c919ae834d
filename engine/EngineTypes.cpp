/*
 * Tells the data layer which component types it can build by name and which asset files it can
 * load by extension. RegisterEngineTypes is the way in: its first call registers Transform with
 * its fields, then the other components, then the asset loaders, and later calls change nothing.
 * The loaders run afterwards, when an asset is asked for; they read a file, check it and return a
 * shared asset, reporting bad content as a DataError that starts with the file's name. Sprite
 * loaders fetch their picture through Assets again, so one load can set off another.
 */
#include "engine/data/EngineTypes.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/media/FileBytes.h"
#include "engine/media/ImageDecoder.h"
#include "engine/particles/LensFlare.h"
#include "engine/particles/Light.h"
#include "engine/particles/LineRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/RenderRuntime.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Controls.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PerspectiveTurn.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace pulsereel {
namespace {

// Binds data names to Transform's members from outside the class; RegisterTransform runs it to
// fill the field list.
void DescribeTransform(FieldList<Transform>& f) {
    f.Field("localPosition", &Transform::localPosition);
    f.Field("localRotation", &Transform::localRotation);
    f.Field("localScale", &Transform::localScale);
}

/// A mixer file: {"name": "Main", "groups": [{"name": "Music", "exposed": "musicVol"}]}.
struct MixerGroupFile {
    std::string name;
    std::string exposed;
    static void Describe(FieldList<MixerGroupFile>& f) {
        f.Field("name", &MixerGroupFile::name);
        f.Field("exposed", &MixerGroupFile::exposed);
    }
};

// A passing record for the mixer loader, which fills it from the file, copies the name and groups
// into an AudioMixer and drops it. Groups are described by MixerGroupFile's own Describe.
struct MixerFile {
    std::string name = "Mixer";
    std::vector<MixerGroupFile> groups;
    static void Describe(FieldList<MixerFile>& f) {
        f.Field("name", &MixerFile::name);
        f.Field("groups", &MixerFile::groups);
    }
};

// Reading and decoding fail in different ways: a read reports a non-empty error string, a decode
// leaves the texture null. Both become a DataError here. The texture is named after the file
// without its extension, so "dust.png" gives "dust".
std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file) {
    const FileBytes read = ReadFileBytes(file);
    if (!read.error.empty()) throw DataError(file.filename().string() + ": " + read.error);
    DecodedImage decoded = DecodeImage(read.bytes);
    if (!decoded.texture) throw DataError(file.filename().string() + ": " + decoded.error);
    decoded.texture->name = file.stem().string();
    return decoded.texture;
}

// Must run once only, because the static field vector keeps its entries between calls. The guard
// in RegisterEngineTypes sees to that.
void RegisterTransform() {
    // Transform itself is registered by the engine core; its fields are added here.
    const ComponentType& transform = ComponentTypes::Register<Transform>("Transform");
    static std::vector<FieldInfo> fields;
    FieldList<Transform> list(fields);
    DescribeTransform(list);
    // Passed on by address below, so it has to outlive this call. It is built after
    // DescribeTransform has filled the fields.
    static const RecordType record{"Transform", fields};
    // The cast to Transform comes before the conversion to void*, so the pointer is the address of
    // the Transform itself. The field list's member pointers apply to that type, and a base class
    // address need not be the same.
    SetComponentFields(transform, &record, [](Component& c) -> void* { return static_cast<Transform*>(&c); });
}

/// A sprite over a whole picture file, sharing the picture's texture asset.
std::shared_ptr<Sprite> LoadPictureSprite(const std::filesystem::path& file) {
    // Assets are asked for by a path relative to the content root, with forward slashes on every
    // platform, the same form a flipbook's "texture" entry uses.
    const std::string path = std::filesystem::relative(file, Assets::ContentRoot()).generic_string();
    auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(Assets::Load<Texture>(path)));
    sprite->name = file.stem().string();
    return sprite;
}

/// Tiles along a flipbook's side at most: far more than any flipbook needs.
constexpr int kMaxSpriteTiles = 64;

/// A flipbook over a picture of equal tiles:
/// {"texture": "sprites/layers/dust.png", "columns": 4, "rows": 3, "count": 12, "framesPerSecond": 12}
/// ("count" defaults to every tile).
std::shared_ptr<Sprite> LoadFlipbookSprite(const std::filesystem::path& file) {
    const std::string origin = file.filename().string();
    const nlohmann::json document = ReadObjectFile(file, origin);
    // Looks up a required key. The checks come first because reading a missing key from a const
    // JSON object is undefined behaviour in nlohmann::json. The result refers into the document,
    // so it must not outlive it.
    const auto field = [&](const char* key) -> const nlohmann::json& {
        if (!document.is_object() || !document.contains(key)) throw DataError(origin + ": needs \"" + key + "\"");
        return document[key];
    };
    const nlohmann::json& texture = field("texture");
    if (!texture.is_string()) throw DataError(origin + ": \"texture\" must be a path");
    const int columns = reflection::ReadInt(field("columns")), rows = reflection::ReadInt(field("rows"));
    // Beyond refusing absurd files, this keeps the divisions below from dividing by zero and holds
    // columns * rows to 64 * 64 = 4096, so the product cannot overflow.
    if (columns < 1 || rows < 1 || columns > kMaxSpriteTiles || rows > kMaxSpriteTiles)
        throw DataError(origin + ": \"columns\" and \"rows\" must be 1 to " + std::to_string(kMaxSpriteTiles));
    // The document is known to be an object by now, since the field lookups above passed. A 4 by 3
    // picture has 12 tiles by default; a "count" of 10 leaves two of them out, and 13 is refused.
    const int count = document.contains("count") ? reflection::ReadInt(document["count"]) : columns * rows;
    if (count < 1 || count > columns * rows) throw DataError(origin + ": \"count\" must be 1 to the number of tiles");
    const float rate = reflection::ReadFloat(field("framesPerSecond"));
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    // Infinity passes the first test and needs the second. A rate of 0 is accepted.
    if (!(rate >= 0.0f) || !std::isfinite(rate)) throw DataError(origin + ": \"framesPerSecond\" must be 0 or more");
    auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(Assets::Load<Texture>(texture.get<std::string>())));
    // The rectangle is narrowed from the whole picture to the size of one tile. The division is in
    // whole pixels: a picture 512 wide with 3 columns gives tiles of 170, and the last 2 pixels
    // belong to none.
    sprite->rect = {0.0f, 0.0f, static_cast<float>(sprite->texture->width() / columns),
                    static_cast<float>(sprite->texture->height() / rows)};
    // Rows are not stored; they matter only for the tile height above and the limit on the count.
    sprite->frames = {.columns = columns, .count = count, .framesPerSecond = rate};
    sprite->name = file.stem().string();
    return sprite;
}

void RegisterLoaders() {
    Assets::RegisterLoader<Texture>({".png", ".jpg", ".jpeg"}, LoadTexture);
    // Picture extensions are registered for both Texture and Sprite, so the asset type asked for
    // decides which loader runs. A ".sprite" file is a flipbook description, and the other
    // extensions give a sprite over the whole picture.
    Assets::RegisterLoader<Sprite>({".png", ".jpg", ".jpeg", ".sprite"}, [](const std::filesystem::path& file) {
        return file.extension() == ".sprite" ? LoadFlipbookSprite(file) : LoadPictureSprite(file);
    });
    Assets::RegisterLoader<Material>({".mat"}, [](const std::filesystem::path& file) {
        const std::string origin = file.filename().string();
        return ParseMaterial(ReadObjectFile(file, origin), file.stem().string(), origin, {});
    });
    // An off-screen picture that cameras draw into and picture elements show:
    // {"width": 720, "height": 1280, "depth": 24}.
    Assets::RegisterLoader<RenderTarget>({".rendertexture"}, [](const std::filesystem::path& file) {
        const nlohmann::json document = ReadObjectFile(file, file.filename().string());
        const auto side = [&](const char* key) {
            if (!document.is_object() || !document.contains(key)) throw DataError(file.filename().string() + ": needs \"" + key + "\"");
            return reflection::ReadInt(document[key]);
        };
        const int width = side("width"), height = side("height");
        // Depth is optional and falls back to 0, while width and height must be present.
        const int depth = document.contains("depth") ? reflection::ReadInt(document["depth"]) : 0;
        // The device is looked up when a file is loaded, not when the loader is registered. It
        // also decides whether the size is possible: a null target becomes a DataError.
        RenderTargetPtr target = RenderRuntime::Current().device().CreateRenderTarget(width, height, depth);
        if (!target) throw DataError(file.filename().string() + ": a picture of that size cannot be made");
        return target;
    });
    Assets::RegisterLoader<Font>({".ttf", ".otf"}, [](const std::filesystem::path& file) {
        std::shared_ptr<Font> font = Font::Load(file.string());
        if (!font) throw DataError(file.filename().string() + ": not a font");
        return font;
    });
    Assets::RegisterLoader<ObjectTemplate>({".prefab"}, [](const std::filesystem::path& file) {
        return std::make_shared<ObjectTemplate>(ReadObjectFile(file, file.filename().string()), file.stem().string(),
                                                file.filename().string());
    });
    Assets::RegisterLoader<AudioClip>({".mp3", ".m4a", ".aac", ".ogg", ".opus", ".flac", ".wav"},
                                            [](const std::filesystem::path& file) {
                                                AudioDecodeResult decoded = DecodeAudioFile(file, AudioFormat{});
                                                if (!decoded.clip) throw DataError(file.filename().string() + ": " + decoded.error);
                                                // The decoder hands out a pointer to a const clip,
                                                // but the loader returns a non-const one. The cast
                                                // shares ownership of the same clip, so no samples
                                                // are copied.
                                                return std::const_pointer_cast<AudioClip>(decoded.clip);
                                            });
    Assets::RegisterLoader<AnimatorController>({".controller"}, AnimatorController::Load);
    Assets::RegisterLoader<AudioMixer>({".mixer"}, [](const std::filesystem::path& file) {
        // Groups are added to the mixer in the order the file lists them.
        MixerFile description;
        LoadRecord(description, ReadObjectFile(file, file.filename().string()));
        auto mixer = std::make_shared<AudioMixer>(description.name);
        for (const MixerGroupFile& group : description.groups) mixer->AddGroup(group.name, group.exposed);
        return mixer;
    });
}

}  // namespace

void RegisterEngineTypes() {
    // The initialiser of a function-local static runs once, even when several threads arrive
    // together; the others wait for it. If something inside throws, the static stays unset and the
    // next call runs the whole block again.
    static const bool registered = [] {
        RegisterTransform();
        RegisterComponent<AudioSource>("AudioSource");
        RegisterComponent<Camera>("Camera");
        RegisterComponent<SpriteRenderer>("SpriteRenderer");
        RegisterComponent<RectTransform>("RectTransform");
        RegisterComponent<Canvas>("Canvas");
        RegisterComponent<CanvasScaler>("CanvasScaler");
        RegisterComponent<Image>("Image");
        RegisterComponent<RawImage>("RawImage");
        RegisterComponent<Text>("Text");
        RegisterComponent<RichText>("RichText");
        RegisterComponent<Button>("Button");
        RegisterComponent<Slider>("Slider");
        RegisterComponent<ScrollRect>("ScrollRect");
        RegisterComponent<RectMask>("RectMask");
        RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
        RegisterComponent<Animator>("Animator");
        // This name and the next are spelled with "UI" where the classes have "Ui", so data must
        // use the string and not the class name.
        RegisterComponent<UiGradient>("UIGradient");
        RegisterComponent<UiTone>("UITone");
        RegisterComponent<PerspectiveTurn>("PerspectiveTurn");
        RegisterComponent<ParticleSystem>("ParticleSystem");
        RegisterComponent<ParticleSystemRenderer>("ParticleSystemRenderer");
        RegisterComponent<LineRenderer>("LineRenderer");
        RegisterComponent<Light>("Light");
        RegisterComponent<LensFlare>("LensFlare");
        RegisterLoaders();
        return true;
    }();
    (void)registered;
}

}  // namespace pulsereel
