#pragma once
// A template button: thumbnail, name, selection border, select and lock
// buttons and the "new" badge. A downloaded template's button loads its
// thumbnail only while its category is open and the button is near the
// visible part of the panel, and lets it go when the panel closes, so the
// decoded thumbnails in memory are those of the panel on screen.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace pulsereel {

class Button;
class Image;
class Text;

class ParticleDataCollector final : public Behaviour {
public:
    /// How often a button checks whether to load its thumbnail, seconds.
    static constexpr float kThumbnailCheckSeconds = 0.5f;
    /// How far from the panel's reference point a button may be to load it, world units.
    static constexpr float kThumbnailReach = 810.0f;

    std::string _MyCategoryName;       ///< the category whose panel holds the button; default empty
    Handle<Button> SelectParticleButton;  ///< selects the template; hidden while a built-in one is locked
    Handle<Button> UnlockButton;       ///< built-in: opens the unlock panel; downloaded: the download mark
    Handle<Text> ParticleName;         ///< the template's display name
    Handle<Image> Border;              ///< the selected or not-selected border
    Handle<Image> Thumbnail;           ///< the template's picture
    bool _IsBundle = false;            ///< a downloaded template (only those load thumbnails lazily); default false
    Handle<Image> _NewTag;             ///< the "new" badge
    std::string _ThumbnailPath;        ///< where a downloaded template's thumbnail is; default empty

    bool IsThumbnailLoaded() const { return isThumbnailLoaded_; }

    /// The periodic check: starts a thumbnail load when the button may show one, and
    /// puts the placeholder back once its panel has closed.
    void StartToLoadThumb();
    void LoadThumbnail();

    void Awake() override;
    static void Describe(FieldList<ParticleDataCollector>& f);

private:
    Routine LoadThumgRoutine(std::string location, Handle<Image> image);
    void ApplyThumbnail(const std::string& error, const TexturePtr& texture, Image& image);
    void ReleaseThumbnail();

    bool isThumbnailLoaded_ = false;
    std::shared_ptr<Sprite> placeholder_;  ///< what the button showed before its thumbnail
};

}  // namespace pulsereel
