/*
 * Turns named assets into the bytes of a zip archive, puts those bytes on disk, and gathers such
 * assets from a folder. PackBundle checks the paths, streams the manifest and the assets through
 * libarchive into a string, and hands that string out once it has been read back. WriteBundleFile
 * packs first, so the disk is touched only when the bytes are complete. ReadBundleSource gets its
 * item lists from a manifest or from a folder scan, and ReadItems then loads the files the same
 * way for both. Failure is an empty result or false, with the reason in `error`.
 */
#include "engine/bundle/BundlePacker.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <map>
#include <system_error>

#include <archive.h>
#include <archive_entry.h>

#include "engine/bundle/BundleEntryName.h"

namespace pulsereel {
namespace {

namespace fs = std::filesystem;

// Entries carry a fixed time so that packing the same source twice gives the same bytes.
constexpr time_t kEntryTime = 1577836800;  // 2020-01-01 00:00 UTC

struct WriterFree {
    void operator()(archive* writer) const { archive_write_free(writer); }
};

// The libarchive write callback: `output` is the string that PackBundle passed to
// archive_write_open. Returning the full size reports the whole block as consumed.
la_ssize_t AppendToString(archive*, void* output, const void* data, size_t size) {
    static_cast<std::string*>(output)->append(static_cast<const char*>(data), size);
    return static_cast<la_ssize_t>(size);
}

// The braces fill BundleManifest by position, and its three lists share one type, so a swapped
// pair would still compile. Items keep the order of the source, duplicates of a path included.
BundleManifest ManifestOf(const BundleSource& source) {
    auto items = [](const std::vector<BundleEntry>& entries) {
        std::vector<BundleItem> list;
        for (const BundleEntry& entry : entries) list.push_back({entry.name, entry.path});
        return list;
    };
    return {source.name, items(source.prefabs), items(source.materials), items(source.textures)};
}

// Header, data and finish must follow in this order for each entry. A short count from
// archive_write_data is treated as a failure too.
bool WriteEntry(archive* writer, const std::string& path, const std::string& bytes, std::string& error) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), path.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_mtime(entry.get(), kEntryTime, 0);
    if (archive_write_header(writer, entry.get()) != ARCHIVE_OK ||
        archive_write_data(writer, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()) ||
        archive_write_finish_entry(writer) != ARCHIVE_OK) {
        error = "cannot write entry \"" + path + "\": " + archive_error_string(writer);
        return false;
    }
    return true;
}

// symlink_status does not follow a link at the end of the path, so a link is refused even when it
// points to a regular file. A missing file is refused by the same test.
std::optional<std::string> ReadWholeFile(const fs::path& path, std::string& error) {
    std::error_code code;
    if (!fs::is_regular_file(fs::symlink_status(path, code))) {
        error = path.string() + " is not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has failbit set without eofbit and ends here. An empty file
    // passes and gives an empty string, which differs from no result.
    if (!in.good() && !in.eof()) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    return bytes;
}

// Appends in item order, which keeps the material order. On failure the entries read so far stay
// in the list, so the caller must drop it.
bool ReadItems(const fs::path& folder, const std::vector<BundleItem>& items, std::vector<BundleEntry>& entries,
               std::string& error) {
    for (const BundleItem& item : items) {
        std::optional<std::string> bytes = ReadWholeFile(folder / item.path, error);
        if (!bytes) return false;
        entries.push_back({item.name, item.path, std::move(*bytes)});
    }
    return true;
}

// The files of one sub-folder with one of the given extensions, by file name.
std::vector<BundleItem> ScanFolder(const fs::path& folder, const std::string& sub,
                                   std::initializer_list<std::string_view> extensions) {
    std::vector<BundleItem> items;
    std::error_code code;
    // With an error code given, a missing sub-folder yields no files instead of throwing, so a
    // source may lack any of the three. Extensions match by exact case: "spark.png" in "textures"
    // gives the name "spark" and the path "textures/spark.png", while "spark.PNG" is skipped.
    for (const fs::directory_entry& file : fs::directory_iterator(folder / sub, code))
        if (file.is_regular_file() &&
            std::find(extensions.begin(), extensions.end(), file.path().extension().string()) != extensions.end())
            items.push_back({file.path().stem().string(), sub + "/" + file.path().filename().string()});
    // Directory order is unspecified, so sorting makes the lists repeatable. The comparison is by
    // character: "materials/10.mat" comes before "materials/2.mat".
    std::sort(items.begin(), items.end(), [](const BundleItem& a, const BundleItem& b) { return a.path < b.path; });
    return items;
}

}  // namespace

