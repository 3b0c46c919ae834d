/*
 * Turns the host's catalogue messages into template buttons and carries a tapped template through
 * download, decryption and loading. LoadJson adds entries to registered categories or creates new
 * ones, so CategoryManagement must be awake before it runs. A tap remembers its button and asks
 * the host for the download; the reply comes back through Loadndata_fromdownload, which selects
 * the template. If the reply names no decrypted bundle, the request waits in decryptHelper until
 * LoadAssetBundle delivers the path. The lists lstOfUiD and listofobject run in parallel and tie
 * each template id to its button across messages.
 */
#include "module/catalogue/LoadJsonData.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/JsonMapper.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/media/MediaRuntime.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/catalogue/CategoryManagement.h"
#include "module/catalogue/LoadTemplate.h"
#include "module/catalogue/ParticleDataCollector.h"
#include "module/editor/SettingController.h"
#include "module/export/ExportController.h"
#include "module/shell/HostCalls.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

namespace {

const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

// A control that the prototype does not have is ignored.
void ShowControl(const Handle<Button>& control, bool shown) {
    if (control) control->gameObject().SetActive(shown);
}

// For the log only: the items 4 and 9 become "[4, 9]", and an empty list becomes "[]".
std::string ListText(const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + items[i];
    return text + "]";
}

/// The extension of a location's last path element, dot included; empty when none.
std::string LocationExtension(const std::string& location) {
    const std::size_t slash = location.find_last_of("/\\");
    const std::size_t dot = location.rfind('.');
    // A dot before the last slash belongs to a folder name: "a.b/c" has its dot at 1 and its slash
    // at 3, so there is no extension. "pics/a.png" gives ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return location.substr(dot);
}

// Parses into a local object and throws on an error, so a caller assigning the result keeps its
// previous catalogue when the text is bad.
ParticleJsonData ParseCatalogue(const std::string& text) {
    ParticleJsonData catalogue;
    if (std::string error = FromJson(text, catalogue); !error.empty()) throw std::invalid_argument(error);
    return catalogue;
}

}  // namespace

void LoadJsonData::Awake() { instance = this; }

void LoadJsonData::OnDestroy() {
    // Clears the shared pointer only while it still refers to this object, so a successor that has
    // already woken keeps its place.
    if (instance == this) instance = nullptr;
}

// ---- the catalogue message ------------------------------------------------------

void LoadJsonData::GetStringFromFile() {
    // Feeds the bundled catalogue through the same path as a host message; without that resource
    // nothing happens.
    if (const auto text = Resources::Load<TextAsset>("TextJson/ParticleJsonOnLoad")) LoadJson(text->text);
}

// Merges a catalogue into the browser. A category whose name is registered gets its entries added
// or refreshed, any other is created. An exception is logged and ends the pass; categories handled
// before it remain.
void LoadJsonData::LoadJson(const std::string& str) {
    Log::Info("Reteive Online web partical data :- " + str);
    try {
        // The stored catalogue is replaced, not merged, so LoadAssetBundles sees only the latest
        // message. Buttons from earlier messages stay, because lstOfUiD and listofobject are not
        // cleared.
        particleJsonData = ParseCatalogue(str);
        CategoryManagement& browser = Required(CategoryManagement::instance);
        // A copy: new categories join the catalogue's own list as they are made.
        const std::vector<ParticleCat> categories = particleJsonData.ParticalDetails;
        for (const ParticleCat& category : categories) {
            bool isCategoryExist = false;
            // Copied anew for each category, since CreateNewCategory adds to the registry. If one
            // message names a new category twice, the first entry creates it and the second finds
            // it here and joins the same panel.
            const std::vector<CategoryRegister> registered = browser.catRegisterd;
            for (const CategoryRegister& record : registered) {
                Log::Info("Reteive Online web partical prebname 000:- " + category.ParticleCatName);
                Log::Info("Reteive Online web partical prebname 111:- " + record.catName);
                if (record.catName != category.ParticleCatName) continue;
                // The two kinds of record keep the button parent and prototype in different
                // places: catalogue-made ones in their JSON information, built-in ones in their
                // ParticleList.
                if (record.isGeneratedFromJson) {
                    AddToParticleList(category.ParticalInfo, category.ParticleCatName,
                                      record._JsonCategoryInformation.ParticleButtonParent,
                                      record._JsonCategoryInformation.ParticleButton);
                } else {
                    ParticleList& list = Required(record._CatList._myParticleList);
                    AddToParticleList(category.ParticalInfo, category.ParticleCatName,
                                      Handle<GameObject>(&Required(list.ParticleButtonParent).gameObject()),
                                      list._ParticleButton);
                }
                isCategoryExist = true;
            }
            Log::Info(std::string("Reteive Online web partical isCategoryExist :- ") + TrueOrFalse(isCategoryExist));
            // Runs only after the whole registry has been compared, so an existing panel is reused
            // whatever its position.
            if (!isCategoryExist) CreateNewCategory(category);
        }
    } catch (const std::exception& error) {
        Log::Info(std::string("Reteive Online web partical error :- ") + error.what());
    }
}

