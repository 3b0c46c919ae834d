#pragma once
// Puts a template into the preview: a built-in one copied from its record, or
// a downloaded one opened from its decrypted bundle over several frames, its
// materials rebound to the renderer's shaders. Every placed template gets the
// user's beat and speed settings, its cameras draw into the shared preview
// picture, and the export state learns how to rebuild it. Also makes the
// unlock panel's preview copy and moves the selection border between template
// buttons.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "module/catalogue/ParticlePrefab.h"

namespace pulsereel {

class BundleAssets;

class LoadTemplate final : public Behaviour {
public:
    static inline LoadTemplate* instance = nullptr;

    Handle<GameObject> particleSystem;  ///< the preview's template layer, parent of every loaded template

    /// Loads a built-in template now and selects its button.
    void LoadParticleTemplate(const ObjectTemplatePtr& particle, Handle<GameObject> particleBtn, int uid,
                              const ParticlePrefab& particlePrefab);
    /// Starts loading the template `prefabName` of the bundle at `bundlePath`.
    void LoadParticleAssetBundle(const std::string& uId, const std::string& bundlePath, const std::string& prefabName);
    /// Rebinds every material of the bundle to the renderer's shader of its name,
    /// or of the name that stands in for it.
    static void ReShaderMapping(BundleAssets& bundle);
    /// The unlock panel's copy of a template, under the preview layer, without beat settings.
    void LoadParticleTemplateForPreviewOnly(const ObjectTemplatePtr& particle, int uid);
    /// Moves the selection border to the template button `btnContainer`.
    void changeBorderSprite(Handle<GameObject> btnContainer);
    /// Puts a fresh copy of the template shown in place of the old one, with the
    /// user's settings and texts: the preview starts over with the song, as the
    /// export screen's copy does.
    void RestartShownTemplate();

    void Awake() override;
    void OnDestroy() override;
    static void Describe(FieldList<LoadTemplate>& f);

private:
    /// The multi-frame load of a downloaded template.
    Routine MakeAssetBundleCreateRequestAndLoad(std::string uid, std::string bundlePath, std::string prefabName);
    /// Replaces the template shown by a copy of `original`, tuned and drawing into the preview;
    /// the export state's texts become the template's placeholders.
    Handle<GameObject> PlaceInPreview(const ObjectTemplatePtr& original, bool logCameras);
    /// A tuned copy of `original` under the template layer, drawing into the preview.
    Handle<GameObject> PlaceTunedCopy(const ObjectTemplatePtr& original, bool logCameras);
    static void PlayIfStopped(const char* logText, bool withClipName);

    ObjectTemplatePtr shownOriginal_;  // what the template shown was copied from
};

}  // namespace pulsereel
