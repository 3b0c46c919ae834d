// Feeds arbitrary bytes to the bundle reader two ways. As a whole archive held
// in memory, which mostly exercises the zip layer (checksums stop mutated
// archives early). And as entries: the bytes split at kSeparator into name,
// contents, name, contents..., written into a well-formed zip, so that entry
// names, manifests, caps and texture headers are reached with valid checksums.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <archive.h>
#include <archive_entry.h>

#include "engine/bundle/BundleArchive.h"

namespace {

// Two bytes that neither JSON text nor a PNG header contains.
constexpr std::string_view kSeparator("\xff\xfe", 2);

// The text up to the next separator, removed from `bytes` with its separator.
std::string_view TakeField(std::string_view& bytes) {
    std::size_t end = std::min(bytes.find(kSeparator), bytes.size());
    std::string_view field = bytes.substr(0, end);
    bytes.remove_prefix(std::min(end + kSeparator.size(), bytes.size()));
    return field;
}

la_ssize_t Append(archive*, void* output, const void* data, size_t size) {
    static_cast<std::string*>(output)->append(static_cast<const char*>(data), size);
    return static_cast<la_ssize_t>(size);
}

std::string ZipOfEntries(std::string_view bytes) {
    std::string zip;
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(writer.get());
    archive_write_set_options(writer.get(), "zip:compression=store");
    archive_write_set_bytes_per_block(writer.get(), 0);
    archive_write_open(writer.get(), &zip, nullptr, Append, nullptr);
    while (!bytes.empty()) {
        std::string name(TakeField(bytes));
        std::string_view data = TakeField(bytes);
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(entry.get(), name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(data.size()));
        if (archive_write_header(writer.get(), entry.get()) >= ARCHIVE_WARN)
            archive_write_data(writer.get(), data.data(), data.size());
    }
    archive_write_close(writer.get());
    return zip;
}

void ReadBundle(std::string_view bytes) {
    std::string error;
    if (std::shared_ptr<const pulsereel::BundleArchive> archive = pulsereel::BundleArchive::Read(bytes, error)) {
        for (const pulsereel::BundleItem& prefab : archive->Manifest().prefabs) archive->Prefab(prefab.name);
        archive->Materials();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadBundle(bytes);
    ReadBundle(ZipOfEntries(bytes));
    return 0;
}
