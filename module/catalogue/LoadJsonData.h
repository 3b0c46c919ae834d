#pragma once
// Takes the host's catalogue of downloaded templates: files each listed
// category under the browser's category of that name or makes a new category
// for it, makes one template button per new template, and refreshes the
// download mark of templates that already have one. A tap on such a button asks
// the host to make the template available (`DownloadTheme`); its reply selects
// the template and loads it from its decrypted bundle, asking the host for that
// bundle (`getPrtclPth`) when the catalogue names no decrypted file.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "engine/host/Host.h"
#include "module/catalogue/CatalogueRecords.h"
#include "module/shell/HostCalls.h"

namespace pulsereel {

class Image;

class LoadJsonData final : public Behaviour {
public:
    static inline LoadJsonData* instance = nullptr;
    /// The downloaded template button tapped (or refreshed) most recently.
    static inline Handle<GameObject> gameObject1;
    static inline Handle<GameObject> gameObject2;
    static inline HostObject activityContext;   ///< the host's activity, fetched by a tap

    ParticleJsonData particleJsonData;           ///< run time: the latest catalogue
    Handle<GameObject> Particle1;                ///< template button prototype of catalogue-made categories
    bool setAsFirstSibling = false;              ///< new buttons of a call go last, in reverse order; default false
    std::vector<std::string> lstOfUiD;           ///< run time: id of every downloaded template with a button
    std::vector<Handle<GameObject>> listofobject;  ///< run time: the button of each id, same index
    WaitingForDecryptedData decryptHelper;       ///< run time: the template waiting for its decrypted bundle

    // Messages from the host.
    void LoadJson(const std::string& str);
    void Loadndata_fromdownload(const std::string& json);
    void LoadAssetBundle(const std::string& path);
    /// The app's sample catalogue, through LoadJson.
    void GetStringFromFile();

    void AddToParticleList(const std::vector<ParticalInfo>& lstOfParticles, const std::string& catName,
                           Handle<GameObject> parentGO, Handle<GameObject> prototype);
    void CreateNewCategory(const ParticleCat& category);
    CategoryData CategoryIcon(const std::string& str) const;
    static bool IsExist(const std::string& str, const std::vector<std::string>& lstOfId);
    Routine LoadTexture(std::string path, Handle<Image> img);
    void ClickOnCategory(const std::string& catName, Handle<GameObject> categoryPanel, Handle<GameObject> categoryButton);
    void ClickOnBackCategory(Handle<GameObject> go);

    void SetButtonParticleClickForWebParticles(const std::string& uId, const std::string& particlePathFront,
                                               const std::string& thumbPath, const std::string& themeName,
                                               const std::string& prefabName, Handle<GameObject> pButton,
                                               const std::string& downloadaT, const std::string& isNew);
    AssetBundleHelper LoadAssetBundles(const std::string& UId) const;

    void Awake() override;
    void OnDestroy() override;
    static void Describe(FieldList<LoadJsonData>& f);
    static void DescribeMessages(MessageList<LoadJsonData>& m);

private:
    /// A tap on a downloaded template's button.
    void OnDownloadedTemplateTap(const ParticalInfo& entry, Handle<GameObject> button);

    HostCalls host_;  ///< the plug-in object, fetched by the first tap
};

}  // namespace pulsereel