// Works in two passes: the first refreshes entries that already have a button and notes their ids
// in shown, the second makes buttons for the rest. A repeated catalogue message therefore updates
// the panel instead of filling it with copies.
void LoadJsonData::AddToParticleList(const std::vector<ParticalInfo>& lstOfParticles, const std::string& catName,
                                     Handle<GameObject> parentGO, Handle<GameObject> prototype) {
    // The refresh pass: entries that already have a button only update its download mark.
    std::vector<std::string> shown;
    for (const ParticalInfo& entry : lstOfParticles) {
        Log::Info("AddToParticleList:::lstOfUiD::11111:::" + std::to_string(lstOfParticles.size()));
        for (std::size_t j = 0; j < lstOfUiD.size(); ++j) {
            Log::Info("AddToParticleList:::lstOfUiD::::222222:" + std::to_string(lstOfUiD.size()));
            // Ids are compared as text, and an entry without an id never matches an existing
            // button.
            if (lstOfUiD[j] != TextOf(entry.UniqueIDNo) || !entry.UniqueIDNo) continue;
            shown.push_back(lstOfUiD[j]);
            Log::Info("AddToParticleList:::lstOfUiD::00000:::" + ListText(lstOfUiD));
            gameObject2 = gameObject1 = listofobject[j];
            ParticleDataCollector* button = listofobject[j] ? listofobject[j]->GetComponent<ParticleDataCollector>().Get() : nullptr;
            // Without a collector or a download mark there is nothing to refresh, but the id is
            // already in shown, so no second button is made.
            if (button == nullptr || !button->UnlockButton) continue;
            std::error_code ignored;
            // The mark disappears only when the decrypted bundle is really on disk; a path alone
            // is not enough. The error_code overload turns a file system error into "no file"
            // instead of an exception that would end the merge.
            if (entry.DecryptedBundlePath && std::filesystem::is_regular_file(*entry.DecryptedBundlePath, ignored)) {
                ShowControl(button->UnlockButton, false);
            } else {
                // The sprite is set before the mark is shown, and a missing resource keeps the
                // current picture.
                if (Handle<Image> mark = button->UnlockButton->gameObject().GetComponent<Image>())
                    if (auto sprite = Resources::Load<Sprite>("Save_D")) mark->sprite = std::move(sprite);
                ShowControl(button->UnlockButton, true);
            }
        }
    }

    PlayerPrefsHelper& prefs = Required(PlayerPrefsHelper::instance);
    CategoryManagement& browser = Required(CategoryManagement::instance);
    // Collects only the buttons of this call, for the reordering at the end.
    std::vector<Handle<GameObject>> made;
    for (const ParticalInfo& entry : lstOfParticles) {
        const std::string& id = TextOf(entry.UniqueIDNo);
        Log::Info("c   current.UniqueIDNo  : " + id);
        // shown was filled by the pass above, so it names the entries whose button existed before
        // this call.
        if (IsExist(id, shown)) {
            Log::Info(" current.else::" + id);
            Log::Info(" current.list:::::" + std::to_string(listofobject.size()));
            continue;
        }
        // Besides logging, this is where parentGO goes through Required; the line that attaches
        // the button uses it directly.
        Log::Info("c   parentGO  : " + Required(parentGO).name);
        // The id is added here and its button a few lines below, at the same index. The refresh
        // pass finds a button through that index, so the two lists must always grow together.
        lstOfUiD.push_back(id);
        Handle<GameObject> button = Instantiate(Required(prototype), Vector3{}, Quaternion::Identity());
        button->transform().SetParent(&parentGO->transform());
        made.push_back(button);
        listofobject.push_back(button);
        button->transform().localPosition = Vector3{};
        button->transform().localScale = Vector3::One();

        ParticleDataCollector& detail = Required(button->GetComponent<ParticleDataCollector>());
        detail._MyCategoryName = catName;
        if (detail.ParticleName) detail.ParticleName->text = TextOf(entry.ThemeName);
        // SetButtonParticleClickForWebParticles reads this flag to tell the export state that the
        // template comes from a bundle.
        detail._IsBundle = true;
        detail._ThumbnailPath = TextOf(entry.ImgPath);
        Log::Info("current.current.DecryptedBundlePath::::111 : " + TextOf(entry.DecryptedBundlePath));
        ShowControl(detail.SelectParticleButton, true);
        // The tag shows for the value "0"; any other value, or none, hides it.
        if (detail._NewTag) detail._NewTag->gameObject().SetActive(entry.NewFlag == "0");

        const int number = ParseTemplateId(id);
        // A downloaded template marked as favourite gets its record here, when its button is first
        // made. Refreshing an existing button skips this, so a repeated message does not add the
        // record twice. The true argument goes with IsBundle below.
        if (prefs.IsFav(number, true)) {
            FavouriteTemplateDetail favourite;
            favourite.ShortingNo = prefs.ShortingNo(number, true);
            favourite.UniqueNo = number;
            favourite._bundlePath = entry.BundlePath;
            favourite._thumbnailPath = entry.ImgPath;
            favourite._PrefabName = entry.prefbName;
            favourite._TemplateName = entry.ThemeName;
            favourite.IsBundle = true;
            browser.favoriteTemplates.push_back(std::move(favourite));
        }
        // The download mark lies over the button: a tap on it is a tap on the template.
        for (const Handle<Button>& control : {detail.SelectParticleButton, detail.UnlockButton}) {
            if (!control) continue;
            const Handle<LoadJsonData> self(this);
            // The handler keeps its own copy of the entry, so a tap still works after
            // particleJsonData has been replaced. It sends the values from the time the button was
            // made.
            control->onClick.Add([self, entry, button] {
                if (self) self->OnDownloadedTemplateTap(entry, button);
            });
        }
    }
    Log::Info("c   current.listofobject  : " + std::to_string(listofobject.size()));
    // Each new button is moved to the end, starting with the newest. Buttons made as A, B, C are
    // moved as C, B, A and finally stand in the order C, B, A behind the older ones.
    if (setAsFirstSibling)
        for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->transform().SetAsLastSibling();
}

