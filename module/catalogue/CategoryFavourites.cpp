// The favourites half of the category browser: the panel built one second
// after start, the favourite buttons, and a tap on one.

#include <algorithm>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/media/FileBytes.h"
#include "engine/media/MediaRuntime.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/catalogue/CategoryManagement.h"
#include "module/catalogue/LoadJsonData.h"
#include "module/catalogue/LoadTemplate.h"
#include "module/catalogue/ParticleDataCollector.h"
#include "module/editor/SettingController.h"
#include "module/export/ExportController.h"
#include "module/shell/HostProtocol.h"
#include "module/shell/PlayerPrefsHelper.h"

namespace pulsereel {

// Builds the favourites in ascending order of ShortingNo, one call of MakeFavouriteButtons per
// number, after a wait of one second. The panel object is shown only when there is at least one
// favourite.
Routine CategoryManagement::FavoriteManager() {
    co_await WaitForSeconds{1.0f};
    isCategoryGenerated = true;
    SettingController& editor = Required(SettingController::instance);
    if (editor.favorite) editor.favorite->SetActive(!favoriteTemplates.empty());
    // Despite its name the list holds order numbers, not template ids: records numbered 5, 2 and 9
    // are built as 2, 5, 9.
    lstOfId.clear();
    for (const FavouriteTemplateDetail& record : favoriteTemplates) lstOfId.push_back(record.ShortingNo);
    std::ranges::sort(lstOfId);
    for (const int shortingNo : lstOfId) {
        // One favourite that cannot be built, such as a built-in one without its template record,
        // is logged and the remaining numbers still get their buttons.
        try {
            MakeFavouriteButtons(shortingNo);
        } catch (const std::exception& error) {
            Log::Info(std::string("Found an error on IEnumerator FavoriteManager() ") + error.what());
        }
    }
}

// Passes false for the flag, so the generator updates the stored records of this number and does
// not append another.
void CategoryManagement::MakeFavouriteButtons(int shortingNo) {
    // Making a button rewrites the records of its number: walk a copy.
    const std::vector<FavouriteTemplateDetail> records = favoriteTemplates;
    for (const FavouriteTemplateDetail& record : records) {
        if (record.ShortingNo != shortingNo) continue;
        FavouriteParticleButtonGenerator(record.UniqueNo, record._particlePrefab, record.ShortingNo, false,
                                         TextOf(record._bundlePath), record.IsBundle, TextOf(record._thumbnailPath),
                                         TextOf(record._PrefabName), TextOf(record._TemplateName), TextOf(record.DownloadAt));
    }
}

// Makes one favourite button, stores it in the favourite's record and wires its tap to
// LoadParticle. With the flag set a new record is appended; otherwise the records with this order
// number are refilled. The text and template arguments are references, and refilling resets the
// stored fields before assigning them, so a caller must not pass references into favoriteTemplates
// itself.
void CategoryManagement::FavouriteParticleButtonGenerator(int uniqueNo, const std::optional<ParticlePrefab>& particlePrefab,
                                                          int shortingNo, bool flag, const std::string& bundlePath,
                                                          bool isBundleData, const std::string& thumbPath,
                                                          const std::string& prefabName, const std::string& particleName,
                                                          const std::string& downloadPath) {
    Handle<GameObject> made = Instantiate(Required(particle1), Vector3{}, Quaternion::Identity());
    made->transform().SetParent(&Required(generalContent).transform());
    // Set after parenting, so the button ends at scale one relative to the content area whatever
    // the parenting did to it.
    made->transform().localScale = Vector3::One();

    // Clears the fields of both kinds before setting those of one, so a record never mixes them: a
    // downloaded favourite has paths and a prefab name but no template record, a built-in one has
    // the template record and an empty bundle path.
    const auto fill = [&](FavouriteTemplateDetail& record, bool isBundle) {
        record.ParticleButton = made;
        record._particlePrefab.reset();
        record._bundlePath.reset();
        record._thumbnailPath.reset();
        record._PrefabName.reset();
        if (isBundle) {
            record._bundlePath = bundlePath;
            record._thumbnailPath = thumbPath;
            record._PrefabName = prefabName;
        } else {
            record._particlePrefab = particlePrefab;
            record._bundlePath = "";
        }
        record.IsBundle = isBundle;
    };
    if (flag) {
        FavouriteTemplateDetail record;
        record.ShortingNo = shortingNo;
        record.UniqueNo = uniqueNo;
        fill(record, isBundleData);
        favoriteTemplates.push_back(std::move(record));
    } else {
        for (FavouriteTemplateDetail& record : favoriteTemplates)
            if (record.ShortingNo == shortingNo) fill(record, isBundleData);
    }

    ParticleDataCollector& button = Required(made->GetComponent<ParticleDataCollector>());
    // The tap holds a handle and tests it before use, so a tap that comes after the browser is
    // gone does nothing. The other values are captured as copies because the reference parameters
    // end with this call.
    const Handle<CategoryManagement> self(this);
    std::function<void()> tap;
    if (isBundleData) {
        StartCoroutine("LoadTexture", LoadTexture(thumbPath, button.Thumbnail));
        if (button.ParticleName) button.ParticleName->text = particleName;
        tap = [self, made, uniqueNo, particlePrefab, bundlePath, prefabName, thumbPath, particleName, downloadPath] {
            if (self)
                self->LoadParticle(nullptr, made, uniqueNo, particlePrefab, true, bundlePath, prefabName, thumbPath,
                                   particleName, downloadPath);
        };
    } else {
        // Throws std::bad_optional_access when a built-in favourite has no template record; during
        // the start-up build FavoriteManager catches it.
        const ParticlePrefab& record = particlePrefab.value();
        if (button.Thumbnail) button.Thumbnail->sprite = record._Thumbnail;
        if (button.ParticleName) button.ParticleName->text = record._Name;
        tap = [self, made, uniqueNo, particlePrefab, downloadPath] {
            if (self)
                self->LoadParticle(particlePrefab->Prefab, made, uniqueNo, particlePrefab, false, "", "", "", "",
                                   downloadPath);
        };
    }
    if (Handle<Button> select = button.SelectParticleButton) {
        select->gameObject().SetActive(true);
        select->onClick.Add(std::move(tap));
    }
}

// Makes the tapped favourite the current template and loads it. The flag tells the kinds apart:
// false loads the built-in object template at once, true needs a decrypted bundle, found in the
// catalogue or requested from the host. ExportController keeps the choice in both cases.
void CategoryManagement::LoadParticle(const ObjectTemplatePtr& particle, Handle<GameObject> button, int uid,
                                      const std::optional<ParticlePrefab>& particlePrefab, bool flag,
                                      const std::string& particleDataPath, const std::string& prefabName,
                                      const std::string& thumbPath, const std::string& themeName,
                                      const std::string& downloadPath) {
    ExportController& state = Required(ExportController::instance);
    LoadTemplate& loader = Required(LoadTemplate::instance);
    if (!flag) {
        // A built-in favourite must come with its record here; without one this throws before the
        // export state is touched.
        const ParticlePrefab& record = particlePrefab.value();
        state.particleToUnlock = uid;
        state.particlePrefab = record;
        state.shouldLoadPartileFromBundle = false;
        RefreshFavouriteToggle(uid);
        loader.LoadParticleTemplate(particle, std::move(button), uid, record);
        return;
    }
    loader.changeBorderSprite(button);
    // Tapping the downloaded template that is already current stops after the border, so the
    // bundle is neither loaded nor requested again. The built-in branch above has no such test and
    // reloads.
    if (uid == state.particleToUnlock) {
        loader.changeBorderSprite(button);
        return;
    }
    state.particleToUnlock = uid;
    state.shouldLoadPartileFromBundle = true;
    state.thumbPath = thumbPath;
    state.particlePath = particleDataPath;
    state.prefabName = prefabName;
    state.themeName = themeName;
    RefreshFavouriteToggle(uid, true);

    const std::string id = std::to_string(uid);
    // A decrypted path already in the catalogue saves the trip to the host: the bundle loads now
    // and the waiting record stays untouched.
    const IsBundleisRegisterd found = CheckIsRegisterdBundle(id);
    if (found.isUIdMatched) {
        loader.LoadParticleAssetBundle(id, TextOf(found.bundleName), prefabName);
        return;
    }
    // Filled before the host is called, because LoadAssetBundle takes the id and prefab name from
    // here. There is one waiting record, so another request overwrites this one.
    dataDecrypter.UniqueNo = id;
    dataDecrypter.ThumbnailPath = thumbPath;
    dataDecrypter.ThemeName = themeName;
    dataDecrypter.PrefabName = prefabName;
    dataDecrypter.ParticleButton = particleButton;
    dataDecrypter.DownloadAt = downloadPath;
    // The tag travels as part of the text: a path "a/b" is sent as "a/b?1". The export state and
    // the waiting record keep the path out of it.
    const std::string tagged = particleDataPath + "?1";
    Log::Info("Send Bundle Path With Tag 1 : " + tagged);
    try {
        HostCalls::CallBridge(host::kGetParticlePath, {HostCalls::Activity(), tagged});
    } catch (const std::exception&) {
        // The border already marks the tap and the request waits; the host may answer later.
    }
}

// Ids are compared as text, so "07" does not match "7", and an entry without an id or a decrypted
// path is passed over. The loops run to the end, so the last match wins. Without a LoadJsonData
// instance the result is not found.
IsBundleisRegisterd CategoryManagement::CheckIsRegisterdBundle(const std::string& uid) const {
    IsBundleisRegisterd result;
    if (LoadJsonData::instance == nullptr) return result;
    for (const ParticleCat& category : LoadJsonData::instance->particleJsonData.ParticalDetails)
        for (const ParticalInfo& entry : category.ParticalInfo)
            if (entry.UniqueIDNo == uid && entry.DecryptedBundlePath) result = {true, entry.DecryptedBundlePath};
    return result;
}

// Second half of a bundle request: joins the given path with the id and prefab name that
// LoadParticle left in the waiting record, so that record has to be filled first.
void CategoryManagement::LoadAssetBundle(const std::string& path) {
    Required(LoadTemplate::instance).LoadParticleAssetBundle(dataDecrypter.UniqueNo, path, dataDecrypter.PrefabName);
}

// Takes its arguments by value because the routine is suspended several times and references could
// outlive the caller's strings.
Routine CategoryManagement::LoadTexture(std::string path, Handle<Image> img) {
    FileBytes file = ReadFileBytes(path);
    // A read error is only logged; the bytes still go to the decoder, and a decoding error is what
    // ends the routine, leaving the image with the sprite it had.
    if (!file.error.empty()) Log::Info(file.error);
    co_await WaitForSeconds{0.1f};
    const UrlRequestPtr decode = MediaRuntime::Loader().DecodePicture(std::move(file.bytes));
    while (!decode->IsDone()) co_await NextFrame();
    if (!decode->Error().empty()) {
        Log::Info(decode->Error());
        co_return;
    }
    // The image is tested only now, after the waits, since its object may have gone in the
    // meantime.
    if (img && decode->Texture()) img->sprite = std::make_shared<Sprite>(Sprite::FromTexture(decode->Texture()));
}

}  // namespace pulsereel
