#pragma once
// The theme list of the edit screen and the theme in the preview: builds one
// list entry per built-in theme with its lock mark, shows the tapped theme in
// the preview with the user's photo and beat setting, moves the selection
// border, and opens the unlock offer of a locked theme.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Reflection.h"
#include "engine/render/Material.h"
#include "module/editor/ThemeLists.h"

namespace pulsereel {

class ThemeDetails;

class ThemeManager final : public Behaviour {
public:
    static inline ThemeManager* instance = nullptr;
    /// The themes a composition may get at random; the fourth theme (index 3) is never picked.
    static constexpr std::array<int, 4> kRandomThemeIndices{0, 1, 2, 4};
    /// Size of one list entry.
    static constexpr float kEntryWidth = 141.0f;
    static constexpr float kEntryHeight = 250.0f;

    std::shared_ptr<Material> matLight;            ///< for the background image and some user images; default none
    ObjectTemplatePtr themeContainer;              ///< one list entry; default none
    int globalCounter = 0;                         ///< list entries built; default 0
    Handle<GameObject> themes;                     ///< the preview's theme holder
    Handle<GameObject> content;                    ///< the list's content, parent of the entries
    Handle<GameObject> previewTheme;               ///< holder of the theme offered on the unlock panel
    std::vector<ThemePrefabList> lstOFThemePrefab; ///< the built-in themes in list order; default none
    std::vector<Handle<ThemeDetails>> prefabEffectDetails;  ///< run time: the theme in every entry, in list order
    std::vector<Handle<GameObject>> totalTheme;    ///< run time: the list entries, in list order

    /// One of kRandomThemeIndices, uniformly.
    static int RandomThemeIndex();
    /// Shows the theme at `index` of the list with its entry selected.
    void LoadThemeAt(int index);

    /// Shows `theme` in the preview (replacing the one shown) and selects `container`.
    void LoadPrefabTheme(const ObjectTemplatePtr& theme, Handle<GameObject> container);
    /// Moves the selection border to `go`.
    void ChangeBorder(Handle<GameObject> go);
    /// Puts a fresh copy of the theme shown in place of the old one, with the
    /// user's photo and beat setting: the preview starts over with the song.
    void RestartShownTheme();
    /// Opens the unlock offer of a locked theme, with the theme on the offer's preview.
    void OnClickToUnlockTransaction(int transcationId, const std::string& transcationName, const ObjectTemplatePtr& theme);

    void Awake() override;
    /// Builds the list.
    void Start() override;
    void OnDestroy() override;
    static void Describe(FieldList<ThemeManager>& f);

private:
    void AddEntry(const ThemePrefabList& item);
    /// The theme shown becomes a tuned copy of `theme` holding the user's photo.
    void PlaceShownTheme(const ObjectTemplatePtr& theme);
};

}  // namespace pulsereel
