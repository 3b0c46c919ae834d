/*
 * Builds the export composition from ExportController's state and starts it together with the
 * song. Start runs Assemble, which picks the picture, places the background and then the template,
 * either at once or through LoadAssetBundle, and launches LoadAudio. When the song is ready,
 * LoadAudio calls PlayAndRecord, which posts StartWithSong to wake the held objects, play and
 * capture. The background must be placed before LoadAudio is launched, because that routine
 * receives the slideshow handle it sets.
 */
#include "module/export/ApplyExportSetting.h"

#include <exception>
#include <stdexcept>

#include "engine/audio/AudioClipRequest.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/RichText.h"
#include "engine/data/Assets.h"
#include "engine/bundle/BundleAssets.h"
#include "module/ads/ADManager.h"
#include "module/editor/BeatCuts.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/LayerManagement.h"
#include "module/editor/ThemeDetails.h"
#include "module/editor/TransactionManager.h"
#include "module/effects/ParticleData.h"
#include "module/export/CaptureController.h"
#include "module/export/ExportController.h"
#include "module/export/OnVideoStopHandler.h"
#include "module/shell/NumberText.h"
#include "module/shell/PlaceTemplate.h"
#include "module/shell/Toasts.h"

namespace pulsereel {

namespace {

/// bias = beat for every effect of the list that follows the user's settings.
template <class List>
void ApplyBeat(const List& effects, float beat) {
    // Empty entries are skipped, and an effect whose flag is off keeps the bias it came with.
    for (const auto& effect : effects)
        if (effect && effect->_IsAffectedToUserSetting) effect->bias = beat;
}

}  // namespace

void ApplyExportSetting::Start() {
    // An exception ends the assembly at the step that threw and is only logged, so the banner
    // request below still runs.
    try {
        Assemble();
    } catch (const std::exception& failure) {
        Log::Info(std::string(" Found an error on Start Method :- ") + failure.what());
    }
    if (ADManager::Instance != nullptr && ADManager::Instance->googleHanlder) ADManager::Instance->googleHanlder->RequestBanner();
}

void ApplyExportSetting::OnDestroy() {
    // Clears the pointer only while it still names this object, so a newer screen that has already
    // registered itself is not lost.
    if (instance == this) instance = nullptr;
}

void ApplyExportSetting::Assemble() {
    ExportController& state = Required(ExportController::instance);
    // Undoes any pause or slow motion left by an earlier screen, which would otherwise carry over
    // into the composition.
    Time::SetTimeScale(1);
    Screen::SetSleepTimeout(ScreenState::kNeverSleep);
    instance = this;

    Required(LayerManagement::instance).SetOnExport(*layerImage);

    // Null for a quality other than 360, 480 or 720; the cameras and the on-screen image then keep
    // the targets they already have.
    const RenderTargetPtr picture = PictureForQuality();
    if (picture) {
        cam->targetTexture = picture;
        if (overlayCam) overlayCam->targetTexture = picture;
        rawImg->target = picture;
    }
    picture_ = picture;

    waterMarkPanel->SetActive(!state.shouldRemoveWatermark);
    // The removal counts for one export: it is cleared once read, so the next export shows the
    // watermark unless the flag is set again.
    state.shouldRemoveWatermark = false;

    // Still until the song starts (the copies wake, but take no step).
    Theme->SetActive(false);
    parentGO->SetActive(false);
    PlaceBackground(picture);

    // A bundled template needs several frames to load, so the routine places it later using
    // picture_; any other template is placed right here.
    if (state.shouldLoadPartileFromBundle) {
        StartCoroutine("LoadAssetBundle", LoadAssetBundle(state.particleBundle, state.prefabName));
    } else {
        PlaceTemplate(Required(state.selectedParticle), picture);
    }

    Log::Info("0");
    Log::Info("ExportController.instance.audioPath is" + state.audioPath);
    // The slideshow handle is copied at this call, so a later change to imgSetupManager would not
    // reach the routine.
    StartCoroutine("LoadAudio", LoadAudio(state.audioPath, imgSetupManager));
    Log::Info("1");
}

void ApplyExportSetting::PlaceBackground(const RenderTargetPtr& /*picture*/) {
    ExportController& state = Required(ExportController::instance);
    // Several photos use a transition and a single photo uses a theme; the return at the end of
    // this branch keeps the two from being placed together.
    if (state.selectedMultipleImage) {
        Handle<GameObject> transition = PlaceUnder(Required(state.transactionData), Theme->transform());
        imgSetupManager = transition->GetComponent<ImageSetupManager>();
        ImageSetupManager& slideshow = *imgSetupManager;
        // Stops at the shorter of the two lists. With five slots and three photos, slots 0 to 2
        // get photos and slots 3 and 4 keep their own sprites.
        for (std::size_t slot = 0; slot < slideshow.lstOFImage.size() && slot < state.id.size(); ++slot)
            for (const Handle<Image>& image : slideshow.lstOFImage[slot]._Image)
                if (image) image->sprite = state.id[slot];
        ApplyTrasncationSettings(slideshow);
        return;
    }
    Handle<GameObject> theme = PlaceUnder(Required(state.selectedTheme), Theme->transform());
    ThemeDetails& details = *theme->GetComponent<ThemeDetails>();
    // Without a chosen photo the theme keeps the sprites it was made with.
    if (state.selectedImageSprite)
        for (const UserImageList& slot : details.lstOfUserImage)
            for (const Handle<Image>& image : slot._Images)
                if (image) image->sprite = state.selectedImageSprite;
    // Independent of the photo above: the material goes on every user image of the theme, even
    // when no sprite was replaced.
    if (details.isTextUnlocked)
        for (const UserImageList& slot : details.lstOfUserImage)
            for (const Handle<Image>& image : slot._Images)
                if (image) image->sharedMaterial = state.lightMaterial;
    ApplyThemeSettings(details);
}

void ApplyExportSetting::PlaceTemplate(ObjectTemplate& original, const RenderTargetPtr& picture) {
    Handle<GameObject> particle = PlaceUnder(original, parentGO->transform());
    // Settings, texts and camera targets go to the copy's registry, not the original's. The
    // template's root must carry a ParticleData, since the registry is dereferenced without a
    // check.
    Handle<ParticleData> registry = particle->GetComponent<ParticleData>();
    ApplyPaticlesSettings(*registry);
    ApplyText(registry.Get());
    if (picture)
        for (const Handle<Camera>& camera : registry->_Camera)
            if (camera) camera->targetTexture = picture;
}

RenderTargetPtr ApplyExportSetting::PictureForQuality() const {
    switch (ExportController::instance->exportResolution) {
        case 360: return rend360;
        case 480: return rend480;
        case 720: return rend720;
        default: return nullptr;
    }
}

void ApplyExportSetting::ApplyPaticlesSettings(ParticleData& registry) {
    const ExportController& state = Required(ExportController::instance);
    // This list is handled apart from the others: the simulation effect is looked up on each
    // entry's object and takes the user's beat value whatever its _IsAffectedToUserSetting says.
    // It also gets the user's speed as max, while min stays as the template set it. Entries
    // without the effect are passed over.
    for (const auto& entry : registry._ParticleLists) {
        if (!entry) continue;
        if (auto simulation = entry->gameObject().GetComponent<AudioSyncWithParticleSimulation>()) {
            simulation->bias = state.beatValue;
            simulation->max = state.simulationValue;
        }
    }
    const float beat = state.beatValue;
    ApplyBeat(registry._ParticleNoiseList, beat);
    ApplyBeat(registry._SynchroniseFlare, beat);
    ApplyBeat(registry._SynchronizeColor, beat);
    ApplyBeat(registry._SynchronizeImageFill, beat);
    ApplyBeat(registry._SynchronizeLight, beat);
    ApplyBeat(registry._SynchronizeScales, beat);
    ApplyBeat(registry._SynchronizeVibration, beat);
    ApplyBeat(registry._SynchronizeUiEffectToneMode, beat);
    ApplyBeat(registry._SynchronizeGrayscaleToneMode, beat);
    ApplyBeat(registry._SynchronizeRotation, beat);
    ApplyBeat(registry._SynchronizePosition, beat);
    ApplyBeat(registry._SynchronizeParticleSize, beat);
    ApplyBeat(registry._SynchronizeUIGradient, beat);
}

void ApplyExportSetting::ApplyThemeSettings(ThemeDetails& theme) {
    const float beat = ExportController::instance->beatValue;
    // The lambda is generic because the lists hold different effect types, each of which needs
    // bias and _IsAffectedToUserSetting for ApplyBeat to compile.
    theme.ForEachBeatEffectList([beat](const auto& effects) { ApplyBeat(effects, beat); });
}

void ApplyExportSetting::ApplyTrasncationSettings(ImageSetupManager& transition) {
    const float beat = ExportController::instance->beatValue;
    transition.ForEachBeatEffectList([beat](const auto& effects) { ApplyBeat(effects, beat); });
}

void ApplyExportSetting::ApplyText(ParticleData* registry) {
    const TextData& texts = ExportController::instance->_myTextData;
    if (registry == nullptr || texts.data.empty()) return;
    // The group's index selects the text, and the second pass gives the same string to the group's
    // rich texts. With two texts and three groups, groups 0 and 1 are filled and group 2 is
    // emptied in both passes.
    for (std::size_t group = 0; group < registry->_Texts.size(); ++group)
        for (const Handle<Text>& text : registry->_Texts[group]._Text)
            if (text) text->text = texts.ForGroup(group);
    for (std::size_t group = 0; group < registry->_Texts.size(); ++group)
        for (const Handle<RichText>& text : registry->_Texts[group]._RichText)
            if (text) text->text = texts.ForGroup(group);
}

// Both parameters are taken by value because the routine outlives the call that started it;
// references could dangle across the waits.
Routine ApplyExportSetting::LoadAssetBundle(std::shared_ptr<AssetBundle> bundle, std::string name) {
    BundleTemplateRequest request = std::make_shared<BundleAssets>(std::move(bundle))->LoadTemplateAsync(std::move(name));
    while (!request.isDone()) co_await NextFrame();
    // If the load yields no asset, no template is placed and the rest of the composition is left
    // as it is.
    if (request.asset()) PlaceTemplate(*request.asset(), picture_);
}

// Runs in three stages: get the song, hand it to PlayAndRecord, then give a slideshow its timing.
// A failure in the first two ends the routine, while one in the last is only logged.
Routine ApplyExportSetting::LoadAudio(std::string path, Handle<ImageSetupManager> setupManager) {
    Log::Info("Now we are loading a audio.! path is :- " + path);
    AudioClipPtr song;
    std::string failure;
    if (path.empty()) {
        // The built-in song has no file: the editor's clip is the song. It starts on the
        // next frame, as a loaded one would, once the recorder has its folder from the host.
        co_await NextFrame();
        song = ExportController::instance->selectionAudioClip;
        if (!song) failure = "no song was chosen";
    } else {
        AudioClipRequest request = RequestAudioClip("file://" + path, AudioRuntime::Current().system().format());
        while (!request.isDone()) co_await NextFrame();
        song = request.result();
        failure = request.error();
    }
    try {
        // Turns a missing song into an exception, so a failed load and a failure inside
        // PlayAndRecord are reported by the same handler.
        if (!song) throw std::runtime_error(failure);
        PlayAndRecord(song);
    } catch (const std::exception& error) {
        ShowToast::instance->ToAndroidClipBoard(std::string("LoadMusic EX") + error.what());
        ShowToast::instance->ToAndroidClipBoard(path);
        co_return;
    }
    ShowToast::instance->ToAndroidClipBoard(path);
    // The source has its clip only once PlayAndRecord has returned, so this line and the timing
    // below must stay after it.
    txt->text = "Audio length :-" + NumberText(static_cast<float>(audioSource->clip->length()));
    // Without a slideshow there are no photo changes to time, so the work ends here.
    if (!setupManager) {
        Log::Info("Found SetupManager NULL.!");
        co_return;
    }
    try {
        // Both calls below use this one timing, so the animation and the photo changes follow the
        // same plan. There is no wait between PlayAndRecord and this point, so the slideshow has
        // its times before the posted step wakes it.
        const std::vector<float> timing =
            TransactionManager::ManageTransaction(static_cast<int>(ExportController::instance->id.size()), audioSource->clip.get());
        setupManager->SetUpAnimationData(timing);
        setupManager->SetPhotoChangeTimes(BeatCutTimes(timing, ExportController::instance->cutBeats));
    } catch (const std::exception& error) {
        Log::Info(std::string("Found an error on :- ") + error.what());
    }
}

void ApplyExportSetting::PlayAndRecord(AudioClipPtr song) {
    audioClip = std::move(song);
    audioSource->clip = audioClip;
    // Both are looked up now, inside LoadAudio's try, although they are used only in
    // StartWithSong, which runs later and outside that handler.
    Required(CaptureController::instance);
    Required(OnVideoStopHandler::instance);
    // Before the next frame's starts: the composition's first step is then the
    // song's first frame, as in the editor, however long the song took to load.
    Engine::Current().mainThread().Post([self = Handle<ApplyExportSetting>(this)] {
        // The handle is tested because the screen may be destroyed between the post and this call;
        // a bare this pointer could not tell.
        if (self) self->StartWithSong();
    });
}

// Everything happens in one call with no wait between, so the first step, the song and the
// recording share a frame. The objects are woken before the song plays, and isEverythingLoaded is
// set last, once capturing has been asked to start.
void ApplyExportSetting::StartWithSong() {
    Theme->SetActive(true);
    parentGO->SetActive(true);
    audioSource->Play();
    Required(CaptureController::instance).StartCapturing();
    Required(OnVideoStopHandler::instance).isEverythingLoaded = true;
}

// The loaded song and the chosen picture are not listed, since each run works them out afresh.
void ApplyExportSetting::Describe(FieldList<ApplyExportSetting>& f) {
    f.Field("Theme", &ApplyExportSetting::Theme);
    f.Field("parentGO", &ApplyExportSetting::parentGO);
    f.Field("audioSource", &ApplyExportSetting::audioSource);
    f.Field("txt", &ApplyExportSetting::txt);
    f.Field("cam", &ApplyExportSetting::cam);
    f.Field("overlayCam", &ApplyExportSetting::overlayCam);
    f.Field("rawImg", &ApplyExportSetting::rawImg);
    f.Field("rend360", &ApplyExportSetting::rend360);
    f.Field("rend480", &ApplyExportSetting::rend480);
    f.Field("rend720", &ApplyExportSetting::rend720);
    f.Field("layerImage", &ApplyExportSetting::layerImage);
    f.Field("waterMarkPanel", &ApplyExportSetting::waterMarkPanel);
    f.Field("imgSetupManager", &ApplyExportSetting::imgSetupManager);
}

}  // namespace pulsereel
