/*
 * Checks a loader that reads and decodes on worker threads while the caller holds a request
 * object. The usual path is to write a file into a temporary folder, start a load, poll the
 * request until it is done, and then read its text, picture, content or error. Failures, too, must
 * end in a finished request with an error, as must work still queued when the loader is destroyed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/media/UrlLoader.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

/// Polls as a frame loop would; fails the test instead of hanging.
void WaitUntilDone(const UrlRequest& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The steady clock keeps the ten seconds right even if the system time is changed meanwhile.
    while (!request.IsDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(request.IsDone()) << request.address();
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class UrlLoaderTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the loader goes first and the folder outlives it.
    // Keep this order, or the files could vanish under a load in progress.
    test::TempDir folder;
    UrlLoader loader;
};

TEST_F(UrlLoaderTest, LoadsBytesAndTextFromFileAddressesAndPlainPaths) {
    // The name holds a space and a two-byte UTF-8 letter, and both go into the file address as
    // they are, without percent escapes.
    const auto file = folder / "Caf\xC3\xA9 list.json";
    WriteFile(file, {'{', '}', '\n'});
    for (const std::string& address : {"file://" + file.string(), file.string()}) {
        const UrlRequestPtr request = loader.LoadBytes(address);
        WaitUntilDone(*request);
        EXPECT_EQ(request->Error(), "");
        EXPECT_EQ(request->Text(), "{}\n");
        EXPECT_EQ(request->Path(), file);
    }
}

TEST_F(UrlLoaderTest, LoadsAPictureOffTheMainThread) {
    const auto file = folder / "photo.png";
    WriteFile(file, test::EncodePng(test::QuadrantPicture(40, 20, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF})));
    // The 40 x 20 picture is reduced to 10 x 5 pixels for this output, while the texture still
    // reports the photo's own width of 40.
    const UrlRequestPtr request = loader.LoadPicture("file://" + file.string(), {10, 5});
    WaitUntilDone(*request);
    ASSERT_EQ(request->Error(), "");
    ASSERT_TRUE(request->Texture());
    EXPECT_EQ(request->Texture()->width(), 40);
    EXPECT_EQ(request->Texture()->pixels().width, 10);
}

TEST_F(UrlLoaderTest, FailuresCompleteWithAnError) {
    const auto text = folder / "notes.jpg";
    WriteFile(text, {'h', 'e', 'l', 'l', 'o'});
    struct Case {
        std::string address;
        std::string error;
    };
    // The cases fail at different points: the scheme, a file that does not exist, a folder in
    // place of a file, and bytes that are no picture despite the .jpg name.
    const Case cases[] = {
        {"http://example.com/photo.jpg", "unsupported address"},
        {"file://" + (folder / "missing.jpg").string(), "missing.jpg"},
        {folder.path().string(), "not a regular file"},
        {"file://" + text.string(), "not a JPEG, PNG, WebP or HEIC"},
    };
    for (const Case& c : cases) {
        const UrlRequestPtr request = loader.LoadPicture(c.address);
        WaitUntilDone(*request);
        EXPECT_NE(request->Error().find(c.error), std::string::npos) << c.address << ": " << request->Error();
        EXPECT_FALSE(request->Texture());
    }
}

TEST_F(UrlLoaderTest, ContentReaderRunsOnAWorkerWithTheResolvedPath) {
    const auto song = folder / "My Song.mp3";
    WriteFile(song, {1, 2, 3});
    const auto mainThread = std::this_thread::get_id();
    // The reader reports through its error argument, so the empty Error() below also shows that it
    // ran on another thread. The returned file name shows that it was given a path without the
    // file prefix.
    const UrlRequestPtr request = loader.LoadWith("file://" + song.string(), [mainThread](const std::filesystem::path& path, std::string& error) {
        if (std::this_thread::get_id() == mainThread) error = "ran on the main thread";
        return std::make_shared<std::string>(path.filename().string());
    });
    WaitUntilDone(*request);
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(*request->Content<std::string>(), "My Song.mp3");

    // The return type has to be spelled out, because a body that just throws would be deduced as
    // returning void. The exception's message becomes the request's error.
    const UrlRequestPtr failing = loader.LoadWith(song.string(), [](const std::filesystem::path&, std::string&) -> std::shared_ptr<void> {
        throw std::runtime_error("not a song");
    });
    WaitUntilDone(*failing);
    EXPECT_EQ(failing->Error(), "not a song");
}

TEST_F(UrlLoaderTest, DecodesBytesAlreadyRead) {
    const UrlRequestPtr good = loader.DecodePicture(test::EncodeJpeg(test::QuadrantPicture(16, 16, {0, 0, 0, 0})));
    const UrlRequestPtr bad = loader.DecodePicture({});
    WaitUntilDone(*good);
    WaitUntilDone(*bad);
    EXPECT_TRUE(good->Texture()) << good->Error();
    EXPECT_FALSE(bad->Texture());
    EXPECT_FALSE(bad->Error().empty());
}

TEST(UrlLoader, StoppingCompletesQueuedRequests) {
    std::vector<UrlRequestPtr> requests;
    {
        // With a single worker, the slow reader holds up the byte loads queued behind it. The
        // closing brace then destroys the loader, while the requests live on in the outer vector.
        UrlLoader loader(1);
        requests.push_back(loader.LoadWith("/slow", [](const std::filesystem::path&, std::string&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return std::shared_ptr<void>();
        }));
        for (int i = 0; i < 3; ++i) requests.push_back(loader.LoadBytes("/queued"));
    }
    for (const UrlRequestPtr& request : requests) EXPECT_TRUE(request->IsDone());
    // The last request gets its own error text, which tells a dropped load from one that was tried
    // and failed.
    EXPECT_EQ(requests.back()->Error(), "loader stopped");
}

}  // namespace
}  // namespace pulsereel
