#pragma once
// The user's photos from the host's gallery: one photo goes into the user-image
// slots of the shown theme and of every theme in the list; several go into the
// numbered slots of the shown transition and of every transition in the list,
// with the slideshow clocks set to the song. Files are read and decoded on the
// engine's media workers, reduced to what the preview and the export draw, so
// the main thread never waits for a photo.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "engine/render/Sprite.h"

namespace pulsereel {

class Text;

class ImageLoader final : public Behaviour {
public:
    static inline ImageLoader* instance = nullptr;
    /// A several-photo selection always fills this many slots, repeating the photos.
    static constexpr std::size_t kSlideshowPhotos = 6;
    /// The smallest picture a photo is reduced to cover: the largest export quality,
    /// 720 x 1280 (a larger preview picture raises it).
    static constexpr int kMinimumCoverWidth = 720;
    static constexpr int kMinimumCoverHeight = 1280;
    /// The most a photo is drawn enlarged over its size fitted into that picture: a
    /// slideshow frame enlarges it up to 1.34 toward covering, a zoom transition pushes
    /// it 1.35 further; so a wide photo in the tall picture needs no more than this,
    /// not the whole cover (which holds over twice as many pixels).
    static constexpr float kLargestEnlargement = 2.0f;

    std::vector<std::shared_ptr<Sprite>> pathSprites;  ///< the several-photo selection's pictures, in selection order
    Handle<Text> txt;                                  ///< receives error texts of the several-photo flow

    /// One photo from the host into the theme shown (a random free one if none is).
    void GetSelectedImgPath(const std::string& imgPath);
    /// Several photos, their paths joined by "?", into the transition shown.
    void GetSelectedMultipleImagePath(const std::string& imagesPath);
    /// The gallery came back without a new choice.
    void NothingIsChanged();
    void OnNotChangeInImage();
    /// `sprite` (none clears) into the theme shown and the theme list.
    void LoadPhoto(std::shared_ptr<Sprite> sprite);
    /// `sprite` into every theme of the theme list.
    void LoadImagesInPreview(std::shared_ptr<Sprite> sprite);

    /// The six paths a several-photo message names: its paths in order, repeated from
    /// the first when they run out, the first six when there are more.
    static std::vector<std::string> SlideshowPaths(const std::string& imagesPath);
    /// Slot k of the transition shows picture k where there is one (the others keep
    /// theirs); its slideshow clock is set up with `timing`.
    static void FillSlots(GameObject& transition, const std::vector<std::shared_ptr<Sprite>>& pictures,
                          const std::vector<float>& timing);

    void Awake() override;
    void OnDestroy() override;
    static void Describe(FieldList<ImageLoader>& f);
    static void DescribeMessages(MessageList<ImageLoader>& m);

private:
    /// One several-photo selection: a picture (or none) per path, in path order.
    struct Selection {
        std::uint64_t number = 0;
        std::vector<std::shared_ptr<Sprite>> pictures;
        std::size_t pending = 0;
    };

    /// Reads the file and decodes it on the media workers, taking the picture no sooner
    /// than the flow's wait after the read; `then` gets the picture, or none when the
    /// file could not be read or decoded.
    Routine LoadPicture(std::string path, std::function<void(std::shared_ptr<Sprite>)> then);
    /// Waits `seconds`, then until every picture of the selection is in.
    Routine FillTransitionList(std::shared_ptr<Selection> selection, std::vector<float> timing);
    Routine FillShownTransition(std::shared_ptr<Selection> selection, std::vector<float> timing);
    bool Superseded(const Selection& selection) const { return selection.number != selections_; }
    /// The pictures that came out, in selection order.
    static std::vector<std::shared_ptr<Sprite>> Loaded(const Selection& selection);
    /// Logs and shows an error of the several-photo flow.
    void ShowError(const std::string& text);
    static void HideLoadingOverlays();
    static void PlayAndUnmute();

    std::uint64_t selections_ = 0;
};

}  // namespace pulsereel
