/*
 * Turns photo paths from the host into sprites in the editor's image slots. Both flows share one
 * coroutine that reads and decodes a file, then hands the result to a callback: a single photo
 * goes straight into the themes, while a slideshow collects its pictures in a shared record that
 * two further coroutines wait on before filling transitions. Each new slideshow raises a counter,
 * and a filler holding an older number quits. Themes and transitions exclude each other, so either
 * flow destroys the other's shown object.
 */
#include "module/editor/ImageLoader.h"

#include <algorithm>
#include <exception>

#include "engine/data/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/MediaRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/editor/AudioHelperMain.h"
#include "module/editor/ImageSetupManager.h"
#include "module/editor/Projector.h"
#include "module/editor/SettingController.h"
#include "module/editor/ThemeDetails.h"
#include "module/editor/ThemeManager.h"
#include "module/editor/TransactionManager.h"
#include "module/export/ExportController.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/Toasts.h"

namespace pulsereel {

namespace {

/// The module's log operation (it writes only with a host attached).
void LogLine(const std::string& line) {
    if (ShowToast::instance != nullptr) ShowToast::instance->ToAndroidClipBoard(line);
}

AudioSource& SongPlayer() { return Required(Required(AudioHelperMain::instance).audioSourceAndroid); }

/// What a photo is reduced to cover: the preview picture, and at least the largest export,
/// as large as it is drawn there. Photos are shown over their blurred copy, whose pass
/// over the photo is made on the worker too.
DecodeOptions CoverOptions() {
    // Each side is raised on its own: a 1080 x 1080 preview gives 1080 x 1280, while a 540 x 960
    // one leaves 720 x 1280.
    DecodeOptions options{ImageLoader::kMinimumCoverWidth, ImageLoader::kMinimumCoverHeight,
                          ImageLoader::kLargestEnlargement, true};
    if (Projector::instance != nullptr && Projector::instance->rednTexture) {
        options.outputWidth = std::max(options.outputWidth, Projector::instance->rednTexture->width());
        options.outputHeight = std::max(options.outputHeight, Projector::instance->rednTexture->height());
    }
    return options;
}

}  // namespace

// The latest object to wake takes over the shared pointer, so OnDestroy clears it only while it
// still points to the object going away.
void ImageLoader::Awake() { instance = this; }

void ImageLoader::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Path and callback are taken by value because the coroutine outlives the caller's statement;
// references could dangle after the first suspension. Each way out calls `then` once, with null on
// failure, which keeps the slideshow's pending count falling even when a file is bad.
Routine ImageLoader::LoadPicture(std::string path, std::function<void(std::shared_ptr<Sprite>)> then) {
    const UrlRequestPtr read = MediaRuntime::Loader().LoadBytes(path);
    while (!read->IsDone()) co_await NextFrame();
    if (!read->Error().empty()) {
        LogLine("Err 1 : " + read->Error());
        then(nullptr);
        co_return;
    }
    // The flow takes the picture 0.1 s after the read; the worker decodes it meanwhile.
    const UrlRequestPtr decode = MediaRuntime::Loader().DecodePicture(read->TakeBytes(), CoverOptions());
    // The wait starts after the decode was requested, so the two overlap: a 0.03 s decode is taken
    // at about 0.1 s, a 0.25 s one at about 0.25 s.
    co_await WaitForSecondsRealtime{0.1f};
    while (!decode->IsDone()) co_await NextFrame();
    if (!decode->Texture()) {
        LogLine("Err 2 : " + decode->Error());
        then(nullptr);
        co_return;
    }
    then(std::make_shared<Sprite>(Sprite::FromTexture(decode->Texture())));
}

// ---- one photo ----------------------------------------------------------------

void ImageLoader::GetSelectedImgPath(const std::string& imgPath) {
    SettingController& editor = Required(SettingController::instance);
    Required(ExportController::instance).selectedMultipleImage = false;
    // A transition left from a slideshow gives way to the theme. A theme already chosen is kept; a
    // random one is loaded only when there is none.
    if (editor.selectedTranscation) Destroy(editor.selectedTranscation);
    if (!editor.selectedPrefabTheme) Required(ThemeManager::instance).LoadThemeAt(ThemeManager::RandomThemeIndex());
    Required(editor.themes).SetActive(true);
    Required(editor.transactions).SetActive(false);
    if (editor.isPlaying) {
        Time::SetTimeScale(1);
        SongPlayer().Play();
    }
    StartCoroutine("LoadPicture", LoadPicture(imgPath, [this](std::shared_ptr<Sprite> picture) {
                       // The first call empties the slots before the new photo goes in. A failed
                       // load skips both calls, so the earlier photo stays and only the song is
                       // started and unmuted.
                       if (picture) {
                           LoadPhoto(nullptr);
                           LoadPhoto(std::move(picture));
                       }
                       PlayAndUnmute();
                   }));
    if (editor.returnAssetLoading) editor.returnAssetLoading->SetActive(false);
}

void ImageLoader::LoadPhoto(std::shared_ptr<Sprite> sprite) {
    Required(ExportController::instance).selectedImageSprite = sprite;
    try {
        const Handle<GameObject>& shown = Required(SettingController::instance).selectedPrefabTheme;
        for (const UserImageList& slot : Required(Required(shown).GetComponent<ThemeDetails>()).lstOfUserImage)
            for (const Handle<Image>& image : slot._Images) {
                Required(image).sprite = sprite;
                // Off and on again: the image's animation starts over with the new photo.
                image->gameObject().SetActive(false);
                image->gameObject().SetActive(true);
            }
    } catch (const std::exception& error) {
        LogLine(std::string("Err 3 : ") + error.what());
    }
    // Runs even after an error above, so a problem in the shown theme does not keep the photo from
    // the theme list.
    LoadImagesInPreview(std::move(sprite));
}

void ImageLoader::LoadImagesInPreview(std::shared_ptr<Sprite> sprite) {
    try {
        for (const Handle<ThemeDetails>& theme : Required(ThemeManager::instance).prefabEffectDetails)
            for (const UserImageList& slot : Required(theme).lstOfUserImage)
                for (const Handle<Image>& image : slot._Images) Required(image).sprite = sprite;
    } catch (const std::exception& error) {
        LogLine(std::string("Err 4 : ") + error.what());
    }
    HideLoadingOverlays();
    PlayAndUnmute();
}

// ---- several photos -----------------------------------------------------------

std::vector<std::string> ImageLoader::SlideshowPaths(const std::string& imagesPath) {
    std::vector<std::string> given;
    for (std::size_t start = 0;;) {
        // On the last path `end` is npos, and substr clips the huge length to the rest of the
        // string. Even empty text yields one (empty) entry, so `given` is never empty and the
        // modulo below never divides by zero.
        const std::size_t end = imagesPath.find('?', start);
        given.push_back(imagesPath.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::vector<std::string> paths;
    // With "a?b" the slots get a, b, a, b, a, b; with eight paths the last two are left out.
    for (std::size_t slot = 0; slot < kSlideshowPhotos; ++slot) paths.push_back(given[slot % given.size()]);
    return paths;
}

void ImageLoader::GetSelectedMultipleImagePath(const std::string& imagesPath) {
    Log::Info(imagesPath);
    Time::SetTimeScale(1);
    const std::vector<std::string> paths = SlideshowPaths(imagesPath);

    SettingController& editor = Required(SettingController::instance);
    ExportController& state = Required(ExportController::instance);
    state.selectedMultipleImage = true;
    Required(editor.themes).SetActive(false);
    Required(editor.transactions).SetActive(true);
    try {
        if (editor.selectedPrefabTheme) Destroy(editor.selectedPrefabTheme);
        // A transition already on show is kept; otherwise the first in the list is chosen as if
        // clicked. `at(0)` throws on an empty list, so that case ends in ShowError and the photos
        // are still loaded.
        if (!editor.selectedTranscation) {
            TransactionManager& transitions = Required(TransactionManager::instance);
            transitions.OnClickToTransaction(transitions.lstOfTranscation.at(0).Prefab, transitions.themeContainers.at(0));
        }
    } catch (const std::exception& error) {
        ShowError(error.what());
    }

    state.id = {};
    pathSprites = {};
    auto selection = std::make_shared<Selection>();
    // Raising the counter makes every earlier selection stale. `pending` gets its full value
    // before the first load starts, so neither filler can see zero too early.
    selection->number = ++selections_;
    selection->pictures.resize(paths.size());
    selection->pending = paths.size();
    // Each slot loads its own file, repeats included. The callback holds the shared record, so a
    // late picture of a replaced selection lands in its own record and not in the new one.
    for (std::size_t index = 0; index < paths.size(); ++index)
        StartCoroutine("LoadPicture", LoadPicture(paths[index], [selection, index](std::shared_ptr<Sprite> picture) {
                           selection->pictures[index] = std::move(picture);
                           --selection->pending;
                       }));

    const std::vector<float> timing = TransactionManager::ManageTransaction(
        static_cast<int>(kSlideshowPhotos), Required(AudioHelperMain::instance).audioClip.get());
    StartCoroutine("FillTransitionList", FillTransitionList(selection, timing));
    StartCoroutine("FillShownTransition", FillShownTransition(selection, timing));
}

// Failed pictures are dropped and later ones move up: A, none, C becomes A, C, so slot 1 shows C.
std::vector<std::shared_ptr<Sprite>> ImageLoader::Loaded(const Selection& selection) {
    std::vector<std::shared_ptr<Sprite>> loaded;
    for (const std::shared_ptr<Sprite>& picture : selection.pictures)
        if (picture) loaded.push_back(picture);
    return loaded;
}

void ImageLoader::FillSlots(GameObject& transition, const std::vector<std::shared_ptr<Sprite>>& pictures,
                            const std::vector<float>& timing) {
    ImageSetupManager& slideshow = Required(transition.GetComponent<ImageSetupManager>());
    // The shorter list sets the limit: with two pictures and six slots, slots 2 to 5 are left
    // alone. The clock is set up in either case.
    for (std::size_t slot = 0; slot < slideshow.lstOFImage.size() && slot < pictures.size(); ++slot)
        for (const Handle<Image>& image : slideshow.lstOFImage[slot]._Image)
            if (image) image->sprite = pictures[slot];
    TransactionManager::SetUpClock(slideshow, timing);
}

// The waits keep the order of the steps (the shown transition first, then the
// list); the photos are decoded on the workers, so each fill also waits for the
// last of them rather than trusting a fixed time.
Routine ImageLoader::FillTransitionList(std::shared_ptr<Selection> selection, std::vector<float> timing) {
    co_await WaitForSecondsRealtime{0.3f};
    while (selection->pending > 0) co_await NextFrame();
    // Checked after the waits, since a newer selection can arrive during them; from here on the
    // coroutine does not suspend again.
    if (Superseded(*selection)) co_return;
    const std::vector<std::shared_ptr<Sprite>> pictures = Loaded(*selection);
    for (const Handle<GameObject>& transition : Required(TransactionManager::instance).prefabEffectDetails)
        if (transition) FillSlots(*transition, pictures, timing);
}

Routine ImageLoader::FillShownTransition(std::shared_ptr<Selection> selection, std::vector<float> timing) {
    co_await WaitForSecondsRealtime{0.2f};
    while (selection->pending > 0) co_await NextFrame();
    if (Superseded(*selection)) co_return;
    pathSprites = Loaded(*selection);
    try {
        if (const Handle<GameObject>& shown = Required(SettingController::instance).selectedTranscation)
            FillSlots(*shown, pathSprites, timing);
    } catch (const std::exception& error) {
        ShowError(error.what());
    }
    if (pathSprites.empty() && txt) txt->text = "Sprite Could not be loaded";
    // The export state gets the same compacted list as the shown transition, empty when no photo
    // loaded.
    Required(ExportController::instance).id = pathSprites;
    HideLoadingOverlays();
    PlayAndUnmute();
    // Comes last so that the restart finds the shown transition's new pictures and fresh clock in
    // place.
    Required(TransactionManager::instance).RestartAll();
}

// ---- the gallery came back ----------------------------------------------------

void ImageLoader::NothingIsChanged() {
    // Only a slideshow is started over; with a single photo the theme simply goes on.
    if (Required(ExportController::instance).selectedMultipleImage) Required(TransactionManager::instance).RestartAll();
    HideLoadingOverlays();
    PlayAndUnmute();
}

// Lifts the mute without calling Play, unlike NothingIsChanged.
void ImageLoader::OnNotChangeInImage() { SongPlayer().mute = false; }

void ImageLoader::ShowError(const std::string& text) {
    Log::Info(text);
    if (txt) txt->text = text;
}

void ImageLoader::HideLoadingOverlays() {
    SettingController& editor = Required(SettingController::instance);
    for (const Handle<GameObject>& overlay : {editor._PreviewLoadingPanel, editor._PreviewLoadingPanel1})
        if (overlay) overlay->SetActive(false);
}

void ImageLoader::PlayAndUnmute() {
    AudioSource& song = SongPlayer();
    song.Play();
    song.mute = false;
}

void ImageLoader::Describe(FieldList<ImageLoader>& f) {
    f.Field("pathSprites", &ImageLoader::pathSprites);
    f.Field("txt", &ImageLoader::txt);
}

void ImageLoader::DescribeMessages(MessageList<ImageLoader>& m) {
    m.Receive(std::string(host::editor::kNothingIsChanged), &ImageLoader::NothingIsChanged);
    m.Receive(std::string(host::editor::kOnNotChangeInImage), &ImageLoader::OnNotChangeInImage);
}

}  // namespace pulsereel