std::optional<std::string> PackBundle(const BundleSource& source, std::string& error, const BundleLimits& limits) {
    // The pointers refer to bytes inside `source`, so nothing is copied. Entries are written in
    // path order; the order of the materials survives only in the manifest.
    std::map<std::string, const std::string*> contents;  // path -> bytes, each written once
    for (const auto* list : {&source.prefabs, &source.materials, &source.textures}) {
        for (const BundleEntry& entry : *list) {
            if (const char* problem = EntryPathProblem(entry.path)) {
                error = "path \"" + entry.path + "\": " + problem;
                return std::nullopt;
            }
            // Two items may share a path if their bytes are equal: the archive stores one entry
            // and the manifest lists both items. With different bytes one of them would be lost,
            // so that is an error.
            auto [slot, added] = contents.emplace(entry.path, &entry.bytes);
            if (!added && *slot->second != entry.bytes) {
                error = "path \"" + entry.path + "\" given two different contents";
                return std::nullopt;
            }
        }
    }
    // Declared before the writer so that it is destroyed after it: freeing a writer that is still
    // open, as on an early return, closes it and may append here once more.
    std::string archiveBytes;
    std::unique_ptr<archive, WriterFree> writer(archive_write_new());
    if (archive_write_set_format_zip(writer.get()) != ARCHIVE_OK ||
        archive_write_set_options(writer.get(), "zip:compression=deflate") != ARCHIVE_OK ||
        archive_write_set_bytes_per_block(writer.get(), 0) != ARCHIVE_OK ||
        archive_write_open(writer.get(), &archiveBytes, nullptr, AppendToString, nullptr) != ARCHIVE_OK) {
        error = std::string("cannot start archive: ") + archive_error_string(writer.get());
        return std::nullopt;
    }
    if (!WriteEntry(writer.get(), std::string(kManifestEntryPath), ManifestOf(source).ToJson(), error))
        return std::nullopt;
    for (const auto& [path, bytes] : contents)
        if (!WriteEntry(writer.get(), path, *bytes, error)) return std::nullopt;
    // Closing writes the zip's central directory, so the string is not a complete archive before
    // this succeeds.
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        error = std::string("cannot finish archive: ") + archive_error_string(writer.get());
        return std::nullopt;
    }
    // Applies the reader's limits now, so a bundle too large for them fails while packing and not
    // when it is loaded.
    if (!BundleArchive::Read(archiveBytes, error, limits)) {
        error = "packed bundle does not read back: " + error;
        return std::nullopt;
    }
    return archiveBytes;
}

bool WriteBundleFile(const BundleSource& source, const fs::path& output, std::string& error) {
    std::optional<std::string> bytes = PackBundle(source, error);
    if (!bytes) return false;
    // The suffix is added to the file name, "a.zip" becoming "a.zip.partial", so both files share
    // a folder and the rename need not cross file systems.
    fs::path temporary = output;
    temporary += ".partial";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    // Closing flushes the last buffered bytes, so testing the stream afterwards also catches a
    // disk that fills up at the end. A failed open shows up in the same test.
    out.close();
    std::error_code code;
    if (!out) {
        error = "cannot write " + temporary.string();
        fs::remove(temporary, code);
        return false;
    }
    fs::rename(temporary, output, code);
    if (code) {
        error = "cannot move " + temporary.string() + " into place: " + code.message();
        fs::remove(temporary, code);
        return false;
    }
    return true;
}

std::optional<BundleSource> ReadBundleSource(const fs::path& folder, std::string& error) {
    std::error_code code;
    if (!fs::is_directory(folder, code)) {
        error = folder.string() + " is not a folder";
        return std::nullopt;
    }
    BundleManifest manifest;
    fs::path manifestPath = folder / std::string(kManifestEntryPath);
    // A manifest that exists but cannot be read or parsed ends the call; there is no fall back to
    // scanning.
    if (fs::exists(manifestPath, code)) {
        std::optional<std::string> text = ReadWholeFile(manifestPath, error);
        std::optional<BundleManifest> parsed = text ? BundleManifest::Parse(*text, error) : std::nullopt;
        if (!parsed) return std::nullopt;
        manifest = std::move(*parsed);
    } else {
        // Makes a name even from "." or a trailing slash: in /work/fire, "." becomes
        // "/work/fire/", whose file name is empty, and its parent path then gives "fire".
        fs::path full = fs::absolute(folder, code).lexically_normal();
        if (!full.has_filename()) full = full.parent_path();
        manifest.name = full.filename().string();
        manifest.prefabs = ScanFolder(folder, "prefabs", {".prefab", ".json"});
        manifest.materials = ScanFolder(folder, "materials", {".mat", ".json"});
        manifest.textures = ScanFolder(folder, "textures", {".png"});
    }
    BundleSource source{manifest.name, {}, {}, {}};
    if (!ReadItems(folder, manifest.prefabs, source.prefabs, error) ||
        !ReadItems(folder, manifest.materials, source.materials, error) ||
        !ReadItems(folder, manifest.textures, source.textures, error))
        return std::nullopt;
    return source;
}

}  // namespace pulsereel
