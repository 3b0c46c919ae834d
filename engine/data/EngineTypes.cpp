/*
 * Connects the engine's own types to the data layer: field lists for the transform and the mixer
 * file, the audio component, and loaders that turn prefab, audio and mixer files into assets. One
 * guarded entry point runs the registrations once, after which files can name these types.
 */
#include "engine/data/EngineTypes.h"

#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/data/Assets.h"
#include "engine/data/ObjectFile.h"
#include "engine/data/ObjectTemplate.h"

namespace pulsereel {
namespace {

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

struct MixerFile {
    std::string name = "Mixer";
    std::vector<MixerGroupFile> groups;
    static void Describe(FieldList<MixerFile>& f) {
        f.Field("name", &MixerFile::name);
        f.Field("groups", &MixerFile::groups);
    }
};

void RegisterTransform() {
    // Transform itself is registered by the engine core; its fields are added here.
    const ComponentType& transform = ComponentTypes::Register<Transform>("Transform");
    // Static because the component type is handed the address of record, which must outlive this
    // call. The fields are filled in before record is built from them.
    static std::vector<FieldInfo> fields;
    FieldList<Transform> list(fields);
    DescribeTransform(list);
    static const RecordType record{"Transform", fields};
    // Field access works on a void pointer, so the cast to Transform has to happen here, while the
    // static type is still known.
    SetComponentFields(transform, &record, [](Component& c) -> void* { return static_cast<Transform*>(&c); });
}

void RegisterLoaders() {
    Assets::RegisterLoader<ObjectTemplate>({".prefab"}, [](const std::filesystem::path& file) {
        // For "props/Lamp.prefab" the template is named "Lamp", and "Lamp.prefab" is the origin
        // shown in errors.
        return std::make_shared<ObjectTemplate>(ReadObjectFile(file, file.filename().string()), file.stem().string(),
                                                file.filename().string());
    });
    Assets::RegisterLoader<AudioClip>({".mp3", ".m4a", ".aac", ".ogg", ".opus", ".flac", ".wav"},
                                            [](const std::filesystem::path& file) {
                                                AudioDecodeResult decoded = DecodeAudioFile(file, AudioFormat{});
                                                if (!decoded.clip) throw DataError(file.filename().string() + ": " + decoded.error);
                                                // Drops const only to fit the loader's signature;
                                                // ownership is shared and the clip isn't copied.
                                                return std::const_pointer_cast<AudioClip>(decoded.clip);
                                            });
    Assets::RegisterLoader<AudioMixer>({".mixer"}, [](const std::filesystem::path& file) {
        MixerFile description;
        LoadRecord(description, ReadObjectFile(file, file.filename().string()));
        auto mixer = std::make_shared<AudioMixer>(description.name);
        // Groups are added in the order the file lists them.
        for (const MixerGroupFile& group : description.groups) mixer->AddGroup(group.name, group.exposed);
        return mixer;
    });
}

}  // namespace

void RegisterEngineTypes() {
    // The static's initializer runs once, even with concurrent callers, and runs again on the next
    // call if it threw. Nothing inside may call RegisterEngineTypes, since re-entering the
    // initializer is undefined.
    static const bool registered = [] {
        RegisterTransform();
        RegisterComponent<AudioSource>("AudioSource");
        RegisterLoaders();
        return true;
    }();
    (void)registered;
}

}  // namespace pulsereel
