/*
 * Keeps one export state alive across scene changes and lists its fields for reflection. The first
 * component to awake becomes instance, and other classes read and write its fields through that
 * pointer. Nothing here checks or resets the values, so what one screen stores stays until another
 * writer changes it.
 */
#include "module/export/ExportController.h"

#include "engine/core/Engine.h"
#include "engine/data/Assets.h"
#include "module/shell/PersistentInstance.h"

namespace pulsereel {

void ExportController::Awake() { KeepFirstInstance(*this, instance); }

void ExportController::OnDestroy() {
    // A surplus copy is destroyed as well, and its end must not clear the pointer to the surviving
    // one.
    if (instance == this) instance = nullptr;
}

// The order follows the declarations in the class. particleBundle and cutBeats are not listed, so
// reflection does not reach them.
void ExportController::Describe(FieldList<ExportController>& f) {
    f.Field("beatValue", &ExportController::beatValue);
    f.Field("simulationValue", &ExportController::simulationValue);
    f.Field("selectedTheme", &ExportController::selectedTheme);
    f.Field("selectedParticle", &ExportController::selectedParticle);
    f.Field("prefabName", &ExportController::prefabName);
    f.Field("selectedImageSprite", &ExportController::selectedImageSprite);
    f.Field("id", &ExportController::id);
    f.Field("selectionAudioClip", &ExportController::selectionAudioClip);
    f.Field("audioPath", &ExportController::audioPath);
    f.Field("lightMaterial", &ExportController::lightMaterial);
    f.Field("_myTextData", &ExportController::_myTextData);
    f.Field("particleToUnlock", &ExportController::particleToUnlock);
    f.Field("particlePrefab", &ExportController::particlePrefab);
    f.Field("exportResolution", &ExportController::exportResolution);
    f.Field("selectedLayer", &ExportController::selectedLayer);
    f.Field("shouldLoadPartileFromBundle", &ExportController::shouldLoadPartileFromBundle);
    f.Field("thumbPath", &ExportController::thumbPath);
    f.Field("particlePath", &ExportController::particlePath);
    f.Field("themeName", &ExportController::themeName);
    f.Field("transactionData", &ExportController::transactionData);
    f.Field("selectedMultipleImage", &ExportController::selectedMultipleImage);
    f.Field("themeToUnlock", &ExportController::themeToUnlock);
    f.Field("isInterupt", &ExportController::isInterupt);
    f.Field("songName", &ExportController::songName);
    f.Field("shouldRemoveWatermark", &ExportController::shouldRemoveWatermark);
}

}  // namespace pulsereel
