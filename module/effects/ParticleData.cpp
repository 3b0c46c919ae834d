/*
 * Lists the fields of the effect registry and of its text slots by name, pairing each string with
 * the member it fills.
 */
#include "module/effects/ParticleData.h"

#include "engine/render/Camera.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace pulsereel {

void UserTextList::Describe(FieldList<UserTextList>& f) {
    // UserTextList has its own Describe because _Texts in ParticleData holds values of this type,
    // not handles.
    f.Field("_PlaceHolder", &UserTextList::_PlaceHolder);
    f.Field("_Text", &UserTextList::_Text);
    f.Field("_RichText", &UserTextList::_RichText);
}

void ParticleData::Describe(FieldList<ParticleData>& f) {
    // The string is the name the data uses, so a renamed member must keep its string or existing
    // data no longer matches it.
    f.Field("_WaterMarkPosition", &ParticleData::_WaterMarkPosition);
    f.Field("_ParticleLists", &ParticleData::_ParticleLists);
    f.Field("_ParticleNoiseList", &ParticleData::_ParticleNoiseList);
    f.Field("_SynchronizeColor", &ParticleData::_SynchronizeColor);
    f.Field("_SynchronizeImageFill", &ParticleData::_SynchronizeImageFill);
    f.Field("_SynchronizeLight", &ParticleData::_SynchronizeLight);
    f.Field("_SynchronizeScales", &ParticleData::_SynchronizeScales);
    f.Field("_SynchronizeVibration", &ParticleData::_SynchronizeVibration);
    // Spelled with an s, unlike its neighbours; the spelling is part of the field's name and has
    // to stay.
    f.Field("_SynchroniseFlare", &ParticleData::_SynchroniseFlare);
    f.Field("_SynchronizeUiEffectToneMode", &ParticleData::_SynchronizeUiEffectToneMode);
    f.Field("_SynchronizeGrayscaleToneMode", &ParticleData::_SynchronizeGrayscaleToneMode);
    f.Field("_SynchronizeRotation", &ParticleData::_SynchronizeRotation);
    f.Field("_SynchronizePosition", &ParticleData::_SynchronizePosition);
    f.Field("_SynchronizeParticleSize", &ParticleData::_SynchronizeParticleSize);
    f.Field("_SynchronizeUIGradient", &ParticleData::_SynchronizeUIGradient);
    f.Field("_Texts", &ParticleData::_Texts);
    f.Field("_Camera", &ParticleData::_Camera);
}

}  // namespace pulsereel
