/*
 * Puts a chosen effect template into the editor's preview and keeps the editor and export state in
 * step with it. A ready object template goes straight to placement; a bundled one is first opened
 * by a coroutine, which renews its material shaders and then joins the same path. Placement
 * removes the previous copy, tunes the new one to the editor's beat settings, points its cameras
 * at the preview picture and gathers its placeholder texts. The original is remembered so that a
 * restart can copy it afresh. The editor, export, audio and projector singletons hold the shared
 * state and must exist before a template is loaded.
 */
#include "module/catalogue/LoadTemplate.h"

#include <exception>

#include "engine/data/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/bundle/BundleAssets.h"
#include "engine/render/ShaderRegistry.h"
#include "engine/ui/Image.h"
#include "module/catalogue/ParticleDataCollector.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/EditTextHelper.h"
#include "module/editor/Projector.h"
#include "module/editor/SettingController.h"
#include "module/effects/ParticleData.h"
#include "module/export/ExportController.h"
#include "module/shell/HostCalls.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/PlaceTemplate.h"

namespace pulsereel {

namespace {

/// The stand-in the renderer has for a shader name it lacks; empty when none.
std::string_view StandInShader(std::string_view name) {
    // Names are compared exactly, so "Particles/Additive (Soft)" maps while "Particles/Additive"
    // gives an empty view. The views refer to string literals and stay valid after the call.
    if (name == "Particles/Alpha Blended") return "Mobile/Particles/Alpha Blended";
    if (name == "Particles/Additive (Soft)") return "Mobile/Particles/Additive";
    return {};
}

/// The export state's text list: the placeholders of the template's text groups, in order.
void CollectPlaceholders(const ParticleData& registry) {
    std::vector<std::string>& texts = Required(ExportController::instance)._myTextData.data;
    // Emptied first, or the previous template's placeholders would stay in front and shift the
    // positions: groups with "A" and "B" must give exactly {"A", "B"}. A template with no groups
    // leaves the list empty.
    texts = {};
    for (const UserTextList& group : registry._Texts) texts.push_back(group._PlaceHolder);
}

// The picture is read from the projector at the time of the call, so a freshly placed copy needs
// its own call before its cameras draw there. Empty camera slots are skipped.
void PointCamerasAtPreview(const ParticleData& registry, bool logEach) {
    const RenderTargetPtr& picture = Required(Projector::instance).rednTexture;
    for (const Handle<Camera>& camera : registry._Camera) {
        if (!camera) continue;
        camera->targetTexture = picture;
        if (logEach) Log::Info("Texture Attached to lline renderer");
    }
}

// Either panel may be absent. A load that shows the panels must hide them again on each way out.
void ShowLoadingPanels(bool shown) {
    SettingController& editor = Required(SettingController::instance);
    for (const Handle<GameObject>& panel : {editor._PreviewLoadingPanel, editor._PreviewLoadingPanel1})
        if (panel) panel->SetActive(shown);
}

}  // namespace

void LoadTemplate::Awake() { instance = this; }

// Clears the pointer only if it still names this object; a later instance whose Awake has already
// replaced it stays registered.
void LoadTemplate::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Does nothing unless the editor's isPlaying flag is set. The player's current clip is kept; only
// the time scale is reset to 1 and playback started.
void LoadTemplate::PlayIfStopped(const char* logText, bool withClipName) {
    if (!Required(SettingController::instance).isPlaying) return;
    Time::SetTimeScale(1);
    AudioSource& player = Required(Required(AudioHelperMain::instance).audioSourceAndroid);
    Log::Info(std::string(logText) + (withClipName && player.clip ? player.clip->name() : std::string()));
    player.Play();
}

// Placement for a newly chosen template: the old copy goes, and the text list is overwritten with
// the new template's placeholders. The copy must carry a ParticleData on its root object.
Handle<GameObject> LoadTemplate::PlaceInPreview(const ObjectTemplatePtr& original, bool logCameras) {
    SettingController& editor = Required(SettingController::instance);
    if (editor.selectedParticleTemplate) Destroy(editor.selectedParticleTemplate);
    Handle<GameObject> copy = PlaceTunedCopy(original, logCameras);
    CollectPlaceholders(Required(copy->GetComponent<ParticleData>()));
    return copy;
}

// The part shared by first placement and restart. It neither removes the old copy nor touches the
// text list; callers handle both. Remembering the original here is what lets RestartShownTemplate
// work later.
Handle<GameObject> LoadTemplate::PlaceTunedCopy(const ObjectTemplatePtr& original, bool logCameras) {
    SettingController& editor = Required(SettingController::instance);
    Handle<GameObject> copy = PlaceUnder(Required(original), Required(particleSystem).transform());
    editor.selectedParticleTemplate = copy;
    shownOriginal_ = original;
    ParticleData& registry = Required(copy->GetComponent<ParticleData>());
    editor.ApplyBeatSettingForParticles(registry);
    editor.SimulationController();
    PointCamerasAtPreview(registry, logCameras);
    return copy;
}

// Replaces the copy on screen with a fresh one from the same original; does nothing when no
// template is shown.
void LoadTemplate::RestartShownTemplate() {
    SettingController& editor = Required(SettingController::instance);
    if (!editor.selectedParticleTemplate || !shownOriginal_) return;
    // At once: the old copy must not draw beside the new one in this frame.
    DestroyImmediate(editor.selectedParticleTemplate);
    // PlaceInPreview would reset the text list to the placeholders. Going past it keeps the
    // current texts, which are then handed to the text helper for the new copy.
    PlaceTunedCopy(shownOriginal_, false);
    if (EditTextHelper::instance != nullptr)
        EditTextHelper::instance->LoadText(Required(ExportController::instance)._myTextData.data);
}

void LoadTemplate::LoadParticleTemplate(const ObjectTemplatePtr& particle, Handle<GameObject> particleBtn, int uid,
                                        const ParticlePrefab& particlePrefab) {
    ExportController& state = Required(ExportController::instance);
    state.particleToUnlock = uid;
    // Marks the choice as one that does not come from a bundle, since the object template is
    // already at hand.
    state.shouldLoadPartileFromBundle = false;
    state.particlePrefab = particlePrefab;
    // A song the user picked that is still loading starts by itself; the built-in one
    // must not play (and stir the beat effects) in the meantime, or the preview would
    // no longer be what the export records from the song's start.
    AudioHelperMain& songs = Required(AudioHelperMain::instance);
    if (Required(SettingController::instance).isPlaying && !songs.IsLoadingSong()) {
        Time::SetTimeScale(1);
        AudioSource& player = Required(songs.audioSourceAndroid);
        Log::Info("path::::::333333:" + (player.clip ? player.clip->name() : std::string()));
        player.clip = songs.audioClip1;
        player.Play();
    }
    // The export state names the object template, not the copy: the export screen copies it again.
    state.selectedParticle = particle;
    PlaceInPreview(particle, false);
    changeBorderSprite(std::move(particleBtn));
}

// Closes the bundle held by the export state, then starts the load. The closing happens even when
// the new path is empty, in which case the panels are hidden again and nothing is loaded.
void LoadTemplate::LoadParticleAssetBundle(const std::string& uId, const std::string& bundlePath, const std::string& prefabName) {
    ShowLoadingPanels(true);
    // The template on screen was copied from the old bundle and stays as it is.
    if (const auto& held = Required(ExportController::instance).particleBundle) held->Unload(false);
    if (bundlePath.empty()) {
        Log::Info("No bundle path for template " + uId);
        ShowLoadingPanels(false);
        return;
    }
    StartCoroutine("MakeAssetBundleCreateRequestAndLoad", MakeAssetBundleCreateRequestAndLoad(uId, bundlePath, prefabName));
}

// The strings are taken by value because the coroutine goes on after its caller has returned, when
// references could dangle. A failed open or a missing prefab still reaches the host call and the
// hiding of the panels at the end.
Routine LoadTemplate::MakeAssetBundleCreateRequestAndLoad(std::string uid, std::string bundlePath, std::string prefabName) {
    Log::Info("Prefab Name : " + prefabName + " Bundle Path : " + bundlePath);
    AssetBundleCreateRequest open = AssetBundle::LoadFromFileAsync(bundlePath);
    while (!open.isDone()) co_await NextFrame();
    const std::shared_ptr<AssetBundle> bundle = open.result();
    if (!bundle) {
        Log::Info("Bundle file loaded from storage but cannot generate.");
    } else {
        SettingController& editor = Required(SettingController::instance);
        // LoadParticleAssetBundle normally has closed this bundle already, as both fields are
        // given the same one below. It can still be open if a second load began before the first
        // had opened its file.
        if (editor.inProcessAssetBundle && !editor.inProcessAssetBundle->IsUnloaded()) editor.inProcessAssetBundle->Unload(true);
        editor.inProcessAssetBundle = bundle;
        Required(ExportController::instance).particleBundle = bundle;

        auto assets = std::make_shared<BundleAssets>(bundle);
        BundleTemplateRequest request = assets->LoadTemplateAsync(prefabName);
        // Runs before the copy is placed, so the template first appears with its shaders already
        // replaced.
        ReShaderMapping(*assets);
        while (!request.isDone()) co_await NextFrame();
        if (request.asset()) {
            // A template that cannot be placed must not end the coroutine here, or the host would
            // not be told and the loading panels would stay up.
            try {
                PlaceInPreview(request.asset(), true);
            } catch (const std::exception& error) {
                Log::Info("Bundle template cannot be placed: " + std::string(error.what()));
            }
        }
    }
    // Reached after success and failure alike. Without a host the removal is only logged, and an
    // exception from the call is caught so the panels are still hidden.
    try {
        if (Application::IsHostAttached())
            HostCalls::CallBridge(host::kRemoveParticleTag, {HostCalls::Activity(), uid});
        else
            Log::Info("New particle tag is removed for UId :- " + uid);
    } catch (const std::exception& error) {
        Log::Info(std::string("Error Launch1 ") + error.what());
    }
    ShowLoadingPanels(false);
}

void LoadTemplate::ReShaderMapping(BundleAssets& bundle) {
    const ShaderRegistry& shaders = ShaderRegistry::BuiltIn();
    for (const std::shared_ptr<Material>& material : bundle.Materials()) {
        const std::string name = material->shaderName();
        const Shader* shader = shaders.Find(name);
        if (shader == nullptr) {
            if (const std::string_view standIn = StandInShader(name); !standIn.empty())
                shader = shaders.Find(standIn);
            else
                Log::Info(" Shader Found Null and no applied.! " + name);
        }
        if (shader != nullptr) {
            material->SetShader(shader);
            Log::Info("Done with shader apply process.!");
        } else {
            Log::Warning("unable to refresh shader: " + name + " in material " + material->name);
        }
    }
}

// Places a copy under the separate preview parent and leaves the selected template, its remembered
// original and the text list alone. Unlike the main path, it accepts a template without
// ParticleData.
void LoadTemplate::LoadParticleTemplateForPreviewOnly(const ObjectTemplatePtr& particle, int uid) {
    Required(ExportController::instance).particleToUnlock = uid;
    PlayIfStopped("path::::::77877777:", false);
    SettingController& editor = Required(SettingController::instance);
    editor.selectedParticleData = PlaceUnder(Required(particle), Required(editor.previewSystem).transform());
    if (Handle<ParticleData> registry = editor.selectedParticleData->GetComponent<ParticleData>())
        PointCamerasAtPreview(*registry, false);
}

// The old button is unmarked before the new one is marked, so tapping the selected button again
// leaves it marked. An empty handle just clears the selection.
void LoadTemplate::changeBorderSprite(Handle<GameObject> btnContainer) {
    Log::Info("Particl btnContainer is :- " + (btnContainer ? btnContainer->name : std::string()));
    PlayIfStopped("path::::::8888888:", true);
    SettingController& editor = Required(SettingController::instance);
    if (editor.selectedParticle)
        if (Handle<ParticleDataCollector> old = editor.selectedParticle->GetComponent<ParticleDataCollector>(); old && old->Border)
            old->Border->sprite = editor.particleUnSelectBorder;
    editor.selectedParticle = btnContainer;
    if (btnContainer)
        if (Handle<ParticleDataCollector> button = btnContainer->GetComponent<ParticleDataCollector>(); button && button->Border)
            button->Border->sprite = editor.particleSelectedBorder;
}

void LoadTemplate::Describe(FieldList<LoadTemplate>& f) { f.Field("particleSystem", &LoadTemplate::particleSystem); }

}  // namespace pulsereel
