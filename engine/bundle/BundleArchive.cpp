/*
 * Reads a zip bundle into a map from entry path to bytes and accepts it only if it agrees with its
 * manifest. ReadFile loads a regular file and passes its bytes to Read, which inflates the entries
 * through EntryReader, parses the manifest entry and cross-checks the two. A failure at any step
 * sets the error text and yields null, so an archive object exists only after the checks have
 * passed. The lookups rely on that and do not repeat them.
 */
#include "engine/bundle/BundleArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <set>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/bundle/BundleEntryName.h"
#include "engine/bundle/PngHeader.h"

namespace pulsereel {
namespace {

using EntryMap = std::map<std::string, std::string, std::less<>>;

struct ReaderFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};

// libarchive may have no message to give, and building a std::string from a null pointer is
// undefined.
std::string ArchiveError(archive* reader) {
    const char* text = archive_error_string(reader);
    return text ? text : "unknown archive error";
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Clamps to the largest size_t instead of wrapping. The test divides, so it cannot overflow
// itself, and b != 0 guards that division.
std::size_t SaturatingMultiply(std::size_t a, std::size_t b) {
    return b != 0 && a > std::numeric_limits<std::size_t>::max() / b ? std::numeric_limits<std::size_t>::max()
                                                                      : a * b;
}

// Streams every entry out of the archive, counting the bytes as they are
// inflated and stopping at the first cap crossed.
class EntryReader {
public:
    // Fixes the ratio cap once, before anything is inflated. With the default limits a 10,000-byte
    // archive may inflate to 10,000 * 100 + 1,048,576 = 2,048,576 bytes. The limits are kept by
    // reference and must outlive the reader.
    EntryReader(archive* reader, std::size_t archiveBytes, const BundleLimits& limits, std::stop_token stop)
        : reader_(reader), limits_(limits), stop_(std::move(stop)) {
        std::size_t ratioCap = SaturatingMultiply(archiveBytes, limits.maxExpansionRatio);
        // Leaves room for the addition below, so a saturated product cannot wrap round to a tiny
        // cap.
        ratioCap = std::min(ratioCap, std::numeric_limits<std::size_t>::max() - limits.ratioFreeBytes);
        ratioCap_ = ratioCap + limits.ratioFreeBytes;
    }

    bool ReadAll(EntryMap& entries, std::string& error) {
        for (;;) {
            if (stop_.stop_requested()) return Fail(error, "reading was cancelled");
            archive_entry* entry = nullptr;
            // libarchive's codes fall as severity rises, so the test against ARCHIVE_WARN stops on
            // failed and fatal results and lets warnings through.
            int status = archive_read_next_header(reader_, &entry);
            if (status == ARCHIVE_EOF) return true;
            // A warning concerns names or attributes, which are checked below anyway.
            if (status < ARCHIVE_WARN) return Fail(error, "corrupt archive: " + ArchiveError(reader_));
            // Tested before the new entry is stored: with a cap of 1024 the 1024th entry still
            // passes and the 1025th header fails.
            if (entries.size() >= limits_.maxEntries)
                return Fail(error, "more than " + std::to_string(limits_.maxEntries) + " entries");
            const char* name = archive_entry_pathname_utf8(entry);
            if (name == nullptr) return Fail(error, "an entry name is not valid text");
            // Directories fail here too, so an archive that stores explicit folder entries is
            // refused.
            if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) != nullptr ||
                archive_entry_symlink(entry) != nullptr)
                return Fail(error, "entry " + Quoted(name) + " is not a regular file");
            if (const char* problem = EntryPathProblem(name))
                return Fail(error, "entry " + Quoted(name) + ": " + problem);
            if (entries.contains(name)) return Fail(error, "entry " + Quoted(name) + " appears twice");
            std::string bytes;
            if (!ReadData(name, bytes, error)) return false;
            entries.emplace(name, std::move(bytes));
        }
    }

private:
    static bool Fail(std::string& error, std::string text) {
        error = std::move(text);
        return false;
    }

    // Appends one entry's blocks to `bytes`, testing each cap before the copy so that no more than
    // the cap is ever held.
    bool ReadData(const char* name, std::string& bytes, std::string& error) {
        for (;;) {
            const void* block = nullptr;
            std::size_t size = 0;
            la_int64_t offset = 0;
            int status = archive_read_data_block(reader_, &block, &size, &offset);
            if (status == ARCHIVE_EOF) return true;
            // Stricter than the header check: a warning fails here as well, because libarchive
            // reports a zip checksum mismatch as one.
            if (status != ARCHIVE_OK)
                return Fail(error, "entry " + Quoted(name) + " is corrupt: " + ArchiveError(reader_));
            // Each block must start exactly where the last one ended; otherwise appending would
            // put data at the wrong position.
            if (offset < 0 || static_cast<std::uint64_t>(offset) != bytes.size())
                return Fail(error, "entry " + Quoted(name) + " has holes");
            // The caps are compared with the room left, since adding size to the count could wrap.
            // The subtraction cannot go below zero, because earlier blocks passed the same test.
            // With a cap of 100 and 90 bytes held, a block of 10 passes and one of 11 fails.
            if (size > limits_.maxEntryBytes - bytes.size())
                return Fail(error, "entry " + Quoted(name) + " inflates past " +
                                       std::to_string(limits_.maxEntryBytes) + " bytes");
            // total_ runs on across entries, while bytes starts empty for each one.
            if (size > limits_.maxTotalBytes - total_)
                return Fail(error, "contents inflate past " + std::to_string(limits_.maxTotalBytes) + " bytes");
            if (size > ratioCap_ - total_)
                return Fail(error, "contents expand more than " + std::to_string(limits_.maxExpansionRatio) +
                                       " times the archive size");
            bytes.append(static_cast<const char*>(block), size);
            total_ += size;
            if (stop_.stop_requested()) return Fail(error, "reading was cancelled");
        }
    }

