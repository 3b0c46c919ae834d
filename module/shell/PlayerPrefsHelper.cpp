#include "module/shell/PlayerPrefsHelper.h"

#include <string>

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
constexpr int kFavouriteRemoved = -1;
constexpr int kStored = 1;

std::string Prefixed(std::string_view prefix, int id) { return std::string(prefix) + std::to_string(id); }

std::string FavouriteKey(int id, bool downloaded) {
    return std::to_string(id) + std::string(downloaded ? kBundleFavouriteSuffix : kFavouriteSuffix);
}

}  // namespace

PlayerPrefsHelper* PlayerPrefsHelper::instance = nullptr;

PlayerPrefsHelper::PlayerPrefsHelper(KeyValueStore& store, ScreenSizeSource currentScreen)
    : store_(store), currentScreen_(std::move(currentScreen)) {
    instance = this;
}

PlayerPrefsHelper::~PlayerPrefsHelper() {
    if (instance == this) instance = nullptr;
}

bool PlayerPrefsHelper::UnlockParticle(int num) {
    try {
        store_.SetInt(std::to_string(num), kUnlocked);
        return true;
    } catch (const std::exception&) {
        return false;  // the caller logs "Truble to unlock particle"
    }
}

bool PlayerPrefsHelper::CheckParticleIsUnlock(int num) { return store_.GetInt(std::to_string(num)) != 0; }

void PlayerPrefsHelper::UnlockTransaction(int num) { store_.SetInt(Prefixed(kTransitionPrefix, num), kUnlocked); }

bool PlayerPrefsHelper::IsTransactionUnlocked(int num) {
    return store_.GetInt(Prefixed(kTransitionPrefix, num)) == kUnlocked;
}

bool PlayerPrefsHelper::CheckIsTransitionUnlock(int num) { return store_.GetInt(Prefixed(kTransitionPrefix, num)) != 0; }

void PlayerPrefsHelper::UnlockTheme(int num) { store_.SetInt(Prefixed(kThemePrefix, num), kUnlocked); }

bool PlayerPrefsHelper::IsThemeUnlocked(int num) { return store_.GetInt(Prefixed(kThemePrefix, num)) == kUnlocked; }

bool PlayerPrefsHelper::CheckIsThemeUnlock(int num) { return store_.GetInt(Prefixed(kThemePrefix, num)) != 0; }

void PlayerPrefsHelper::SetToFavouriteTemplate(int number, bool isFavorite) {
    const int order = UniqueNoForFavouriteTemplate() + 1;
    store_.SetInt(FavouriteKey(number, isFavorite), order);
    ChangeFavouriteTemplateUniqueNo(order);
}

void PlayerPrefsHelper::RemoveFromFavouriteTemplate(int number, bool isFavorite) {
    store_.SetInt(FavouriteKey(number, isFavorite), kFavouriteRemoved);
}

bool PlayerPrefsHelper::IsFav(int num, bool shouldLoadPartileFromBundle) {
    return store_.GetInt(FavouriteKey(num, shouldLoadPartileFromBundle)) > 0;
}

int PlayerPrefsHelper::ShortingNo(int num, bool isFavGet) { return store_.GetInt(FavouriteKey(num, isFavGet)); }

int PlayerPrefsHelper::UniqueNoForFavouriteTemplate() { return store_.GetInt(kFavouriteCounterKey); }

void PlayerPrefsHelper::ChangeFavouriteTemplateUniqueNo(int num) { store_.SetInt(kFavouriteCounterKey, num); }

void PlayerPrefsHelper::StoreScreenSize() {
    const ScreenSize screen = currentScreen_();
    store_.SetInt(kWidthKey, screen.width);
    store_.SetInt(kHeightKey, screen.height);
    store_.SetInt(kResolutionStoredKey, kStored);
}

int PlayerPrefsHelper::IsStoredResolution() { return store_.GetInt(kResolutionStoredKey); }

int PlayerPrefsHelper::GetWidth() { return store_.GetInt(kWidthKey); }

int PlayerPrefsHelper::GetHeight() { return store_.GetInt(kHeightKey); }

void PlayerPrefsHelper::StoreObjectPosition(float left, float right) {
    store_.SetFloat(kLeftPositionKey, left);
    store_.SetFloat(kRightPositionKey, right);
    store_.SetInt(kObjectPositionKey, kStored);
}

int PlayerPrefsHelper::isStoredObjectPosition() { return store_.GetInt(kObjectPositionKey); }

float PlayerPrefsHelper::GetLeftPosition() { return store_.GetFloat(kLeftPositionKey); }

float PlayerPrefsHelper::GetRightPosition() { return store_.GetFloat(kRightPositionKey); }

}  // namespace pulsereel