// The catalogue counterpart of CategoryManagement::BuildCategory: button and panel come from the
// browser's own prototypes, but the templates are made here from the message. The category is
// registered near the end, after its panel has been filled, and later messages then find it by
// name.
void LoadJsonData::CreateNewCategory(const ParticleCat& category) {
    CategoryManagement& browser = Required(CategoryManagement::instance);
    const std::string& name = category.ParticleCatName;
    Handle<GameObject> button = Instantiate(Required(browser.categoryButton), Vector3{}, Quaternion::Identity());
    Handle<GameObject> panel = Instantiate(Required(browser.categoryContainer), Vector3{}, Quaternion::Identity());
    button->transform().SetParent(&Required(browser.content).transform());
    panel->transform().SetParent(&Required(browser.particleScrollerMask).transform());
    button->transform().localPosition = Vector3{};
    panel->transform().localPosition = Vector3{};
    button->transform().localScale = Vector3::One();
    panel->transform().localScale = Vector3::One();
    panel->name = name + "_Container";
    button->name = name;

    CategoryButtonDetail& detail = Required(button->GetComponent<CategoryButtonDetail>());
    const CategoryData icon = CategoryIcon(name);
    detail.catName = name;
    if (detail.txt) detail.txt->text = name;
    if (detail.catIcon) {
        // The registered icon for this name wins over the browser's default. Either one is a
        // placeholder until the routine below has loaded the catalogue's picture, and it stays if
        // that fails.
        detail.catIcon->sprite = icon.isItNewCategory ? icon.sprite : browser.catIcon;
        detail.catIcon->gameObject().SetActive(true);
        StartCoroutine("LoadTexture", LoadTexture(category.ParticalCatImg, detail.catIcon));
    }

    CategoryContainer& container = Required(panel->GetComponent<CategoryContainer>());
    // A tested handle, because the button can be tapped after this loader is gone.
    const Handle<LoadJsonData> self(this);
    if (Handle<Button> tap = button->GetComponent<Button>())
        tap->onClick.Add([self, name, panel, button] {
            if (self) self->ClickOnCategory(name, panel, button);
        });
    if (container.backButton)
        container.backButton->onClick.Add([self, panel] {
            if (self) self->ClickOnBackCategory(panel);
        });

    // Fills the new panel through the same routine that later messages use, so ids and buttons are
    // recorded the same way.
    AddToParticleList(category.ParticalInfo, name, container.content, Particle1);
    // Remembers the panel's content and the button prototype; LoadJson reads both from the
    // registry when another message adds to this category.
    const JSonCategoryInformation information{container.content, Particle1};
    Log::Info("lstOfGeneratedContainer::::::::::" + panel->name);
    // Puts the panel among those that ResetEverything closes.
    browser.lstOfGeneratedContainer.push_back(panel);
    // This call is what registers the category. The information is copied into the record, so
    // passing the address of a local is fine.
    browser.CreateMoreButton(Required(container.content).transform(), name, true, panel, button, nullptr, &information);

    // The panel starts closed, like the built-in ones.
    if (container.animator) container.animator->Play("GeneralOUT");
    const SettingController& editor = Required(SettingController::instance);
    // Entry 1 is the unselected look; the button changes to entry 0 when its category is opened.
    if (Handle<Image> face = button->GetComponent<Image>(); face && editor.selectUnSelectCategory.size() > 1)
        face->sprite = editor.selectUnSelectCategory[1];
}

