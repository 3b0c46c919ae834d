/*
 * Runs a repeating check from Awake on that loads or releases the button's thumbnail. A load is a
 * coroutine that suspends the check, waits for the picture, keeps the old sprite in placeholder_
 * and starts the check again; a release puts that sprite back. isThumbnailLoaded_ tells the check
 * which of the two can come next.
 */
#include "module/catalogue/ParticleDataCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Assets.h"
#include "engine/core/Log.h"
#include "engine/media/MediaRuntime.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/editor/SettingController.h"

namespace pulsereel {

namespace {

// Texts of different length compare unequal. The cast is needed because tolower is undefined for a
// negative char, which bytes above 127 can be.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) ==
                                                                std::tolower(static_cast<unsigned char>(y)); });
}

/// A thumbnail is decoded no larger than the image that shows it.
DecodeOptions ThumbnailSize(const Image& image) {
    // No rectangle means default decode options. Otherwise each side is rounded up and held to at
    // least 1: an area of 99.2 by 0 asks for 100 by 1.
    const RectTransform* rect = image.rectTransform();
    if (rect == nullptr) return {};
    const RectF area = rect->rect();
    return {std::max(1, static_cast<int>(std::ceil(area.Width()))), std::max(1, static_cast<int>(std::ceil(area.Height())))};
}

}  // namespace

void ParticleDataCollector::Awake() {
    Log::Info("Failed to convert Awake : " + _ThumbnailPath);
    InvokeRepeating("StartToLoadThumb", kThumbnailCheckSeconds, kThumbnailCheckSeconds, [this] { StartToLoadThumb(); });
}

void ParticleDataCollector::StartToLoadThumb() {
    Log::Info("_ThumbnailPath:00000000000::" + _ThumbnailPath);
    const SettingController* editor = SettingController::instance;
    if (!_IsBundle || editor == nullptr || !editor->pointCheck) return;
    const bool panelOpen = SameNameIgnoringCase(editor->catName, _MyCategoryName);
    // Distance plays no part here, so a loaded button that is scrolled away keeps its picture
    // while its category stays open.
    if (isThumbnailLoaded_) {
        if (!panelOpen) ReleaseThumbnail();
        return;
    }
    if (!panelOpen) return;
    // Straight-line distance, with the limit itself still in reach: 600 across and 500 down is
    // about 781 and loads.
    if ((editor->pointCheck->transform().position() - transform().position()).Magnitude() > kThumbnailReach) return;
    Log::Info("_ThumbnailPath::111111111111:" + _ThumbnailPath);
    Log::Info("Failed to convert _ThumbnailPath : " + _ThumbnailPath);
    Log::Info("Failed to convert Thumbnail : " + (Thumbnail ? Thumbnail->gameObject().name : std::string()));
    LoadThumbnail();
}

void ParticleDataCollector::LoadThumbnail() { StartCoroutine("LoadThumgRoutine", LoadThumgRoutine(_ThumbnailPath, Thumbnail)); }

// The parameters are taken by value so that the coroutine holds its own copies across the waits.
Routine ParticleDataCollector::LoadThumgRoutine(std::string location, Handle<Image> image) {
    // Leaves before the check is cancelled, so the check goes on running.
    if (location.empty()) co_return;
    const UrlRequestPtr load = MediaRuntime::Loader().LoadPicture(location, image ? ThumbnailSize(*image) : DecodeOptions{});
    Log::Info("Failed to convert wWW : " + location);
    Log::Info("Failed to convert img : " + (image ? image->gameObject().name : std::string()));
    Log::Info(std::string("Failed to convert isDone : ") + (load->IsDone() ? "True" : "False"));
    // One load per button at a time: the periodic check stops while it runs.
    CancelInvoke("StartToLoadThumb");
    while (!load->IsDone()) co_await NextFrame();
    if (image) {
        // Must come before ApplyThumbnail, which overwrites the sprite that ReleaseThumbnail later
        // restores.
        placeholder_ = image->sprite;
        ApplyThumbnail(load->Error(), load->Texture(), *image);
    }
    // Set after a failed load too, so a failure is not tried again until the category has closed
    // and reopened.
    isThumbnailLoaded_ = true;
    // Checking again from now on lets the picture go once the panel closes.
    InvokeRepeating("StartToLoadThumb", kThumbnailCheckSeconds, kThumbnailCheckSeconds, [this] { StartToLoadThumb(); });
}

void ParticleDataCollector::ReleaseThumbnail() {
    if (Thumbnail) Thumbnail->sprite = placeholder_;
    placeholder_ = nullptr;
    isThumbnailLoaded_ = false;
}

void ParticleDataCollector::ApplyThumbnail(const std::string& error, const TexturePtr& texture, Image& image) {
    if (!error.empty()) Log::Info("Texture Loading Exception : " + error);
    if (texture) image.sprite = std::make_shared<Sprite>(Sprite::FromTexture(texture));
}

void ParticleDataCollector::Describe(FieldList<ParticleDataCollector>& f) {
    f.Field("_MyCategoryName", &ParticleDataCollector::_MyCategoryName);
    f.Field("SelectParticleButton", &ParticleDataCollector::SelectParticleButton);
    f.Field("UnlockButton", &ParticleDataCollector::UnlockButton);
    f.Field("ParticleName", &ParticleDataCollector::ParticleName);
    f.Field("Border", &ParticleDataCollector::Border);
    f.Field("Thumbnail", &ParticleDataCollector::Thumbnail);
    f.Field("_IsBundle", &ParticleDataCollector::_IsBundle);
    f.Field("_NewTag", &ParticleDataCollector::_NewTag);
    f.Field("_ThumbnailPath", &ParticleDataCollector::_ThumbnailPath);
}

}  // namespace pulsereel
