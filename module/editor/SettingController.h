#pragma once
// The editor screen's one controller: the preview and edit layers that slide
// over each other, every panel's show and hide, the back and home keys, the
// calls that open the host's screens, the muting of the song while the app is
// in the background, the user's beat and simulation sliders, the playback
// monitor that ties the game clock to the song, and the way out to the export
// screen. Its fields are the editor's references, in their established order;
// other editor and catalogue parts reach them through `instance`.

#include <array>
#include <memory>
#include <string>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "engine/render/Sprite.h"
#include "module/shell/HostCalls.h"

namespace pulsereel {

class AudioClip;

class ADManager;
class AudioSource;
class Button;
class Image;
class ImageSetupManager;
class ParticleData;
class Slider;
class Text;
class ThemeDetails;

class SettingController final : public Behaviour {
public:
    static inline SettingController* instance = nullptr;

    /// Start values of the sliders, which their reset buttons go back to.
    static constexpr float kBeatStart = 14.0f;
    static constexpr float kSimulationStart = 8.0f;
    /// How far a layer slides out, and how long a slide takes (seconds of real time).
    static constexpr float kSlideDistance = 730.0f;
    static constexpr float kSlideSeconds = 0.5f;

    Handle<GameObject> selectedPrefabTheme;       ///< the theme now shown
    Handle<GameObject> selectedParticleTemplate;  ///< the template now shown
    Handle<GameObject> selectedParticleData;      ///< the template loaded for the unlock preview
    Handle<GameObject> selectedTranscation;       ///< the transition now shown
    Handle<GameObject> previewSystem;             ///< parent of the unlock-preview template
    Handle<GameObject> particleSystem;            ///< parent of the live template
    Handle<GameObject> themePanel;                ///< the theme list panel
    Handle<GameObject> transactionPanel;          ///< the transition list panel; shown by its scale
    Handle<GameObject> themes;                    ///< the theme layer of the preview
    Handle<GameObject> transactions;              ///< the transition layer of the preview
    bool isPlaying = false;                       ///< the song is not playing and replay is offered
    Handle<Button> replayBtn;
    Handle<Button> replayButton;
    Handle<Button> replayPreviewButton;
    Handle<Text> txtTitlePnlUnlock;               ///< title of the template unlock panel
    Handle<GameObject> particleScrollerMask;      ///< the template strip of the edit screen
    Handle<GameObject> ignore2;                   ///< collapsed by HidTextPanel
    Handle<GameObject> bottomPanel;               ///< the edit screen's bottom menu
    Handle<Slider> sliderBeat;
    Handle<Slider> sliderSimulation;
    Handle<GameObject> selectedParticle;          ///< the selected template button
    Handle<GameObject> selectedTheme;             ///< the selected theme button
    Handle<GameObject> selectedThemeContainer;    ///< the selected transition button
    std::shared_ptr<Sprite> particleSelectedBorder;
    std::shared_ptr<Sprite> particleUnSelectBorder;
    std::shared_ptr<Sprite> themeSelected;
    std::shared_ptr<Sprite> themeUnSelected;
    Handle<GameObject> currentlySelectedCategory; ///< the highlighted category button
    Handle<GameObject> noTxtPanel;                ///< the no-text warning
    Handle<GameObject> UnlockParticlePanel;       ///< the template unlock panel
    Handle<GameObject> returnAssetLoading;        ///< hidden by the photo loader
    Handle<GameObject> adLoadingPanel;            ///< shown while a rewarded ad loads
    std::array<std::shared_ptr<Sprite>, 2> isFavorite;  ///< [0] marked, [1] not marked
    Handle<Image> favParticle;                    ///< the favourite toggle
    Handle<GameObject> generalContent;            ///< content of the favourites list
    std::shared_ptr<Sprite> sp1;                  ///< quality option chosen
    std::shared_ptr<Sprite> sp2;                  ///< quality option not chosen
    Handle<GameObject> res360;
    Handle<GameObject> res540;                    ///< the middle option, which is 480
    Handle<GameObject> res720;
    Handle<GameObject> videoQuality;              ///< the quality panel
    bool isInteruppt = false;                     ///< a quality or watermark panel is up
    Handle<GameObject> favorite;                  ///< favourites entry of the category list
    Handle<Image> layerIndex;                     ///< shows the chosen overlay
    bool isCategoryPanelIn = false;               ///< the favourites list replaces the categories
    Handle<Image> changeLayer;                    ///< the layer button's icon
    Handle<Text> panelDetails;                    ///< details text of the unlock panel
    std::shared_ptr<AssetBundle> inProcessAssetBundle;  ///< the bundle now being loaded
    Handle<GameObject> _favorite;                 ///< favourites list panel
    Handle<GameObject> _favorite1;                ///< favourites button of the category strip
    Handle<GameObject> _category;                 ///< category list panel
    Handle<GameObject> _PreviewLoadingPanel;
    Handle<GameObject> _PreviewLoadingPanel1;
    std::vector<std::shared_ptr<Sprite>> selectUnSelectCategory;  ///< category button states
    Handle<Text> px112Text;                       ///< how many texts the composition holds
    Handle<GameObject> unlockTranscationPanel;
    Handle<GameObject> unlockThemePanel;
    Handle<Text> transcationName;
    Handle<Text> themeName;
    Handle<GameObject> transcationInProcessPrefab;  ///< the transition or theme offered for unlock
    Handle<GameObject> _panel;                    ///< shown by EnablePanel
    Handle<GameObject> replyButton;               ///< the fourth replay control
    Handle<GameObject> pointCheck;                ///< used by the thumbnail loader
    std::string catName;                          ///< the open category's name
    Handle<GameObject> transcationContent;        ///< scrolling content of the transition list
    Handle<GameObject> editTextPanel;
    Handle<GameObject> previewPanel;              ///< the preview screen layer
    Handle<GameObject> EditPanel;                 ///< the edit screen layer
    Handle<GameObject> waterMarkPanel;
    Handle<GameObject> waterMarkButton;
    Handle<GameObject> adNotLoadedPanel;
    Handle<Text> previewText;                     ///< the song caption of the preview

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // Screens and panels.
    void GoToEditScreen();
    void GoToPreviewScreen();
    void HidePreview();
    void HideEditScreen();
    void ShowThemePanel();
    void HidThemePanel();
    void ShowTransactionPanel();
    void HidTransactionPanel();
    void ShowParticlePanel();
    void HidParticlePanel();
    void HidTextPanel();
    void ShowPhotosPanel();
    void ShowAudioPanel();
    void ShowTextPanel();
    void OnHideEditTextPanel();
    void OnEditableTextWarningPanelBackClick();
    void OnFavouriteThemeClicked(Handle<GameObject> _Panel);
    void OnFavouriteThemeBackClicked(Handle<GameObject> _Panel);
    void OnFavouriteClick();
    /// The favourite toggle for template `id` of the export state's kind: unmarks or marks it.
    void favouriteTemplateManagement(int id);
    void EnablePanel(std::string str);
    void OnLayerButtonClicked();
    void OnDirectGotoHome();

