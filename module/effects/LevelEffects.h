#pragma once
// Beat-reactive effects that each drive one number of a component on their own
// object: light intensity, lens flare brightness, UI tone factor, grayscale
// amount (through GrayscaleEffectApplier) and image fill amount.

#include "module/effects/AudioSpecturmBase.h"

namespace pulsereel {

class Image;
class Light;
class LensFlare;
class Material;
class UiTone;

/// Pushes a grayscale amount into its image's material every frame, giving the
/// image the grayscale material on its first frame when it has another.
class GrayscaleEffectApplier final : public Behaviour {
public:
    float effect = 1;         ///< grayscale amount, 0 original .. 1 gray; default 1
    Material* mat = nullptr;  ///< the material last written (the image's own copy)

    static void Describe(FieldList<GrayscaleEffectApplier>& f);

protected:
    void Start() override;
    void Update() override;

private:
    Handle<Image> image_;
};

/// Brightens the light's intensity on beats.
class AudioSyncWithLight final : public AudioSpecturmBase {
public:
    float max = 0;  ///< beat intensity
    float min = 0;  ///< rest intensity
    bool _IsAffectedToUserSetting = false;

    void OnStart() override;
    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithLight>& f);

private:
    Routine LightIntensity(float _target);
    Handle<Light> light_;
};

/// Brightens the lens flare on beats.
class AudioSyncWithLensFlareBright final : public AudioSpecturmBase {
public:
    float max = 10;  ///< beat brightness
    float min = 0;   ///< rest brightness
    bool _IsAffectedToUserSetting = false;

    void OnStart() override;
    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithLensFlareBright>& f);

private:
    Routine FlareBrightness(float _target);
    Handle<LensFlare> flare_;
};

/// Raises the UI tone effect's factor on beats (the effect keeps it within 0..1).
class AudioSyncWithMtone final : public AudioSpecturmBase {
public:
    float max = 1;     ///< beat factor
    float min = 0.1f;  ///< rest factor
    bool _IsAffectedToUserSetting = false;

    void OnStart() override;
    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithMtone>& f);

private:
    Routine UIEffectToneLevel(float _target);
    Handle<UiTone> tone_;
};

/// Raises the grayscale amount of the object's GrayscaleEffectApplier on beats.
class AudioSyncWithGivenTone final : public AudioSpecturmBase {
public:
    float max = 1;     ///< beat amount
    float min = 0.1f;  ///< rest amount
    bool _IsAffectedToUserSetting = false;

    void OnStart() override;
    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithGivenTone>& f);

private:
    Routine UIEffectToneLevel(float _target);
    Handle<GrayscaleEffectApplier> applier_;
};

/// Fills the image further on beats (the image keeps its fill within 0..1).
class AudioSyncWithImageFillAmount final : public AudioSpecturmBase {
public:
    float max = 1;     ///< beat fill
    float min = 0.1f;  ///< rest fill
    bool _IsAffectedToUserSetting = false;

    void OnStart() override;
    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithImageFillAmount>& f);

private:
    Routine ImageFill(float _target);
    Handle<Image> image_;
};

}  // namespace pulsereel
