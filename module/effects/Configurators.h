#pragma once
// Configurators: authoring components of particle templates, one per effect
// kind. On its object's first frame a configurator adds its effect to the same
// object, copies its settings into it and, when the effect is to follow the
// user's sliders, registers it in the template's ParticleData. It acts once and
// keeps no link to the effect.

#include <vector>

#include "module/effects/ParticleData.h"

namespace pulsereel {

/// What every configurator shares. `Self` provides Configure(Effect&) and
/// kRegistryList, the ParticleData list a marked effect joins.
template <class Self, class Effect>
class EffectConfigurator : public Behaviour {
public:
    bool _IsAffectedToUserSetting = false;  ///< register the effect so the sliders retune it
    Handle<ParticleData> _ParticleData;     ///< the template's registry; none: never registered

protected:
    void Start() override {
        const Handle<Effect> effect = gameObject().template AddComponent<Effect>();
        static_cast<const Self&>(*this).Configure(*effect.Get());
        effect->_IsAffectedToUserSetting = _IsAffectedToUserSetting;
        if (_IsAffectedToUserSetting && _ParticleData) (_ParticleData.Get()->*Self::kRegistryList).push_back(effect);
    }

    template <class D>
    static void DescribeShared(FieldList<D>& f) {
        f.Field("_IsAffectedToUserSetting", &EffectConfigurator::_IsAffectedToUserSetting);
        f.Field("_ParticleData", &EffectConfigurator::_ParticleData);
    }
};

class AddInSynchronizeColor final : public EffectConfigurator<AddInSynchronizeColor, AudioSyncWithColor> {
public:
    static constexpr auto kRegistryList = &ParticleData::_SynchronizeColor;
    float Beats = 0;                                      ///< beat threshold
    bool UseWithoutSelf = false;                          ///< list mode
    std::vector<Color> beatColors;                        ///< beat colours
    Color restColor;                                      ///< rest colour; default (0, 0, 0, 0)
    std::vector<Handle<Image>> _ImageList;                ///< list mode targets
    std::vector<Handle<Text>> _TextList;                  ///< list mode targets
    std::vector<Handle<ParticleSystem>> _ParticleSystem;  ///< list mode targets
    std::vector<Handle<Light>> _Lights;                   ///< list mode targets

    void Configure(AudioSyncWithColor& effect) const;
    static void Describe(FieldList<AddInSynchronizeColor>& f);
};

class AddInSynchronizeFlare final : public EffectConfigurator<AddInSynchronizeFlare, AudioSyncWithLensFlareBright> {
public:
    static constexpr auto kRegistryList = &ParticleData::_SynchroniseFlare;
    float Beats = 0;            ///< beat threshold
    float beatBrightness = 10;  ///< beat brightness
    float restBrightness = 0;   ///< rest brightness

    void Configure(AudioSyncWithLensFlareBright& effect) const;
    static void Describe(FieldList<AddInSynchronizeFlare>& f);
};

class AddInSynchronizeGivenGrayscale final
    : public EffectConfigurator<AddInSynchronizeGivenGrayscale, AudioSyncWithGivenTone> {
public:
    static constexpr auto kRegistryList = &ParticleData::_SynchronizeGrayscaleToneMode;
    float Beats = 0;           ///< beat threshold
    float BeatAmount = 1;      ///< beat grayscale amount
    float RestAmount = 0.1f;   ///< rest grayscale amount

    void Configure(AudioSyncWithGivenTone& effect) const;
    static void Describe(FieldList<AddInSynchronizeGivenGrayscale>& f);
};

class AddInSynchronizeImageFill final
    : public EffectConfigurator<AddInSynchronizeImageFill, AudioSyncWithImageFillAmount> {
public:
    static constexpr auto kRegistryList = &ParticleData::_SynchronizeImageFill;
    float Beats = 0;          ///< beat threshold
    float BeatAmount = 1;     ///< beat fill
    float RestAmount = 0.1f;  ///< rest fill

    void Configure(AudioSyncWithImageFillAmount& effect) const;
    static void Describe(FieldList<AddInSynchronizeImageFill>& f);
};

class AddInSynchronizeLight final : public EffectConfigurator<AddInSynchronizeLight, AudioSyncWithLight> {
public:
    static constexpr auto kRegistryList = &ParticleData::_SynchronizeLight;
    float Beats = 0;          ///< beat threshold
    float beatIntensity = 0;  ///< beat intensity
    float restIntensity = 0;  ///< rest intensity

