#pragma once
// The records of the host's catalogue message (downloaded templates by
// category), the waiting record of a template whose decrypted bundle the host
// is asked for, the lookups of a decrypted path, and the favourite record.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "module/catalogue/ParticlePrefab.h"

namespace pulsereel {

/// One downloaded template of a catalogue message; every text may be absent.
struct ParticalInfo {
    std::optional<std::string> UniqueIDNo;           ///< decimal id in the signed 32-bit range
    std::optional<std::string> BundlePath;           ///< the host's location of the encrypted bundle
    std::optional<std::string> DecryptedBundlePath;  ///< local file of the decrypted bundle, once there
    std::optional<std::string> ImgPath;              ///< thumbnail location
    std::optional<std::string> ThemeName;            ///< display name
    std::optional<std::string> prefbName;            ///< object template name inside the bundle
    std::optional<std::string> downloadAt;           ///< kept in the waiting record
    std::optional<std::string> NewFlag;              ///< "0" badges the template as new

    static void Describe(FieldList<ParticalInfo>& f);
};

/// One category of a catalogue message.
struct ParticleCat {
    std::string ParticleCatName = "Birthday";                  ///< matching key and label
    std::string ParticalCatImg = "Birthday Select Cat Image";  ///< icon location
    std::vector<pulsereel::ParticalInfo> ParticalInfo;                  ///< the templates, in order

    static void Describe(FieldList<ParticleCat>& f);
};

/// A catalogue message.
struct ParticleJsonData {
    std::string name = "ParticalInfo";         ///< not read
    std::vector<ParticleCat> ParticalDetails;  ///< the categories, in order

    static void Describe(FieldList<ParticleJsonData>& f);
};

/// Where a catalogue-made category's template buttons go and what they copy.
struct JSonCategoryInformation {
    Handle<GameObject> ParticleButtonParent;  ///< the panel's content area
    Handle<GameObject> ParticleButton;        ///< the button prototype
};

/// An icon lookup: the registered sprite when the name matched one.
struct CategoryData {
    std::shared_ptr<Sprite> sprite;
    bool isItNewCategory = false;
};

/// A template whose decrypted bundle the host was asked for.
struct WaitingForDecryptedData {
    std::string UniqueNo;
    std::string ThumbnailPath;
    std::string ThemeName;
    std::string PrefabName;
    Handle<GameObject> ParticleButton;
    std::string DownloadAt;
    std::string NewFlag;

    /// Forgets the request; `DownloadAt` and `NewFlag` stay.
    void MakeNullObj();
    /// The record as the log shows it.
    std::string ToText() const;
};

/// Lookup of a decrypted path for the catalogue path.
struct AssetBundleHelper {
    bool isDecyptPathAvilable = false;
    std::optional<std::string> path;
};

/// Lookup of a decrypted path for the favourite path.
struct IsBundleisRegisterd {
    bool isUIdMatched = false;
    std::optional<std::string> bundleName;
};

/// One favourite template, built-in or downloaded.
struct FavouriteTemplateDetail {
    int ShortingNo = 0;                          ///< order number; sort key
    int UniqueNo = 0;                            ///< template id
    Handle<GameObject> ParticleButton;           ///< its button in the favourites panel, once made
    std::optional<ParticlePrefab> _particlePrefab;  ///< built-in favourites only
    std::optional<std::string> _bundlePath;      ///< "" for a built-in one
    std::optional<std::string> _decryptedBundlePath;
    std::optional<std::string> _thumbnailPath;
    std::optional<std::string> _PrefabName;
    std::optional<std::string> _TemplateName;
    bool IsBundle = false;                       ///< a downloaded template
    std::optional<std::string> DownloadAt;
};

/// The text of an optional string, empty when absent.
inline const std::string& TextOf(const std::optional<std::string>& value) {
    static const std::string kNone;
    return value ? *value : kNone;
}

/// A template id as the catalogue writes it: decimal, signed 32-bit; throws otherwise.
int ParseTemplateId(const std::string& text);

}  // namespace pulsereel
