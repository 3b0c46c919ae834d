/*
 * Supplies the types that the object file and bundle tests load by name. Each type has a static
 * Describe that lists its fields under the keys used in files, and a derived type pulls in its
 * base's list. RegisterFixtureTypes makes the two concrete components known and has to run before
 * any file that names them is loaded.
 */
#pragma once
// Component and record types that use every kind of reflected field.

#include <array>
#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/data/Reflection.h"

namespace pulsereel::test {

// The values start at 3, so an entry's position differs from its value: TopLeft is entry 0 but has
// value 3. Mixing up the two would show.
enum class Corner { TopLeft = 3, TopRight = 4, BottomLeft = 5 };
// The argument has no name and is not read; its type alone selects this overload.
inline std::array<EnumEntry<Corner>, 3> EnumEntries(Corner) {
    return {{{"TopLeft", Corner::TopLeft}, {"TopRight", Corner::TopRight}, {"BottomLeft", Corner::BottomLeft}}};
}

class Target : public Behaviour {
public:
    int hits = 0;
    static void Describe(FieldList<Target>& f) { f.Field("hits", &Target::hits); }
};

// A plain record, not a component: it is stored inside its owner's field and needs no
// registration.
struct Slot {
    std::string _PlaceHolder;
    std::vector<Handle<Target>> _Text;
    static void Describe(FieldList<Slot>& f) {
        f.Field("_PlaceHolder", &Slot::_PlaceHolder);
        f.Field("_Text", &Slot::_Text);
    }
};

class BeatBase : public Behaviour {
public:
    float bias = 10;
    // Differs from zero, so a test can see that a key absent from the file leaves the default in
    // place.
    float timeStep = 0.005f;
    static void Describe(FieldList<BeatBase>& f) {
        f.Field("bias", &BeatBase::bias);
        f.Field("timeStep", &BeatBase::timeStep);
    }
};

class AllKinds : public BeatBase {
public:
    bool flag = false;
    int count = 0;
    float amount = 0;
    std::string label;
    Corner corner = Corner::TopLeft;
    Vector2 offset;
    Vector3 scale{1, 1, 1};
    Quaternion spin = Quaternion::Identity();
    Color tint = Color::White();
    std::vector<float> steps;
    std::array<int, 3> triple{};
    Slot slot;
    std::vector<Slot> slots;
    Handle<GameObject> other;
    Handle<Target> target;
    std::vector<Handle<Target>> targets;
    std::shared_ptr<TextAsset> text;
    bool _IsAffectedToUserSetting = false;

    // Shared by all instances and not reset here, so a count read in a test includes earlier
    // wakes.
    static inline int awakeCount = 0;
    static inline bool sawTargetOnAwake = false;
    void Awake() override {
        ++awakeCount;
        // True only if the reference was filled in before Awake ran; a later wake overwrites the
        // result.
        sawTargetOnAwake = target != nullptr;
    }

    static void Describe(FieldList<AllKinds>& f) {
        // Brings in bias and timeStep; without it a file that sets them would be refused for an
        // unknown field.
        f.Inherit<BeatBase>();
        f.Field("flag", &AllKinds::flag);
        f.Field("count", &AllKinds::count);
        f.Field("amount", &AllKinds::amount);
        f.Field("label", &AllKinds::label);
        f.Field("corner", &AllKinds::corner);
        f.Field("offset", &AllKinds::offset);
        f.Field("scale", &AllKinds::scale);
        f.Field("spin", &AllKinds::spin);
        f.Field("tint", &AllKinds::tint);
        f.Field("steps", &AllKinds::steps);
        f.Field("triple", &AllKinds::triple);
        f.Field("slot", &AllKinds::slot);
        f.Field("slots", &AllKinds::slots);
        f.Field("other", &AllKinds::other);
        f.Field("target", &AllKinds::target);
        f.Field("targets", &AllKinds::targets);
        f.Field("text", &AllKinds::text);
        f.Field("_IsAffectedToUserSetting", &AllKinds::_IsAffectedToUserSetting);
    }
};

// BeatBase is left out, so a file cannot use it as a component type of its own. The fixtures call
// this before each test, so the same names are registered repeatedly in one process.
inline void RegisterFixtureTypes() {
    RegisterComponent<Target>("Target");
    RegisterComponent<AllKinds>("AllKinds");
}

}  // namespace pulsereel::test