// Looks for an exact name. If it is registered more than once, the last entry wins, since the loop
// runs on. Without a match the flag stays unset and the caller uses the default icon.
CategoryData LoadJsonData::CategoryIcon(const std::string& str) const {
    Log::Info("str:::1111111:::" + str);
    CategoryData result;
    for (const NewCategorySpriteRegister& entry : Required(CategoryManagement::instance).newCategorySpriteRegister) {
        if (entry.CategoryName != str) continue;
        Log::Info("str::::::" + str);
        result = {entry.CategorySprite, true};
    }
    Log::Info(std::string("str:::flag:::") + TrueOrFalse(result.isItNewCategory));
    return result;
}

// Exact text comparison; an empty list gives false.
bool LoadJsonData::IsExist(const std::string& str, const std::vector<std::string>& lstOfId) {
    bool found = false;
    for (const std::string& id : lstOfId) found = found || id == str;
    return found;
}

// Loads a picture without blocking and puts it into img. The path is taken by value because the
// routine goes on after its caller has returned, when a reference could be dangling.
Routine LoadJsonData::LoadTexture(std::string path, Handle<Image> img) {
    if (path.empty()) co_return;
    Log::Info("Failed to convert wWW111111 : " + path);
    const UrlRequestPtr load = MediaRuntime::Loader().LoadPicture(path);
    Log::Info(std::string("Texture Loading wWW.isDone : ") + TrueOrFalse(load->IsDone()));
    while (!load->IsDone()) co_await NextFrame();
    // An error is only logged; whether there is a texture decides if the routine goes on.
    if (!load->Error().empty()) Log::Info("Texture Loading Exception : " + load->Error());
    if (!load->Texture()) co_return;
    const std::string extension = LocationExtension(path);
    Log::Info("Texture Loading ext : " + extension);
    // img is tested after the wait, since its button may have been destroyed meanwhile. A location
    // without an extension is not used, so the placeholder icon remains.
    if (extension.empty() || !img) co_return;
    img->sprite = std::make_shared<Sprite>(Sprite::FromTexture(load->Texture()));
}

