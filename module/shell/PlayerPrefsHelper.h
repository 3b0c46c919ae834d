#pragma once
// The module's settings kept across launches: unlocked templates, themes and
// transitions, favourites and their marking order, the screen size and slider
// positions measured at the first launch. Every key name and value format lives
// here; the operations keep no state of their own and reach the store each time.
//
// Key names are built by concatenation, ids in decimal: template 17 unlocks under
// "17", transition 4 under "TRN4", theme 2 under "THM2"; favourites of template 17
// under "17Fav" (built-in) and "17FavBundle" (downloaded).

#include <string_view>

#include "engine/core/Component.h"
#include "engine/store/KeyValueStore.h"

namespace pulsereel {

// Keys written directly by the flows that own them, through the store's plain operations.
inline constexpr std::string_view kIsLibLoadedKey = "IsLibLoaded";            ///< string "1", editor start
inline constexpr std::string_view kIsAllUnlockKey = "IsAllUnlock";            ///< string "1" or "0", editor start
inline constexpr std::string_view kLastEditedTextKey = "LastEditedText";      ///< string, last non-empty text
inline constexpr std::string_view kShouldShowRateUsKey = "ShouldShowRateUs";  ///< int, one of the two below
inline constexpr int kRateUsNotRated = 11;  ///< the rate-us prompt may show
inline constexpr int kRateUsRated = 10;     ///< the user chose to rate

/// A scene object; its operations reach the engine's persistent store each time.
class PlayerPrefsHelper final : public Behaviour {
public:
    /// The helper of the running screen: set when it wakes, cleared when it goes.
    static inline PlayerPrefsHelper* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// The one guarded operation: a store error gives false instead of propagating.
    bool UnlockParticle(int num);
    static bool CheckParticleIsUnlock(int num);

    void UnlockTransaction(int num);
    bool IsTransactionUnlocked(int num);    ///< exactly 1
    static bool CheckIsTransitionUnlock(int num);  ///< any non-zero value

    void UnlockTheme(int num);
    bool IsThemeUnlocked(int num);     ///< exactly 1
    static bool CheckIsThemeUnlock(int num);  ///< any non-zero value

    /// `isFavorite` true selects the downloaded template's key ("FavBundle").
    void SetToFavouriteTemplate(int number, bool isFavorite);
    void RemoveFromFavouriteTemplate(int number, bool isFavorite);
    bool IsFav(int num, bool shouldLoadPartileFromBundle);  ///< order number > 0
    int ShortingNo(int num, bool isFavGet);                  ///< raw order number, 0 when missing
    int UniqueNoForFavouriteTemplate();
    void ChangeFavouriteTemplateUniqueNo(int num);

    /// Records the current screen size.
    void StoreScreenSize();
    int IsStoredResolution();
    int GetWidth();
    int GetHeight();

    void StoreObjectPosition(float left, float right);
    int isStoredObjectPosition();
    float GetLeftPosition();
    float GetRightPosition();

private:
    static KeyValueStore& Store();
};

}  // namespace pulsereel