    archive* reader_;
    const BundleLimits& limits_;
    std::stop_token stop_;
    std::size_t ratioCap_ = 0;
    std::size_t total_ = 0;
};

// Requires manifest and archive to match in both directions: each listed path must exist, and each
// entry must be listed. The set holds views into the manifest's strings, so the manifest must stay
// unchanged while it is in use. The manifest's own path is seeded because no list may contain it.
bool CheckAgainstManifest(const BundleManifest& manifest, const EntryMap& entries, const BundleLimits& limits,
                          std::string& error) {
    std::set<std::string_view> named{kManifestEntryPath};
    for (const auto* list : {&manifest.prefabs, &manifest.materials, &manifest.textures}) {
        for (const BundleItem& item : *list) {
            if (!entries.contains(item.path)) {
                error = "manifest names missing entry " + Quoted(item.path);
                return false;
            }
            named.insert(item.path);
        }
    }
    for (const auto& entry : entries) {
        if (!named.contains(entry.first)) {
            error = "entry " + Quoted(entry.first) + " is not named by the manifest";
            return false;
        }
    }
    for (const BundleItem& texture : manifest.textures) {
        // The find cannot miss, since the first loop has already found each texture path in the
        // map.
        std::optional<PngSize> size = ReadPngSize(entries.find(texture.path)->second);
        if (!size) {
            error = "texture " + Quoted(texture.path) + " is not a PNG image";
            return false;
        }
        // A side equal to the limit passes: by default 4096x4096 is accepted and 4097x1 is not.
        if (size->width > limits.maxTextureSide || size->height > limits.maxTextureSide) {
            error = "texture " + Quoted(texture.path) + " is " + std::to_string(size->width) + "x" +
                    std::to_string(size->height) + ", beyond " + std::to_string(limits.maxTextureSide) +
                    " pixels a side";
            return false;
        }
    }
    return true;
}

}  // namespace

BundleArchive::BundleArchive(BundleManifest manifest, EntryMap entries)
    : manifest_(std::move(manifest)), entries_(std::move(entries)) {}

std::shared_ptr<const BundleArchive> BundleArchive::Read(std::string_view archiveBytes, std::string& error,
                                                         const BundleLimits& limits, std::stop_token stop) {
    std::unique_ptr<archive, ReaderFree> reader(archive_read_new());
    if (!reader) {
        error = "out of memory";
        return nullptr;
    }
    // Only the zip format is enabled, so other archive kinds are not recognised.
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_memory(reader.get(), archiveBytes.data(), archiveBytes.size()) != ARCHIVE_OK) {
        error = "not a bundle archive: " + ArchiveError(reader.get());
        return nullptr;
    }
    EntryMap entries;
    if (!EntryReader(reader.get(), archiveBytes.size(), limits, std::move(stop)).ReadAll(entries, error))
        return nullptr;
    auto manifestEntry = entries.find(kManifestEntryPath);
    if (manifestEntry == entries.end()) {
        error = "no " + std::string(kManifestEntryPath);
        return nullptr;
    }
    std::optional<BundleManifest> manifest = BundleManifest::Parse(manifestEntry->second, error);
    if (!manifest || !CheckAgainstManifest(*manifest, entries, limits, error)) return nullptr;
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    return std::shared_ptr<const BundleArchive>(new BundleArchive(std::move(*manifest), std::move(entries)));
}

std::shared_ptr<const BundleArchive> BundleArchive::ReadFile(const std::filesystem::path& path, std::string& error,
                                                             const BundleLimits& limits, std::stop_token stop) {
    // Non-blocking open: a pipe or device named by the path must not stall the reader.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return nullptr;
    }
    // Closes the descriptor on each return below, the last one included.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the file checked is the file read
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return nullptr;
    }
    // Comes before the buffer is allocated, so the file's size cannot force an allocation beyond
    // the cap.
    if (static_cast<std::uint64_t>(info.st_size) > limits.maxTotalBytes) {
        error = "file larger than " + std::to_string(limits.maxTotalBytes) + " bytes";
        return nullptr;
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    // A read may return fewer bytes than asked, so the loop continues from `filled`. An
    // interrupted call is retried, and bytes added to the file after fstat are not read.
    while (filled < bytes.size()) {
        ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::string("cannot read: ") + std::strerror(errno);
            return nullptr;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    // A file that shrank while being read is read as far as it went; the archive checks catch the cut.
    bytes.resize(filled);
    return Read(bytes, error, limits, std::move(stop));
}

// The pointer leads into the map and stays valid only while the archive lives.
const std::string* BundleArchive::Entry(std::string_view path) const {
    auto found = entries_.find(path);
    return found == entries_.end() ? nullptr : &found->second;
}

// Entry cannot return null here: the items come from the manifest, whose paths were all matched to
// entries before construction.
BundleEntry BundleArchive::CopyOut(const BundleItem& item) const {
    return {item.name, item.path, *Entry(item.path)};
}

std::optional<BundleEntry> BundleArchive::Prefab(std::string_view name) const {
    const BundleItem* item = manifest_.FindPrefab(name);
    if (item == nullptr) return std::nullopt;
    return CopyOut(*item);
}

std::vector<BundleEntry> BundleArchive::Materials() const {
    std::vector<BundleEntry> materials;
    materials.reserve(manifest_.materials.size());
    for (const BundleItem& item : manifest_.materials) materials.push_back(CopyOut(item));
    return materials;
}

}  // namespace pulsereel
