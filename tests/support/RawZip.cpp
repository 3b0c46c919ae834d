/*
 * Builds a zip in memory by letting libarchive write through a callback that appends to a string.
 * Entries go in one by one in the order given, each as a header followed, for regular files, by
 * its data. Problems are reported as gtest expectations, so the function carries on and still
 * returns the bytes it has.
 */
#include "tests/support/RawZip.h"

#include <memory>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

namespace pulsereel::test {

namespace {

// Returning the full size tells libarchive that the whole block was taken.
la_ssize_t AppendToString(archive*, void* output, const void* data, size_t size) {
    static_cast<std::string*>(output)->append(static_cast<const char*>(data), size);
    return static_cast<la_ssize_t>(size);
}

}  // namespace

std::string WriteZip(const std::vector<RawEntry>& entries) {
    std::string bytes;
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(writer.get());
    archive_write_set_options(writer.get(), "zip:compression=deflate");
    // Zero turns off output blocking, so the archive is not padded to a block size.
    archive_write_set_bytes_per_block(writer.get(), 0);
    archive_write_open(writer.get(), &bytes, nullptr, AppendToString, nullptr);
    for (const RawEntry& raw : entries) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(entry.get(), raw.path.c_str());
        archive_entry_set_perm(entry.get(), 0644);
        switch (raw.kind) {
            case RawEntry::Kind::File:
                archive_entry_set_filetype(entry.get(), AE_IFREG);
                archive_entry_set_size(entry.get(), static_cast<la_int64_t>(raw.bytes.size()));
                break;
            case RawEntry::Kind::Directory: archive_entry_set_filetype(entry.get(), AE_IFDIR); break;
            case RawEntry::Kind::Symlink:
                archive_entry_set_filetype(entry.get(), AE_IFLNK);
                archive_entry_set_symlink(entry.get(), raw.bytes.c_str());
                break;
        }
        // Warnings are let through, since only results below ARCHIVE_WARN mean the entry failed.
        EXPECT_GE(archive_write_header(writer.get(), entry.get()), ARCHIVE_WARN) << archive_error_string(writer.get());
        if (raw.kind == RawEntry::Kind::File) archive_write_data(writer.get(), raw.bytes.data(), raw.bytes.size());
    }
    // Closing writes the zip's central directory, so it must come before `bytes` is returned.
    EXPECT_EQ(archive_write_close(writer.get()), ARCHIVE_OK);
    return bytes;
}

}  // namespace pulsereel::test
