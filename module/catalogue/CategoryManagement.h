#pragma once
// The category browser of the editor's template panel: builds the strip of
// category buttons and one panel of template buttons per built-in category
// when it wakes, keeps the registry of every category, opens and closes the
// panels, and receives the host's start messages that choose the first
// template, photo, song and theme. It also finds a built-in template by id and
// loads it, which is how the host's choice reaches the preview. The
// favourites panel is built here one second after the browser starts, and a
// tap on a favourite loads it again, asking the host for a downloaded one's
// decrypted bundle when the catalogue names none.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "engine/host/Host.h"
#include "engine/render/Sprite.h"
#include "module/catalogue/CatalogueRecords.h"
#include "module/catalogue/ParticleList.h"
#include "module/shell/HostCalls.h"

namespace pulsereel {

class Animator;
class Button;
class Image;
class Text;

/// One built-in category.
struct CategoryList {
    std::string CategoryName;             ///< display name and matching key; default empty
    std::shared_ptr<Sprite> CatIcon;      ///< icon of the category button; default none
    Handle<ParticleList> _myParticleList; ///< the category's templates; default none

    static void Describe(FieldList<CategoryList>& f);
};

/// One registered category, built-in or made from a catalogue message.
struct CategoryRegister {
    bool isGeneratedFromJson = false;        ///< made from a catalogue message; default false
    std::string catName;                     ///< the category's name; default empty
    CategoryList _CatList;                   ///< set for a built-in category only
    Handle<GameObject> GeneratedcategoryButton;  ///< the category's button in the strip
    Handle<GameObject> CategoryContainer;    ///< the category's panel of template buttons
    JSonCategoryInformation _JsonCategoryInformation;  ///< set for a catalogue-made category only
};

/// The icon of a catalogue-made category, by name.
struct NewCategorySpriteRegister {
    std::string CategoryName;                ///< default empty
    std::shared_ptr<Sprite> CategorySprite;  ///< default none

    static void Describe(FieldList<NewCategorySpriteRegister>& f);
};

/// On every category button.
class CategoryButtonDetail final : public Behaviour {
public:
    std::string catName;   ///< the category's name; default empty
    Handle<Text> txt;      ///< the label
    Handle<Image> catIcon; ///< the icon

    static void Describe(FieldList<CategoryButtonDetail>& f);
};

/// On every category panel.
class CategoryContainer final : public Behaviour {
public:
    Handle<Button> backButton;    ///< closes the panel
    Handle<GameObject> content;   ///< parent of the panel's template buttons
    Handle<Animator> animator;    ///< plays "GeneralIN" and "GeneralOUT"

    static void Describe(FieldList<CategoryContainer>& f);
};

/// The host's user-data message: the first template, song, photo and theme.
struct Theme {
    int themeid = 0;               ///< id of the built-in template; default 0
    std::string sound;             ///< file path of the song; default empty
    std::string image;             ///< file path of the photo; default empty
    std::string songname;          ///< title shown in the preview; default empty
    std::string selectedThemeId = "0";  ///< theme index in decimal, "-1" for a random one; default "0"

    static void Describe(FieldList<Theme>& f);
};

class CategoryManagement final : public Behaviour {
public:
    static inline CategoryManagement* instance = nullptr;
    /// The template the default starts load, and the one a photo opened from the
    /// host's editor entry loads.
    static constexpr int kDefaultTemplateId = 18;
    static constexpr int kPhotoEditorTemplateId = 11;

    std::vector<CategoryList> catList;            ///< the built-in categories in strip order; default none
    Handle<GameObject> categoryButton;            ///< prototype of a category button
    Handle<GameObject> content;                   ///< parent of the category buttons
    Handle<GameObject> categoryContainer;         ///< prototype of a category panel
    Handle<GameObject> particleScrollerMask;      ///< parent of the category panels
    Handle<GameObject> category;                  ///< the category strip; plays "CategoryIN" and "CategoryOUT"
    Handle<GameObject> createMoreButton;          ///< prototype of a category's "more" button
    std::shared_ptr<Sprite> catIcon;              ///< default icon of a catalogue-made category
    std::vector<NewCategorySpriteRegister> newCategorySpriteRegister;  ///< icons of catalogue-made categories
    std::vector<CategoryRegister> catRegisterd;   ///< run time: every category, in creation order
    std::vector<Handle<GameObject>> lstOfGeneratedContainer;  ///< run time: every category panel, in creation order
    bool isCategoryGenerated = false;             ///< run time: no template search has matched since it was set
    ObjectTemplatePtr particle;                   ///< run time: the template last found by FindAndLoadTemplate
    Handle<GameObject> particleButton;            ///< run time: that template's button
    Handle<GameObject> selectedCategoryBtn;       ///< run time: that template's category button
    Handle<GameObject> particle1;                 ///< prototype of a favourite button
    Handle<GameObject> generalContent;            ///< parent of the favourite buttons
    std::vector<FavouriteTemplateDetail> favoriteTemplates;  ///< run time: every favourite record
    std::vector<int> lstOfId;                     ///< run time: the records' order numbers, sorted once at start-up
    WaitingForDecryptedData dataDecrypter;        ///< run time: the favourite waiting for its decrypted bundle