// Hands over to the browser, so catalogue-made and built-in categories share the same open name,
// animations and highlight.
void LoadJsonData::ClickOnCategory(const std::string& catName, Handle<GameObject> categoryPanel,
                                   Handle<GameObject> categoryButton) {
    Required(CategoryManagement::instance).ClickOnCategory(catName, std::move(categoryPanel), std::move(categoryButton));
}

void LoadJsonData::ClickOnBackCategory(Handle<GameObject> go) {
    Required(CategoryManagement::instance).ClickOnBackFromItemList(std::move(go));
}

// ---- selecting a downloaded template -------------------------------------------

void LoadJsonData::OnDownloadedTemplateTap(const ParticalInfo& entry, Handle<GameObject> button) {
    // The download reply describes the template but not the button, so the tapped button is
    // remembered here for Loadndata_fromdownload.
    gameObject2 = gameObject1 = button;
    Log::Info("gameObjectlist::: current.gameObject1: : " + (button ? button->name : std::string()));
    try {
        // Thrown on purpose so that a missing host ends in the same log line as a failed call.
        if (!Application::IsHostAttached()) throw std::runtime_error("no host application");
        activityContext = HostCalls::Activity();
        // The connection is made on every tap before the call that needs it.
        host_.Connect();
        Log::Info(" current.BundlePath::" + TextOf(entry.BundlePath));
        Log::Info(" current.current.ImgPath::" + TextOf(entry.ImgPath));
        host_.Call(host::kDownloadTheme, {activityContext, TextOf(entry.UniqueIDNo), 4, 1, TextOf(entry.ThemeName),
                                          TextOf(entry.prefbName), TextOf(entry.ImgPath), TextOf(entry.BundlePath)});
    } catch (const std::exception& error) {
        Log::Info(std::string("Error Launch in DownloadTheme ") + error.what());
    }
}

// Handles the reply to a download request: hides the download mark on the remembered button and
// selects the template. Of the reply's categories only the first is used, and an empty list makes
// at(0) throw, which is logged.
void LoadJsonData::Loadndata_fromdownload(const std::string& json) {
    try {
        // The reply becomes the current catalogue, so the search for a decrypted path during
        // selection looks in the reply itself.
        particleJsonData = ParseCatalogue(json);
        const std::vector<ParticalInfo> entries = particleJsonData.ParticalDetails.at(0).ParticalInfo;
        // Goes back to the button saved in gameObject2, whatever gameObject1 holds by now.
        gameObject1 = gameObject2;
        Log::Info("str::::::::::" + (gameObject1 ? gameObject1->name : std::string()));
        // Every entry is applied to the same button, so with several entries the last one decides
        // the export state.
        for (const ParticalInfo& entry : entries) {
            Log::Info("str::UniqueIDNo::::1111111::::" + TextOf(entry.UniqueIDNo));
            if (Handle<ParticleDataCollector> button = Required(gameObject1).GetComponent<ParticleDataCollector>())
                ShowControl(button->UnlockButton, false);
            SetButtonParticleClickForWebParticles(TextOf(entry.UniqueIDNo), TextOf(entry.BundlePath), TextOf(entry.ImgPath),
                                                  TextOf(entry.ThemeName), TextOf(entry.prefbName), gameObject1,
                                                  TextOf(entry.downloadAt), TextOf(entry.NewFlag));
        }
    } catch (const std::exception& error) {
        Log::Info(std::string("Loadndata_fromdownload error :- ") + error.what());
    }
}

