/*
 * Checks how an address handed over by the host becomes a local path. File addresses lose their
 * scheme and have their percent escapes decoded, plain paths pass through untouched, and other
 * schemes, empty addresses and NUL bytes give an error text. When a name can be read both raw and
 * decoded, the files that exist on disk decide.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/media/FileAddress.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

TEST(FileAddress, ResolvesFileAddressesAndPlainPaths) {
    struct Case {
        const char* address;
        const char* path;  // expected path, or nullptr for an error
        // Only a part of the message is given, since the check searches for it inside the full
        // error text.
        const char* error = "";
    };
    const Case cases[] = {
        {"file:///home/u/My Song.mp3", "/home/u/My Song.mp3"},            // raw spaces from the host
        {"file:///home/u/My%20Song.mp3", "/home/u/My Song.mp3"},
        {"file:///home/u/%C3%A9t%C3%A9.jpg", "/home/u/\xC3\xA9t\xC3\xA9.jpg"},
        {"file:///home/u/\xC3\xA9t\xC3\xA9 2.jpg", "/home/u/\xC3\xA9t\xC3\xA9 2.jpg"},
        {"FILE:///a/b.png", "/a/b.png"},
        {"file://localhost/a/b.png", "/a/b.png"},
        {"file:///a/100%.png", "/a/100%.png"},                            // a lone % stays
        {"file:///a/%zz.png", "/a/%zz.png"},
        {"/plain/path with space/%20.jpg", "/plain/path with space/%20.jpg"},  // plain paths are taken as they are
        {"relative/photo.jpg", "relative/photo.jpg"},
        {"http://example.com/a.jpg", nullptr, "unsupported address"},
        {"https://example.com/a.jpg", nullptr, "unsupported address"},
        {"content://media/external/images/1", nullptr, "unsupported address"},
        {"", nullptr, "empty address"},
        {"file://", nullptr, "empty address"},
        {"file:///a/%00b", nullptr, "NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const LocalAddress local = ResolveLocalAddress(c.address);
        if (c.path != nullptr) {
            // Success is told by an empty error, so it is checked along with the path.
            EXPECT_EQ(local.error, "");
            EXPECT_EQ(local.path.string(), c.path);
        } else {
            EXPECT_NE(local.error.find(c.error), std::string::npos) << local.error;
        }
    }
}

TEST(FileAddress, RawNameWithEscapeLookalikeIsFoundWhenOnlyItExists) {
    const test::TempDir temp;
    const auto& folder = temp.path();
    const auto raw = folder / "100%25.jpg";
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // address is resolved.
    std::ofstream(raw) << "x";
    // Decoding turns 100%25.jpg into 100%.jpg, which does not exist yet, so the raw name is used.
    EXPECT_EQ(ResolveLocalAddress("file://" + raw.string()).path, raw);
    std::ofstream(folder / "100%.jpg") << "x";  // now the decoded name exists and wins
    EXPECT_EQ(ResolveLocalAddress("file://" + raw.string()).path, folder / "100%.jpg");
}

}  // namespace
}  // namespace pulsereel
