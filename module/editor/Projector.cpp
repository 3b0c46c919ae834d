/*
 * Makes one off-screen picture at startup and hands it to the camera as its target and to up to
 * five picture elements as their source, so a single drawing serves them. Start needs
 * PlayerPrefsHelper's instance to be set already. Describe binds the references that Start then
 * uses.
 */
#include "module/editor/Projector.h"

#include "engine/core/Screen.h"
#include "engine/data/Assets.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

// The first band that fits wins, upper limit included: 1080 passes the 960 test, fits 1260 and
// gives 1080x1920, while 1261 gives 1440x2560. At 240 or less, or above 1620, the screen's own
// size comes back.
PictureSize Projector::SizeFor(int width, PictureSize screen) {
    if (width <= 240) return screen;
    if (width <= 400) return {320, 570};
    if (width <= 600) return {480, 854};
    if (width <= 960) return {720, 1280};
    if (width <= 1260) return {1080, 1920};
    if (width <= 1620) return {1440, 2560};
    return screen;
}

void Projector::Awake() { instance = this; }

void Projector::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Projector::Start() {
    PlayerPrefsHelper& prefs = Required(PlayerPrefsHelper::instance);
    const int width = prefs.IsStoredResolution() != 0 ? prefs.GetWidth() : Screen::Width();
    const PictureSize size = SizeFor(width, {Screen::Width(), Screen::Height()});
    rednTexture = std::make_shared<RenderTarget>(size.width, size.height, kDepth);
    // Only ever looked at on screen, mostly small: drawn at the size it is shown at
    // (the export screen draws its own picture at full size).
    rednTexture->SetDrawnAtShownSize(true);
    cam->targetTexture = rednTexture;
    for (const Handle<RawImage>& raw : {previewRaw, unlockPanelRaw, unlockTransactionRaw, unlockThemeRaw, previewPanelRaw})
        if (raw) raw->target = rednTexture;
}

void Projector::Describe(FieldList<Projector>& f) {
    f.Field("cam", &Projector::cam);
    f.Field("previewRaw", &Projector::previewRaw);
    f.Field("unlockPanelRaw", &Projector::unlockPanelRaw);
    f.Field("unlockTransactionRaw", &Projector::unlockTransactionRaw);
    f.Field("unlockThemeRaw", &Projector::unlockThemeRaw);
    f.Field("previewPanelRaw", &Projector::previewPanelRaw);
}

}  // namespace pulsereel
