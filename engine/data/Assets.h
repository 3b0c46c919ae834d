#pragma once
// Authored assets (sprites, textures, materials, fonts, audio clips, object
// templates, texts) referenced from data by their path under content/, loaded
// once and shared. Each asset type registers a loader for its file extensions;
// a reference to an asset in a scene or prefab file is its path.
//
// Built-in resources are the assets under content/resources/, found by path
// without extension: Resources::Load<Material>("Materials/GrayscaleEffect").

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/data/Reflection.h"

namespace pulsereel {

/// The text of a text file (.txt, .json).
struct TextAsset {
    std::string text;
};

class Assets {
public:
    /// Reads one file into an asset; throws DataError (or std::exception) on failure.
    using Loader = std::function<std::shared_ptr<void>(const std::filesystem::path& file)>;

    /// content/ of the source tree, unless PULSEREEL_CONTENT names another folder.
    static std::filesystem::path ContentRoot();
    static void SetContentRoot(std::filesystem::path root);

    /// Registers how files with these extensions (".png", ".prefab") become a T.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, std::function<std::shared_ptr<T>(const std::filesystem::path&)> load) {
        Register(typeid(T), std::move(extensions), [load = std::move(load)](const std::filesystem::path& file) {
            return std::static_pointer_cast<void>(load(file));
        });
    }

    /// The asset at this path under the content root (loaded once). Throws DataError when
    /// the file is missing, has no loader for T, or fails to load.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAny(typeid(T), path));
    }
    /// The content path an asset was loaded from, or "" for one made at run time.
    static std::string PathOf(const void* asset);
    /// Forgets every cached asset (tests; a content reload).
    static void ClearCache();

private:
    static void Register(const std::type_info& type, std::vector<std::string> extensions, Loader load);
    static std::shared_ptr<void> LoadAny(const std::type_info& type, std::string_view path);
    friend class Resources;
    static std::shared_ptr<void> FindResource(const std::type_info& type, std::string_view path);
};

class Resources {
public:
    /// The resource under content/resources/ with this path and any extension a T
    /// loader takes; null when there is none or it is of another kind.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(Assets::FindResource(typeid(T), path));
    }
};

template <class T>
concept AssetType = std::is_class_v<T> && !std::derived_from<T, Object>;

namespace reflection {

/// An asset reference is written as its content path, or null.
template <AssetType A>
struct Traits<std::shared_ptr<A>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string Name() { return ReadableTypeName(typeid(A)) + " asset"; }
    static void Load(void* v, const nlohmann::json& j, const LoadContext& context) {
        if (j.is_null()) {
            static_cast<std::shared_ptr<A>*>(v)->reset();
            return;
        }
        if (!j.is_string()) Mismatch("an asset path", j);
        const std::string path = j.get<std::string>();
        if (context.resolveAsset)
            if (std::shared_ptr<void> found = context.resolveAsset(typeid(A), path)) {
                *static_cast<std::shared_ptr<A>*>(v) = std::static_pointer_cast<A>(found);
                return;
            }
        *static_cast<std::shared_ptr<A>*>(v) = Assets::Load<A>(path);
    }
    static nlohmann::json Save(const void* v, const SaveContext&) {
        const auto& asset = *static_cast<const std::shared_ptr<A>*>(v);
        if (!asset) return nullptr;
        const std::string path = Assets::PathOf(asset.get());
        return path.empty() ? nlohmann::json("(made at run time)") : nlohmann::json(path);
    }
    static void Copy(void* d, const void* s, const CopyContext&) {
        *static_cast<std::shared_ptr<A>*>(d) = *static_cast<const std::shared_ptr<A>*>(s);
    }
};

}  // namespace reflection
}  // namespace pulsereel
