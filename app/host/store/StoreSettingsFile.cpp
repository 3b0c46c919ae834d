/*
 * Turns a JSON object into template store settings and back, and reads them from store.json.
 * StoreSettingsIn loads and parses the file, and StoreSettingsFrom does the checking. A missing
 * file quietly gives no settings; an unreadable or unfit one gives none with a warning. The public
 * key is passed on as text, undecoded, and the content key only as a path.
 */
#include "app/host/store/StoreSettingsFile.h"

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/media/FileBytes.h"

namespace pulsereel::store {

std::optional<StoreSettings> StoreSettingsFrom(const nlohmann::json& object, const std::filesystem::path& dataFolder) {
    const auto text = [&](const char* key) -> std::optional<std::string> {
        // `contains` has to come first: on a const object, operator[] must not be asked for a key
        // that is not there.
        if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return std::nullopt;
        return object[key].get<std::string>();
    };
    const auto address = text("address");
    const auto publicKey = text("publicKey");
    const auto contentKeyFile = text("contentKeyFile");
    // Paths are simply appended to the address, hence the '/' at its end: without it, "store" and
    // "bundles/101.sealed" would join to "storebundles/101.sealed". The prefix tests also make
    // sure the address is not empty before `back()`.
    if (!address || !publicKey || !contentKeyFile || (address->rfind("https://", 0) != 0 && address->rfind("http://", 0) != 0) ||
        address->back() != '/')
        return std::nullopt;
    StoreSettings settings;
    settings.address = *address;
    settings.publicKey = *publicKey;
    settings.contentKeyFile = *contentKeyFile;
    settings.dataFolder = dataFolder;
    return settings;
}

nlohmann::json StoreSettingsJson(const StoreSettings& settings) {
    // `dataFolder` is left out, since StoreSettingsFrom takes it from its caller.
    return {{"address", settings.address}, {"publicKey", settings.publicKey}, {"contentKeyFile", settings.contentKeyFile.string()}};
}

std::optional<StoreSettings> StoreSettingsIn(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / "store.json";
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return std::nullopt;
    const FileBytes bytes = ReadFileBytes(file);
    const JsonParseResult parsed = ParseJson(std::string(bytes.bytes.begin(), bytes.bytes.end()));
    auto settings = bytes.error.empty() && parsed.ok() ? StoreSettingsFrom(parsed.value, dataFolder) : std::nullopt;
    if (!settings)
        Log::Warning(file.string() + " is not a store setting (an http(s) address ending in '/', publicKey, contentKeyFile): no store");
    return settings;
}

}  // namespace pulsereel::store
