#pragma once
// The transition list of the edit screen and the transition in the preview:
// builds one list entry per built-in transition with its lock mark, shows the
// tapped transition filled with the user's photos and its slideshow clock set
// to the song, moves the selection border, opens the unlock offer of a locked
// transition, and restarts the slideshows when the song or the photos change.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "module/editor/ThemeLists.h"

namespace pulsereel {

class ImageSetupManager;

class TransactionManager final : public Behaviour {
public:
    static inline TransactionManager* instance = nullptr;
    /// How many "Image" + n parameters a restart clears (photos 0 to 4).
    static constexpr int kClearedPhotoParameters = 5;

    ObjectTemplatePtr themeContainer;              ///< one list entry; default none
    Handle<GameObject> themeParent;                ///< the list's content, parent of the entries
    Handle<GameObject> theme;                      ///< the preview's transition holder
    Handle<GameObject> previewTheme;               ///< holder of the transition offered on the unlock panel
    std::vector<Transactions> lstOfTranscation;    ///< the built-in transitions in list order; default none
    std::vector<Handle<GameObject>> prefabEffectDetails;  ///< run time: the transition in every entry, in list order
    std::vector<Handle<GameObject>> themeContainers;      ///< run time: the list entries, in list order
    int globalCounter = 0;                         ///< list entries built; default 0

    /// The slideshow timing list [photos, song seconds, song seconds / photos], as
    /// floats: with no photos the time per photo is infinite. Throws without a song.
    static std::vector<float> ManageTransaction(int totalImages, const AudioClip* audio);
    /// Sets a slideshow clock up with `timing`, its photo changes on the beats when the
    /// composition cuts on them (the export screen does the same).
    static void SetUpClock(ImageSetupManager& slideshow, const std::vector<float>& timing);

    /// Shows `transaction` in the preview in place of the theme or transition shown.
    void OnClickToTransaction(const ObjectTemplatePtr& transaction, Handle<GameObject> selectedTrasncationGo);
    /// Moves the selection border to `go`.
    void ChangeBorderSprite(Handle<GameObject> go);
    /// Opens the unlock offer of a locked transition, with it on the offer's preview.
    void OnClickToUnlockTransaction(int transcationId, const std::string& transcationName, const ObjectTemplatePtr& transaction);
    /// Every transition of the list back to its first photo, timed to the current song.
    void RestartTransactionInPreview();
    /// The shown and the offered transition back to their first photo.
    void RestartTransactionInPrafab();
    /// Both restarts, in their order: what a new song or new photos ask for.
    void RestartAll();
    /// Puts a fresh copy of the transition shown in place of the old one, with the
    /// photos, the slideshow clock and the beat setting: the preview starts over with the song.
    void RestartShownTransition();

    void Awake() override;
    /// Builds the list.
    void Start() override;
    void OnDestroy() override;
    static void Describe(FieldList<TransactionManager>& f);

private:
    void AddEntry(const Transactions& item);
    /// The user's photos into the slots, then the clock set to them and the song.
    static void FillWithPhotos(GameObject& transition);
    /// The transition shown becomes a tuned copy of `transaction` holding the photos.
    void PlaceShownTransition(const ObjectTemplatePtr& transaction);
    static std::vector<float> CurrentTiming();
    static void ClearPhotoParameters(ImageSetupManager& slideshow);
};

}  // namespace pulsereel