    // The user's beat settings.
    void BeatsController();
    void SimulationController();
    void ApplyBeatSettingForParticles(ParticleData& particleData);
    void ApplyingBeatSettingForTheme(ThemeDetails& themeDetails);
    void ApplyingBeatSettingForMultipleTheme(ImageSetupManager& imgSetupManager);
    void RefreshBeatsSlider();
    void RefreshSimulationSlider();
    /// The "auto" control beside the beat slider: the song's own setting is worked out
    /// off the main thread, put in force and shown on the slider; the reset button
    /// goes back to the plain reading.
    void OnAutoBeatClick();

    // Playback and export.
    void OnReplayClick();
    void Export();
    void OnClickDirectExportVideo();
    void OnSelectQuality(int num);
    void OnQualityPanelOut();
    void OnCancelClick();
    void FinalExport();

    // Offers of locked items and the rewarded video behind them.
    void OnUnlockClicked();
    void OnUnlockCancelClicked();
    void OnUnlockThemeClicked();
    void OnUnlockThemeCancelClicked();
    void OnUnlockTransactionClicked();
    void OnUnlockTransactionCancelClicked();
    void OnRemoveWaterMarkClick();
    void OnWatchVideoClick();
    void OnCancelWatermarkClick();
    /// The loading overlay's cancel: the video that may still load is not shown.
    void CancelAd();
    void CloseADNotLoadPopup();
    /// Attached to the AdMob handler's onRewardAdLoaded while an offer waits for its video.
    void OnRewardAdLoaded();
    /// Attached to the AdMob handler's onRewardAdFailedToLoad: the not-loaded notice.
    void OnRewardAdFailedToLoad();
    /// A host message; its argument is not used.
    void FailedToLoadVideoAds(const std::string& flag);

    static void Describe(FieldList<SettingController>& f);
    static void DescribeMessages(MessageList<SettingController>& m);

private:
    // Message forms of the operations whose argument the scene does not pass.
    void FavouritesIn() { OnFavouriteThemeClicked({}); }
    void FavouritesOut() { OnFavouriteThemeBackClicked({}); }
    void EnablePanelMessage(const std::string& str) { EnablePanel(str); }

    /// One frame of the playback monitor: the game clock follows the song.
    void MonitorPlayback();
    /// Notices the song starting over (from its start, or another song) and
    /// restarts the preview with it on the next frame.
    void FollowSongStart();
    /// The template, theme and transition shown start over together with the song,
    /// once the song has been silent long enough.
    void RestartPreviewWithSong();
    void PostPreviewRestart();
    void OnBackKey();
    /// The back key while a quality or watermark panel is up.
    void CloseWaterMarkPanelOnBack();
    void SetReplayControlsShown(bool shown);
    /// Shows both preview loading overlays, mutes the song, puts the default song in
    /// and posts CallHome: the host's home screen takes over.
    void LeaveForHome();
    void PlaySong();
    /// The editor's song player; throws the null-reference error when there is none.
    static AudioSource& SongPlayer();
    Routine ScrollTransitionsToStart();
    Routine FindAutoBeat();
    /// The template panel's way out to the live template, after its watch and its cancel.
    void CloseTemplateOffer();
    /// Shows a template again when the offer left the editor with none.
    void EnsureTemplateShown();
    using RewardOperation = void (ADManager::*)();
    /// Attaches this controller's load handlers and the façade's `reward`, then asks for a video.
    void RequestRewardedVideo(RewardOperation reward);
    /// Detaches this controller's load handlers and the façade's `rewards`.
    void DetachRewardedVideo(std::initializer_list<RewardOperation> rewards);
    /// The named host screen, posted to the UI thread; nothing without a host.
    void CallHostScreen(std::string_view method);

    bool isInTransition = false;
    bool isPaused = false;
    HostCalls host_;
    // The song as the last frame left it, to tell a start-over from playing on.
    const AudioClip* songClipSeen_ = nullptr;
    double songTimeSeen_ = 0;
    bool songPlayingSeen_ = false;
    bool restartPosted_ = false;
    float volumeHeld_ = 1;  // the song's volume while it waits for the restart
    int silentFramesLeft_ = 0;
};

}  // namespace pulsereel