    static inline HostObject _pluginInstance;     ///< the host's plug-in object, kept after start-up
    static inline HostObject activityContext;     ///< the host's current activity

    /// Builds the strip and the built-in panels.
    void Awake() override;
    /// Gives the host its context; without a host, starts the editor with a sample message.
    void Start() override;
    void OnDestroy() override;

    // Start messages from the host.
    void OnLoadUserData(const std::string& json);
    void LoadDefaultData(const std::string& _imgPath);
    void LoadDefaultMultipleImageData(const std::string& imagesPath);
    void LoadPhotoInEditor(const std::string& path);
    void LoadPhoto(const std::string& path);
    void LoadSound(const std::string& musicPath);
    void OpenCategory(const std::string& CategoryName);
    /// The host's decrypted bundle for the favourite in `dataDecrypter`.
    void LoadAssetBundle(const std::string& path);

    /// Places the hidden "more" button of a category and registers the category.
    void CreateMoreButton(Transform& instantiateParent, const std::string& catName, bool isGeneratedJson,
                          Handle<GameObject> catContainer, Handle<GameObject> generatedCatButton,
                          const CategoryList* categoryList, const JSonCategoryInformation* jsonInformation = nullptr);
    void OnClickToMoreButton(const std::string& catName);
    void ClickOnCategory(const std::string& catName, Handle<GameObject> catContainer, Handle<GameObject> generatedButton);
    void ClickOnBackFromItemList(Handle<GameObject> panel);
    /// Closes every panel and shows the strip.
    void ResetEverything();
    void FirstTimeCategoryIn();
    /// Loads built-in template `id` (the first one when it is locked or unknown),
    /// then theme `themeIdNumber`, or transition 0, or a random theme.
    void FindAndLoadTemplate(int id, bool shouldNotLoadRandomTranscation, int themeIdNumber);
    /// The editor's "selected" look moves to the category button `go`.
    void SynchronizeLastCategorySelection(Handle<GameObject> go);
    /// The sample start used when no host is attached.
    void FakeJsonCall();

    // Favourites.
    /// One second after start: a button for every favourite record, in marking order.
    Routine FavoriteManager();
    /// Makes one favourite button; `flag` true also appends its record.
    void FavouriteParticleButtonGenerator(int uniqueNo, const std::optional<ParticlePrefab>& particlePrefab, int shortingNo,
                                          bool flag, const std::string& bundlePath, bool isBundleData,
                                          const std::string& thumbPath, const std::string& prefabName,
                                          const std::string& particleName, const std::string& downloadPath);
    /// A tap on a favourite button (`flag` true: a downloaded template).
    void LoadParticle(const ObjectTemplatePtr& particle, Handle<GameObject> button, int uid,
                      const std::optional<ParticlePrefab>& particlePrefab, bool flag, const std::string& particleDataPath,
                      const std::string& prefabName, const std::string& thumbPath, const std::string& themeName,
                      const std::string& downloadPath);
    /// The decrypted path the current catalogue names for downloaded template `uid`.
    IsBundleisRegisterd CheckIsRegisterdBundle(const std::string& uid) const;

    /// Adds the button and the panel of a category of `catList` (the waking browser
    /// does it for each; categories added later, too).
    void BuildCategory(CategoryList& list);

    static void Describe(FieldList<CategoryManagement>& f);
    static void DescribeMessages(MessageList<CategoryManagement>& m);

private:
    /// The default song back in the player and the export state.
    void ResetToDefaultSong();
    void LoadFirstTemplate(const char* logText, int idForExport, const ParticlePrefab* recordForExport);
    static void PlayState(const Handle<GameObject>& holder, std::string_view state);
    static void PlayPanel(const Handle<GameObject>& panel, std::string_view state);
    /// Reads a downloaded favourite's thumbnail file into `img`.
    Routine LoadTexture(std::string path, Handle<Image> img);
    void MakeFavouriteButtons(int shortingNo);

    HostCalls host_;
};

}  // namespace pulsereel