    void Configure(AudioSyncWithLight& effect) const;
    static void Describe(FieldList<AddInSynchronizeLight>& f);
};

class AddInSynchronizeParticle final
    : public EffectConfigurator<AddInSynchronizeParticle, AudioSyncWithParticleSimulation> {
public:
    static constexpr auto kRegistryList = &ParticleData::_ParticleLists;
    float Beats = 0;           ///< beat threshold
    float beatSimulation = 0;  ///< beat simulation speed
    float restSimulation = 0;  ///< rest simulation speed

    void Configure(AudioSyncWithParticleSimulation& effect) const;
    static void Describe(FieldList<AddInSynchronizeParticle>& f);
};

class AddInSynchronizeParticleNoice final
    : public EffectConfigurator<AddInSynchronizeParticleNoice, AudioSyncWithParticleNoice> {
public:
    static constexpr auto kRegistryList = &ParticleData::_ParticleNoiseList;
    float Beats = 0;      ///< beat threshold
    float beatNoice = 0;  ///< beat noise strength
    float restNoice = 0;  ///< rest noise strength
    Vector3 _beatNoice;   ///< beat strengths per axis; default (0, 0, 0)
    Vector3 _restNoice;   ///< rest strengths per axis; default (0, 0, 0)

    void Configure(AudioSyncWithParticleNoice& effect) const;
    static void Describe(FieldList<AddInSynchronizeParticleNoice>& f);
};

class AddInSynchronizeParticleSize final
    : public EffectConfigurator<AddInSynchronizeParticleSize, AudioSyncwithParticleSize> {
public:
    static constexpr auto kRegistryList = &ParticleData::_SynchronizeParticleSize;
    float Beats = 0;             ///< beat threshold
    Axis _SelectAxis = Axis::x;  ///< multipliers driven
    float beatSize = 0;          ///< beat multiplier
    float minValue = 0;          ///< rest multiplier

    void Configure(AudioSyncwithParticleSize& effect) const;
    static void Describe(FieldList<AddInSynchronizeParticleSize>& f);
};

class AddInSynchronizePosition final : public EffectConfigurator<AddInSynchronizePosition, AudioSyncWithGivenPos> {
public:
    static constexpr auto kRegistryList = &ParticleData::_SynchronizePosition;
    float Beats = 0;    ///< beat threshold
    float beatPos = 0;  ///< beat local y
    float restPos = 0;  ///< rest local y

    void Configure(AudioSyncWithGivenPos& effect) const;
    static void Describe(FieldList<AddInSynchronizePosition>& f);
};

class AddInSynchronizeRotation final : public EffectConfigurator<AddInSynchronizeRotation, AudioSyncWithRotation> {
public:
    static constexpr auto kRegistryList = &ParticleData::_SynchronizeRotation;
    float Beats = 0;         ///< beat threshold
    float beatSpeed = 0;     ///< beat spin speed, degrees per second
    float restSpeed = 0;     ///< rest spin speed, degrees per second
    bool ClockWise = false;  ///< spin the negative way

    void Configure(AudioSyncWithRotation& effect) const;
    static void Describe(FieldList<AddInSynchronizeRotation>& f);
};

class AddInSynchronizeScale final : public EffectConfigurator<AddInSynchronizeScale, AudioSyncWithGivenAxis> {
public:
    static constexpr auto kRegistryList = &ParticleData::_SynchronizeScales;
    float Beats = 0;                         ///< beat threshold
    Vector3 beatScale{1.01f, 1.01f, 1.01f};  ///< beat scale
    Vector3 restScale{1, 1, 1};              ///< rest scale
    Axiss _ScaleOnAxis = Axiss::All;         ///< axes the beat ramp writes

    void Configure(AudioSyncWithGivenAxis& effect) const;
    static void Describe(FieldList<AddInSynchronizeScale>& f);
};

class AddInSynchronizeUIGradient final
    : public EffectConfigurator<AddInSynchronizeUIGradient, AudioSyncWithGradiant> {
public:
    static constexpr auto kRegistryList = &ParticleData::_SynchronizeUIGradient;
    float Beats = 0;                                     ///< beat threshold
    bool IsSynchronizeOffset = false;                    ///< drive the offset
    bool IsSynchronizeVerticleHorizontalOffset = false;  ///< drive the two-axis offset
    bool IsSynchronizeRotation = false;                  ///< drive the rotation
    bool IsSynchronizeTwoColor = false;                  ///< carried into the effect
    bool IsSynchronizeFourColor = false;                 ///< carried into the effect
    float beatOffset = 0;                                ///< beat offset
    float restOffset = 0;                                ///< rest offset
    Vector2 VAndHBeatOffset;                             ///< beat two-axis offset; default (0, 0)
    Vector2 VAndHRestOffset;                             ///< rest two-axis offset; default (0, 0)
    RotationType Type = RotationType::BySpeed;           ///< how rotation reacts
    float beatRotation = 0;                              ///< beat spin speed or angle
    float restRotation = 0;                              ///< rest spin speed or angle

    void Configure(AudioSyncWithGradiant& effect) const;
    static void Describe(FieldList<AddInSynchronizeUIGradient>& f);
};

class AddInSynchronizeUiEffectToneMode final
    : public EffectConfigurator<AddInSynchronizeUiEffectToneMode, AudioSyncWithMtone> {
public:
    static constexpr auto kRegistryList = &ParticleData::_SynchronizeUiEffectToneMode;
    float Beats = 0;          ///< beat threshold
    float BeatAmount = 1;     ///< beat factor
    float RestAmount = 0.1f;  ///< rest factor

    void Configure(AudioSyncWithMtone& effect) const;
    static void Describe(FieldList<AddInSynchronizeUiEffectToneMode>& f);
};

class AddInSynchronizeVibration final
    : public EffectConfigurator<AddInSynchronizeVibration, AudioSyncWithRandomLocalPos> {
public:
    static constexpr auto kRegistryList = &ParticleData::_SynchronizeVibration;
    float Beat = 0;            ///< authored threshold; the effect keeps its own (10) until a slider sets it
    float beatVibration = 10;  ///< beat vibration radius
    float restVibration = 0;   ///< rest vibration radius

    void Configure(AudioSyncWithRandomLocalPos& effect) const;
    static void Describe(FieldList<AddInSynchronizeVibration>& f);
};

}  // namespace pulsereel