// Makes a downloaded template the current one: the export state is filled first, then the bundle
// is loaded at once if its decrypted path is known, or requested from the host if not.
void LoadJsonData::SetButtonParticleClickForWebParticles(const std::string& uId, const std::string& particlePathFront,
                                                         const std::string& thumbPath, const std::string& themeName,
                                                         const std::string& prefabName, Handle<GameObject> pButton,
                                                         const std::string& downloadaT, const std::string& isNew) {
    Log::Info("Particl Path is :- " + particlePathFront + "prefabName :" + prefabName);
    const AssetBundleHelper found = LoadAssetBundles(uId);
    ExportController& state = Required(ExportController::instance);
    const int id = ParseTemplateId(uId);
    state.particleToUnlock = id;
    const Handle<ParticleDataCollector> button = Required(pButton).GetComponent<ParticleDataCollector>();
    // Set before the favourite toggle is refreshed, because the toggle is given this flag along
    // with the id.
    state.shouldLoadPartileFromBundle = button && button->_IsBundle;
    state.thumbPath = thumbPath;
    state.particlePath = particlePathFront;
    state.prefabName = prefabName;
    state.themeName = themeName;
    RefreshFavouriteToggle(id, state.shouldLoadPartileFromBundle);
    Log::Info(std::string("str::UniqueIDNo::::asetBundleHelper.isDecyptPathAvilable::::") +
              TrueOrFalse(found.isDecyptPathAvilable));
    LoadTemplate& loader = Required(LoadTemplate::instance);
    if (found.isDecyptPathAvilable) {
        loader.LoadParticleAssetBundle(uId, TextOf(found.path), prefabName);
    } else {
        // All details are stored before the request goes out, since the host's answer carries only
        // a path and LoadAssetBundle takes the rest from here. There is room for one waiting
        // template; a new request replaces the old.
        decryptHelper.UniqueNo = uId;
        decryptHelper.ThumbnailPath = thumbPath;
        decryptHelper.ThemeName = themeName;
        decryptHelper.PrefabName = prefabName;
        decryptHelper.ParticleButton = pButton;
        decryptHelper.DownloadAt = downloadaT;
        decryptHelper.NewFlag = isNew;
        try {
            HostCalls::CallBridge(host::kGetParticlePath, {HostCalls::Activity(), particlePathFront + "?0"});
        } catch (const std::exception&) {
            // The request waits in decryptHelper; the border already marks the tap.
        }
    }
    // Runs on both paths, so the tapped button is marked even while its bundle is still awaited.
    loader.changeBorderSprite(pButton);
}

// Searches every category of the current catalogue and keeps the last entry with this id. An
// unknown id returns the default result.
AssetBundleHelper LoadJsonData::LoadAssetBundles(const std::string& UId) const {
    AssetBundleHelper result;
    for (const ParticleCat& category : particleJsonData.ParticalDetails)
        for (const ParticalInfo& entry : category.ParticalInfo) {
            if (entry.UniqueIDNo != UId) continue;
            // A named path counts as available without a look at the disk, unlike in the refresh
            // pass of AddToParticleList. No path gives false and empty text.
            result = entry.DecryptedBundlePath ? AssetBundleHelper{true, entry.DecryptedBundlePath}
                                               : AssetBundleHelper{false, std::string()};
        }
    return result;
}

void LoadJsonData::LoadAssetBundle(const std::string& path) {
    Log::Info("str:::LoadAssetBundle:::::::" + path);
    Log::Info("str:::LoadAssetBundle::decryptHelper:::::" + decryptHelper.ToText());
    // Combines the path from the host with the id and prefab name saved when the request was made.
    Required(LoadTemplate::instance).LoadParticleAssetBundle(decryptHelper.UniqueNo, path, decryptHelper.PrefabName);
    // Cleared only after the load call, which still reads the saved id and prefab name.
    decryptHelper.MakeNullObj();
}

// ---- fields and messages --------------------------------------------------------

void LoadJsonData::Describe(FieldList<LoadJsonData>& f) {
    // The prototype for buttons in catalogue-made categories and the switch for the reordering in
    // AddToParticleList are set from outside; the id and button lists fill up at run time.
    f.Field("Particle1", &LoadJsonData::Particle1);
    f.Field("setAsFirstSibling", &LoadJsonData::setAsFirstSibling);
}

void LoadJsonData::DescribeMessages(MessageList<LoadJsonData>& m) {
    m.Receive(std::string(host::catalogue::kLoadJson), &LoadJsonData::LoadJson);
    // Follows a tap on a downloaded template, whereas the message above can bring a catalogue at
    // any time.
    m.Receive(std::string(host::catalogue::kLoadDataFromDownload), &LoadJsonData::Loadndata_fromdownload);
    // CategoryManagement registers the same message name for its favourites, so each of the two
    // classes keeps its own waiting record.
    m.Receive(std::string(host::catalogue::kLoadAssetBundle), &LoadJsonData::LoadAssetBundle);
}

}  // namespace pulsereel
