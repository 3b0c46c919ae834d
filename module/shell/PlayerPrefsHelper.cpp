/*
 * Maps each setting to a key in the persistent store, which every operation reaches through
 * Store(). A missing number reads as 0, so 0 stands for locked, not a favourite or not yet stored.
 * Favourites hold a rising order number taken from one shared counter, while the screen size and
 * the positions each have a flag that tells whether they were ever written.
 */
#include "module/shell/PlayerPrefsHelper.h"

#include <string>

#include "engine/core/Screen.h"
#include "engine/store/StoreRuntime.h"

namespace pulsereel {
namespace {

constexpr std::string_view kTransitionPrefix = "TRN";
constexpr std::string_view kThemePrefix = "THM";
constexpr std::string_view kFavouriteSuffix = "Fav";
constexpr std::string_view kBundleFavouriteSuffix = "FavBundle";
constexpr std::string_view kFavouriteCounterKey = "UniqueNoFavouriteTemplate";
constexpr std::string_view kWidthKey = "Width";
constexpr std::string_view kHeightKey = "Height";
constexpr std::string_view kResolutionStoredKey = "ResolutionStored";
constexpr std::string_view kLeftPositionKey = "LeftPos";
constexpr std::string_view kRightPositionKey = "RightPos";
constexpr std::string_view kObjectPositionKey = "ObjectPosition";
constexpr int kUnlocked = 1;
// Differs from the 0 of a template that was never marked, yet still fails the greater-than-zero
// test in IsFav.
constexpr int kFavouriteRemoved = -1;
constexpr int kStored = 1;

// The prefix keeps a theme and a transition with the same id apart, and both apart from templates,
// whose unlock key is the bare number.
std::string Prefixed(std::string_view prefix, int id) { return std::string(prefix) + std::to_string(id); }

std::string FavouriteKey(int id, bool downloaded) {
    return std::to_string(id) + std::string(downloaded ? kBundleFavouriteSuffix : kFavouriteSuffix);
}

}  // namespace

void PlayerPrefsHelper::Awake() { instance = this; }

// If another helper has woken before this one goes, instance already points to it and must stay.
void PlayerPrefsHelper::OnDestroy() {
    if (instance == this) instance = nullptr;
}

KeyValueStore& PlayerPrefsHelper::Store() { return StoreRuntime::Current(); }

bool PlayerPrefsHelper::UnlockParticle(int num) {
    try {
        Store().SetInt(std::to_string(num), kUnlocked);
        return true;
    } catch (const std::exception&) {
        return false;  // the caller logs "Truble to unlock particle"
    }
}

// A store error propagates from here, unlike in UnlockParticle.
bool PlayerPrefsHelper::CheckParticleIsUnlock(int num) { return Store().GetInt(std::to_string(num)) != 0; }

void PlayerPrefsHelper::UnlockTransaction(int num) { Store().SetInt(Prefixed(kTransitionPrefix, num), kUnlocked); }

bool PlayerPrefsHelper::IsTransactionUnlocked(int num) {
    return Store().GetInt(Prefixed(kTransitionPrefix, num)) == kUnlocked;
}

// A stored 2 would count as unlocked here but not in IsTransactionUnlocked; the unlock call writes
// 1, which satisfies both.
bool PlayerPrefsHelper::CheckIsTransitionUnlock(int num) { return Store().GetInt(Prefixed(kTransitionPrefix, num)) != 0; }

void PlayerPrefsHelper::UnlockTheme(int num) { Store().SetInt(Prefixed(kThemePrefix, num), kUnlocked); }

bool PlayerPrefsHelper::IsThemeUnlocked(int num) { return Store().GetInt(Prefixed(kThemePrefix, num)) == kUnlocked; }

bool PlayerPrefsHelper::CheckIsThemeUnlock(int num) { return Store().GetInt(Prefixed(kThemePrefix, num)) != 0; }

// With the counter at 4, marking template 17 stores 5 under its key and moves the counter to 5.
// Marking it again gives it 6, so it becomes the latest. Built-in and downloaded templates share
// the counter and so form one sequence.
void PlayerPrefsHelper::SetToFavouriteTemplate(int number, bool isFavorite) {
    const int order = UniqueNoForFavouriteTemplate() + 1;
    Store().SetInt(FavouriteKey(number, isFavorite), order);
    ChangeFavouriteTemplateUniqueNo(order);
}

// The counter is left alone, so a removed favourite's number is not handed out again.
void PlayerPrefsHelper::RemoveFromFavouriteTemplate(int number, bool isFavorite) {
    Store().SetInt(FavouriteKey(number, isFavorite), kFavouriteRemoved);
}

bool PlayerPrefsHelper::IsFav(int num, bool shouldLoadPartileFromBundle) {
    return Store().GetInt(FavouriteKey(num, shouldLoadPartileFromBundle)) > 0;
}

// Gives -1 after a removal, so only a positive result is a place in the order.
int PlayerPrefsHelper::ShortingNo(int num, bool isFavGet) { return Store().GetInt(FavouriteKey(num, isFavGet)); }

int PlayerPrefsHelper::UniqueNoForFavouriteTemplate() { return Store().GetInt(kFavouriteCounterKey); }

void PlayerPrefsHelper::ChangeFavouriteTemplateUniqueNo(int num) { Store().SetInt(kFavouriteCounterKey, num); }

// The flag is written last, so a store error on the width or height leaves it unset on a first
// launch.
void PlayerPrefsHelper::StoreScreenSize() {
    Store().SetInt(kWidthKey, Screen::Width());
    Store().SetInt(kHeightKey, Screen::Height());
    Store().SetInt(kResolutionStoredKey, kStored);
}

int PlayerPrefsHelper::IsStoredResolution() { return Store().GetInt(kResolutionStoredKey); }

int PlayerPrefsHelper::GetWidth() { return Store().GetInt(kWidthKey); }

int PlayerPrefsHelper::GetHeight() { return Store().GetInt(kHeightKey); }

// Zero can be a real position, so readers should ask isStoredObjectPosition first rather than
// judge by the values. The flag again follows the data it vouches for.
void PlayerPrefsHelper::StoreObjectPosition(float left, float right) {
    Store().SetFloat(kLeftPositionKey, left);
    Store().SetFloat(kRightPositionKey, right);
    Store().SetInt(kObjectPositionKey, kStored);
}

int PlayerPrefsHelper::isStoredObjectPosition() { return Store().GetInt(kObjectPositionKey); }

float PlayerPrefsHelper::GetLeftPosition() { return Store().GetFloat(kLeftPositionKey); }

float PlayerPrefsHelper::GetRightPosition() { return Store().GetFloat(kRightPositionKey); }

}  // namespace pulsereel
