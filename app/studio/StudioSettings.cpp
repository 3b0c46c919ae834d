/*
 * Turns a small JSON file into a StudioSettings and back. Loading is all or nothing: values go
 * into a local copy through helpers that throw SettingsFault, and one bad value drops that copy,
 * so the caller gets the defaults with a problem text. Saving builds the object afresh from the
 * struct, so keys the struct does not hold are not carried over, and it replaces a file that a
 * failed load had left alone.
 */
#include "app/studio/StudioSettings.h"

#include <cstdlib>

#include "app/host/WholeFile.h"
#include "app/host/store/StoreSettingsFile.h"
#include "engine/data/Json.h"
#include "engine/media/FileBytes.h"

namespace pulsereel {
namespace {

using Json = nlohmann::json;

/// Settings are a few hundred bytes; a larger file is not ours.
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

// Caught in LoadStudioSettings, which puts the file's name before the message. It does not derive
// from std::exception, so a handler for those would miss it.
struct SettingsFault {
    std::string message;
};

// A missing key leaves `value` at the default it came in with; a value of the wrong kind is a
// fault, null included. JSON booleans are not numbers, so "fill": 1 and "loadDelaySeconds": true
// are both refused, while a delay of 0 passes and -1 does not.
template <class T>
void ReadInto(const Json& object, const char* key, T& value) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (!found->is_boolean()) throw SettingsFault{std::string("\"") + key + "\" must be true or false"};
    } else {
        if (!found->is_number() || found->template get<double>() < 0) throw SettingsFault{std::string("\"") + key + "\" must be a number of seconds"};
    }
    value = found->template get<T>();
}

// A missing key gives an empty path, which StudioSettings takes as no folder yet. Whether the
// folder still exists is not checked here.
std::filesystem::path FolderFrom(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return {};
    if (!found->is_string()) throw SettingsFault{std::string("\"") + key + "\" must be a folder's path"};
    return found->get<std::string>();
}

}  // namespace

std::filesystem::path StudioSettingsFile() {
    std::filesystem::path base;
    // A relative XDG_CONFIG_HOME is passed over: /tmp/cfg gives /tmp/cfg/pulsereel/settings.json,
    // but cfg falls through to HOME.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = std::filesystem::current_path();
    }
    return base / "pulsereel" / "settings.json";
}

LoadedStudioSettings LoadStudioSettings(const std::filesystem::path& file, const std::filesystem::path& dataFolder) {
    LoadedStudioSettings loaded;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return loaded;
    const auto size = std::filesystem::file_size(file, error);
    // Checked before reading, so an oversized file is not loaded into memory; exactly 65536 bytes
    // still passes.
    if (error || size > kMaxSettingsBytes) {
        loaded.problem = file.string() + " is not a settings file (too large or unreadable); it was left as it is";
        return loaded;
    }
    const FileBytes bytes = ReadFileBytes(file);
    const JsonParseResult parsed = ParseJson(std::string(bytes.bytes.begin(), bytes.bytes.end()));
    const std::string prefix = file.string() + ": ";
    const std::string leftAlone = "; the defaults are used and the file is left as it is";
    if (!bytes.error.empty() || !parsed.ok() || !parsed.value.is_object()) {
        loaded.problem = prefix + "not a JSON object" + leftAlone;
        return loaded;
    }
    const Json& root = parsed.value;
    StudioSettings settings;
    try {
        if (const auto store = root.find("store"); store != root.end()) {
            settings.store = store::StoreSettingsFrom(*store, dataFolder);
            // Without this throw a store entry that was refused would pass for having no store at
            // all.
            if (!settings.store) throw SettingsFault{"\"store\" needs an http(s) address ending in '/', publicKey and contentKeyFile"};
        }
        if (const auto ads = root.find("ads"); ads != root.end()) {
            if (!ads->is_object()) throw SettingsFault{"\"ads\" must be an object"};
            ReadInto(*ads, "fill", settings.ads.fill);
            ReadInto(*ads, "grantReward", settings.ads.grantReward);
            ReadInto(*ads, "userClicksAd", settings.ads.userClicksAd);
            ReadInto(*ads, "loadDelaySeconds", settings.ads.loadDelaySeconds);
            ReadInto(*ads, "interstitialShowSeconds", settings.ads.interstitialShowSeconds);
            ReadInto(*ads, "rewardedPlaySeconds", settings.ads.rewardedPlaySeconds);
        }
        settings.picturesFolder = FolderFrom(root, "picturesFolder");
        settings.musicFolder = FolderFrom(root, "musicFolder");
    } catch (const SettingsFault& fault) {
        loaded.problem = prefix + fault.message + leftAlone;
        return loaded;
    }
    loaded.settings = std::move(settings);
    return loaded;
}

std::optional<std::string> SaveStudioSettings(const StudioSettings& settings, const std::filesystem::path& file) {
    Json root = Json::object();
    if (settings.store) root["store"] = store::StoreSettingsJson(*settings.store);
    const AdSimulationSettings& ads = settings.ads;
    root["ads"] = {{"fill", ads.fill},
                   {"grantReward", ads.grantReward},
                   {"userClicksAd", ads.userClicksAd},
                   {"loadDelaySeconds", ads.loadDelaySeconds},
                   {"interstitialShowSeconds", ads.interstitialShowSeconds},
                   {"rewardedPlaySeconds", ads.rewardedPlaySeconds}};
    // Left out when empty; FolderFrom reads the missing key back as empty.
    if (!settings.picturesFolder.empty()) root["picturesFolder"] = settings.picturesFolder.string();
    if (!settings.musicFolder.empty()) root["musicFolder"] = settings.musicFolder.string();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // create_directories also returns false for a folder that already exists, so the error code
    // decides.
    if (error) return "cannot make the settings folder " + file.parent_path().string() + ": " + error.message();
    if (std::string error = WriteWhole(file, root.dump(2) + "\n"); !error.empty()) return error;
    return std::nullopt;
}

}  // namespace pulsereel
