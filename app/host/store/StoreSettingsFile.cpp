#include "app/host/store/StoreSettingsFile.h"

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/media/FileBytes.h"

namespace pulsereel::store {

std::optional<StoreSettings> StoreSettingsIn(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / "store.json";
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return std::nullopt;
    const FileBytes bytes = ReadFileBytes(file);
    const JsonParseResult parsed = ParseJson(std::string(bytes.bytes.begin(), bytes.bytes.end()));
    const auto text = [&](const char* key) -> std::optional<std::string> {
        if (!parsed.ok() || !parsed.value.is_object() || !parsed.value.contains(key) || !parsed.value[key].is_string())
            return std::nullopt;
        return parsed.value[key].get<std::string>();
    };
    const auto address = text("address");
    const auto publicKey = text("publicKey");
    const auto contentKeyFile = text("contentKeyFile");
    if (!bytes.error.empty() || !address || !publicKey || !contentKeyFile ||
        (address->rfind("https://", 0) != 0 && address->rfind("http://", 0) != 0) || address->back() != '/') {
        Log::Warning(file.string() + " is not a store setting (an http(s) address ending in '/', publicKey, contentKeyFile): no store");
        return std::nullopt;
    }
    StoreSettings settings;
    settings.address = *address;
    settings.publicKey = *publicKey;
    settings.contentKeyFile = *contentKeyFile;
    settings.dataFolder = dataFolder;
    return settings;
}

}  // namespace pulsereel::store
