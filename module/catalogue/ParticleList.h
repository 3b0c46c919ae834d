#pragma once
// The template list of one built-in category: its templates in display order,
// the buttons made for them in the category's panel with their lock display,
// and what a tap on a button does (load the template, or open the unlock
// panel with a preview of a locked one).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "module/catalogue/ParticlePrefab.h"

namespace pulsereel {

class ParticleDataCollector;

class ParticleList final : public Behaviour {
public:
    Handle<GameObject> _ParticleButton;             ///< prototype of the category's template buttons; default none
    Handle<Transform> ParticleButtonParent;         ///< where the buttons go; default none
    std::vector<ParticlePrefab> _particlePrefab;    ///< the category's templates in display order; default none
    std::vector<Handle<GameObject>> _ParticleButtonList;  ///< run time: the button of each template; default none
    Handle<GameObject> _Button;                     ///< run time: the category's button in the strip; default none

    /// Makes the category's template buttons, once, when the browser wakes.
    void GenerateParticleList(const std::string& cateName);
    /// Selects and loads a built-in template.
    void SetButtonClickListner(const ObjectTemplatePtr& particle, Handle<GameObject> button, int uId,
                               const ParticlePrefab& record);
    /// Opens the unlock panel with a preview of a locked template.
    void SetUnlockButtonListner(int uid, const ObjectTemplatePtr& particle, const std::string& name);

    static void Describe(FieldList<ParticleList>& f);

private:
    /// Shows select or lock on the button as the template's lock state says.
    void ShowLockState(ParticlePrefab& record, ParticleDataCollector& button) const;
};

/// The favourite toggle of the editor shows whether template `id` (downloaded when
/// `isBundle`) is a favourite.
void RefreshFavouriteToggle(int id, bool isBundle = false);

}  // namespace pulsereel
