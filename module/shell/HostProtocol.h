#pragma once
// The names the module and the host agree on: the host's two plug-in classes,
// the methods the module calls on them, and the messages the host sends back.
// They are protocol with the host application; keep them exactly as written.

#include <string_view>

namespace pulsereel::host {

// Plug-in classes.
inline constexpr std::string_view kPluginClass = "com.tolk.marlo.AndroidPlugin";  ///< static `instance` gives the plug-in object
inline constexpr std::string_view kBridgeClass = "com.root.bridge.AndroidPluginClass";  ///< static methods
inline constexpr std::string_view kInstance = "instance";

// Calls on the plug-in object.
inline constexpr std::string_view kSetContext = "setContext";
inline constexpr std::string_view kLoadRemoteConfig = "LoadRemoteConfig";
inline constexpr std::string_view kLaunchApp = "LuanchApp";  // UI thread
inline constexpr std::string_view kCallTokenApi = "CallTokenApi";  // UI thread
inline constexpr std::string_view kCallHome = "CallHome";
inline constexpr std::string_view kGetRfailed = "getRfailed";
inline constexpr std::string_view kSetRfailedFalse = "setRfailedfalse";
inline constexpr std::string_view kSetRfailedTrue = "setRfailedtrue";
inline constexpr std::string_view kCallGallery = "CallGallery";  // UI thread
inline constexpr std::string_view kCallSongs = "CallSongs";  // UI thread
inline constexpr std::string_view kEditInput = "editInput";  // UI thread
inline constexpr std::string_view kCallParticleStore = "CallParticleStore";  // UI thread
inline constexpr std::string_view kDownloadTheme = "DownloadTheme";
inline constexpr std::string_view kGetDirectoryDCIM = "getDirectoryDCIM";
inline constexpr std::string_view kVideoComplete = "videoComplete";
inline constexpr std::string_view kPlayerScreen = "playerscreen";

// Static calls on the bridge class.
inline constexpr std::string_view kGetParticlePath = "getPrtclPth";
inline constexpr std::string_view kRemoveParticleTag = "removePrtclTag";

// Arguments with fixed values.
inline constexpr std::string_view kWithAds = "ads";
inline constexpr std::string_view kWithoutAds = "noads";

// Messages from the host, by receiver.
namespace launch {
inline constexpr std::string_view kInterstitialId = "interid";
inline constexpr std::string_view kBannerId = "google_banner";
inline constexpr std::string_view kRewardId = "Google_Reward";
inline constexpr std::string_view kLoadPreviewScreen = "LoadPreviewAndroidScreen";
inline constexpr std::string_view kShowNoInternetDialog = "ShowNoInternetDialog";
inline constexpr std::string_view kShowUpdateAvailableDialog = "ShowUpdateAvailableDialog";
inline constexpr std::string_view kOnInterAdClosed = "OnInterAdClosed";
}  // namespace launch
namespace catalogue {
inline constexpr std::string_view kLoadJson = "LoadJson";
inline constexpr std::string_view kLoadDataFromDownload = "Loadndata_fromdownload";
inline constexpr std::string_view kLoadAssetBundle = "LoadAssetBundle";
inline constexpr std::string_view kOnLoadUserData = "OnLoadUserData";
inline constexpr std::string_view kLoadDefaultData = "LoadDefaultData";
inline constexpr std::string_view kLoadDefaultMultipleImageData = "LoadDefaultMultipleImageData";
inline constexpr std::string_view kLoadPhotoInEditor = "LoadPhotoInEditor";
inline constexpr std::string_view kLoadPhoto = "LoadPhoto";
inline constexpr std::string_view kLoadSound = "LoadSound";
inline constexpr std::string_view kOpenCategory = "OpenCategory";
}  // namespace catalogue
namespace editor {
inline constexpr std::string_view kNothingIsChanged = "NothingIsChanged";
inline constexpr std::string_view kOnNotChangeInImage = "OnNotChangeInImage";
inline constexpr std::string_view kEditText = "EditText";
inline constexpr std::string_view kEnablePanel = "EnablePanel";
inline constexpr std::string_view kFailedToLoadVideoAds = "FailedToLoadVideoAds";
inline constexpr std::string_view kOnStopCapturing = "OnStopCapturing";
inline constexpr std::string_view kShowToastOnUiThread = "showToastOnUiThread";
inline constexpr std::string_view kShow = "Show";
}  // namespace editor

}  // namespace pulsereel::host
