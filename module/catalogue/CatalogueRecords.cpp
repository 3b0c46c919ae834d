/*
 * Describes the three record types of the catalogue message to reflection, field by field, and
 * holds the waiting record's reset and log text and the strict parser for template ids.
 */
#include "module/catalogue/CatalogueRecords.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace pulsereel {

void ParticalInfo::Describe(FieldList<ParticalInfo>& f) {
    f.Field("UniqueIDNo", &ParticalInfo::UniqueIDNo);
    f.Field("BundlePath", &ParticalInfo::BundlePath);
    f.Field("DecryptedBundlePath", &ParticalInfo::DecryptedBundlePath);
    f.Field("ImgPath", &ParticalInfo::ImgPath);
    f.Field("ThemeName", &ParticalInfo::ThemeName);
    f.Field("prefbName", &ParticalInfo::prefbName);
    f.Field("downloadAt", &ParticalInfo::downloadAt);
    f.Field("NewFlag", &ParticalInfo::NewFlag);
}

void ParticleCat::Describe(FieldList<ParticleCat>& f) {
    f.Field("ParticleCatName", &ParticleCat::ParticleCatName);
    f.Field("ParticalCatImg", &ParticleCat::ParticalCatImg);
    f.Field("ParticalInfo", &ParticleCat::ParticalInfo);
}

void ParticleJsonData::Describe(FieldList<ParticleJsonData>& f) {
    f.Field("name", &ParticleJsonData::name);
    f.Field("ParticalDetails", &ParticleJsonData::ParticalDetails);
}

// Afterwards an empty UniqueNo and a null button mark the record as having no request.
void WaitingForDecryptedData::MakeNullObj() {
    UniqueNo.clear();
    ThumbnailPath.clear();
    ThemeName.clear();
    PrefabName.clear();
    ParticleButton = {};
}

// The button may be null, so its name is read only after a test and "null" is printed in its
// place.
std::string WaitingForDecryptedData::ToText() const {
    return "{UniqueNo: " + UniqueNo + ", ThumbnailPath: " + ThumbnailPath + ", ThemeName: " + ThemeName +
           ", PrefabName: " + PrefabName + ", ParticleButton: " + (ParticleButton ? ParticleButton->name : "null") +
           ", DownloadAt: " + DownloadAt + ", NewFlag: " + NewFlag + "}";
}

// The whole text has to be the number: "12" gives 12 and "-5" gives -5, while "", " 12", "+12",
// "12a" and "2147483648" throw, the last because it exceeds 32 bits.
int ParseTemplateId(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("not a template id: \"" + text + "\"");
    return value;
}

}  // namespace pulsereel
