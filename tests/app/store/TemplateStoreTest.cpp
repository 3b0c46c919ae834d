// The desktop host's template store against a store tree served on the loopback
// address: the whole exchange, what is remembered across runs, and the faults
// (each leaves no file under a final name and tells the user why).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "app/host/store/StoreBuilder.h"
#include "app/host/store/TemplateStore.h"
#include "engine/media/FileBytes.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace pulsereel::test {
namespace {

using store::StoreCatalogue;
using store::TemplateStore;
using ::testing::HasSubstr;

// 307200 bytes: below the 1 MiB cap in Settings, above the 100000 of LargerThanTheCap, and long
// enough that half of it can be cut off and resumed.
constexpr std::size_t kBundleBytes = 300 * 1024;

struct Sent {
    std::string object, operation, argument;
};

// SetUp builds a sealed tree in the folder the loopback server serves. Open starts a store on it
// whose outlets record into `sent` and `told`, and the tests read these back through Messages and
// Told. The data folder belongs to the fixture rather than to a store, so a second Open acts as
// the next run of the program.
class TemplateStoreTest : public ::testing::Test {
public:  // the fault table arranges the store through these
    void SetUp() override {
        // The same folder supplies contentKeyFile in Settings, so the tree and the store that
        // reads it work with the same keys.
        ASSERT_EQ(store::LoadOrMakeKeys(keysFolder / "keys", keys), "");
        std::string plain(kBundleBytes, '\0');
        // i * 7 alone repeats every 256 bytes. Adding i / 251 shifts the pattern as it goes on
        // (byte 251 is 222 rather than 221), so blocks joined at a wrong offset would not compare
        // equal to the original.
        for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(i * 7 + i / 251);
        plainBundle = plain;
        const auto bundle = sources.Write("stars.bundle", plain);
        const auto picture = sources.Write("stars.png", "picture");
        // The last field marks the template as new: stars is, rings is not. Both share one source
        // bundle and one seven-byte picture, the size the thumbnail check counts on.
        store::SourceTemplate stars{{"101", "Stars", "Stars", "bundles/101.sealed", "thumbs/101.png", true}, bundle, picture};
        store::SourceTemplate rings{{"102", "Rings", "Rings", "bundles/102.sealed", "thumbs/102.png", false}, bundle, picture};
        store::BuildStoreTree({{"Sparkle", picture, {stars, rings}}}, keys, tree.path());
    }

    store::StoreSettings Settings() const {
        store::StoreSettings settings;
        settings.address = server.address();
        settings.publicKey = store::KeyToHex(keys.publicKey);
        settings.contentKeyFile = keysFolder / "keys" / "content.key";
        settings.dataFolder = data.path();
        // 1 MiB leaves ample room for the 300 KiB bundle. The short limits below keep the fault
        // cases quick: a stalled body has one second before the store gives up.
        settings.maxBundleBytes = 1u << 20;
        settings.connectSeconds = 2;
        settings.stallSeconds = 1;
        return settings;
    }

    // Returns only after the catalogue refresh has finished, so whatever the refresh said is
    // already in `told`. The outlets capture the fixture, which therefore has to outlive the
    // store.
    std::unique_ptr<TemplateStore> Open(store::StoreSettings settings) {
        store::StoreOutlets outlets;
        outlets.send = [this](const std::string& object, const std::string& operation, const std::string& argument) {
            std::lock_guard lock(mutex);
            sent.push_back({object, operation, argument});
        };
        outlets.tell = [this](const std::string& text) {
            std::lock_guard lock(mutex);
            told.push_back(text);
        };
        auto opened = std::make_unique<TemplateStore>(std::move(settings), std::move(outlets));
        opened->RefreshCatalogue();
        opened->WaitIdle();
        return opened;
    }
    std::unique_ptr<TemplateStore> Open() { return Open(Settings()); }

    // Gives copies, in order of arrival, so a test can use the result without holding the lock.
    std::vector<Sent> Messages(const std::string& operation) {
        std::lock_guard lock(mutex);
        std::vector<Sent> found;
        for (const Sent& message : sent)
            if (message.operation == operation) found.push_back(message);
        return found;
    }
    // Joins the lines so that one substring check covers whatever was told since the last Forget.
    std::string Told() {
        std::lock_guard lock(mutex);
        std::string all;
        for (const std::string& line : told) all += line + "\n";
        return all;
    }
    void Forget() {
        std::lock_guard lock(mutex);
        sent.clear();
        told.clear();
    }
    // Index counts templates within the first category, the only one the tree has: 0 is stars and
    // 1 is rings.
    static nlohmann::json Entry(const std::string& message, std::size_t index) {
        return nlohmann::json::parse(message)["ParticalDetails"][0]["ParticalInfo"][index];
    }
    std::string BundleLocation(const std::string& id) const { return server.address() + "bundles/" + id + ".sealed"; }
    /// Flips one byte of a sealed bundle in the tree.
    void FlipByte(const std::string& id, std::size_t at) {
        // Opening for both reading and writing keeps the rest of the file and its length, so the
        // flipped byte is the only difference.
        std::fstream file(tree / ("bundles/" + id + ".sealed"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(static_cast<std::streamoff>(at));
        const char old = static_cast<char>(file.get());
        // Reading moved the position one byte on, so it has to go back before writing. A file
        // stream also needs a seek between a read and a write.
        file.seekp(static_cast<std::streamoff>(at));
        // XOR with 1 changes the byte whatever its value, so the fault cannot turn out to be no
        // change.
        file.put(static_cast<char>(old ^ 1));
    }

    // Members are built in the order declared, and the server takes tree.path() when it is built,
    // so `tree` must stay above `server`. On the way out the server goes first and the folder
    // after it.
    TempDir keysFolder, sources, tree, data;
    store::StoreKeys keys;
    std::string plainBundle;
    LoopbackHttpServer server{tree.path()};
    // Guards `sent` and `told`, which the store's outlets fill while the test may be reading them.
    std::mutex mutex;
    std::vector<Sent> sent;
    std::vector<std::string> told;
};

TEST_F(TemplateStoreTest, CatalogueDownloadDecryptAndWhatIsRememberedAcrossRuns) {
    auto opened = Open();
    opened->SendCatalogue();
    opened->WaitIdle();
    ASSERT_EQ(Messages("LoadJson").size(), 1u);
    const nlohmann::json stars = Entry(Messages("LoadJson")[0].argument, 0);
    EXPECT_EQ(stars["UniqueIDNo"], "101");
    EXPECT_EQ(stars["BundlePath"], BundleLocation("101"));
    // The flag is inverted in the module's JSON: "0" means new and "1" means not new, so stars,
    // built with true, reads "0".
    EXPECT_EQ(stars["NewFlag"], "0");
    EXPECT_EQ(Entry(Messages("LoadJson")[0].argument, 1)["NewFlag"], "1");
    // Until the bundle has been decrypted the key is left out altogether, not sent as an empty
    // string.
    EXPECT_FALSE(stars.contains("DecryptedBundlePath"));
    // The thumbnail is a local file the module's loaders read.
    EXPECT_EQ(ReadFileBytes(stars["ImgPath"].get<std::string>()).bytes.size(), 7u);

    opened->DownloadTheme("101");
    opened->WaitIdle();
    ASSERT_EQ(Messages("Loadndata_fromdownload").size(), 1u);
    EXPECT_EQ(Messages("Loadndata_fromdownload")[0].object, "LoadJsonData");
    EXPECT_EQ(Entry(Messages("Loadndata_fromdownload")[0].argument, 0)["UniqueIDNo"], "101");
    EXPECT_THAT(Told(), HasSubstr("Downloading Stars 100%"));
    EXPECT_TRUE(std::filesystem::exists(opened->SealedFile("101")));

    // The tag after the bundle's location chooses which object gets the answer. Both rounds must
    // give the same decrypted file. The second adds to the messages of the first, hence back().
    for (const auto& [tag, receiver] : {std::pair{"?0", "LoadJsonData"}, {"?1", "CategoryManagement"}}) {
        opened->GetParticlePath(BundleLocation("101") + tag);
        opened->WaitIdle();
        const Sent answer = Messages("LoadAssetBundle").back();
        EXPECT_EQ(answer.object, receiver);
        EXPECT_EQ(answer.argument, opened->DecryptedFile("101").string());
        const std::vector<std::uint8_t> bytes = ReadFileBytes(answer.argument).bytes;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), plainBundle);
    }
    // The store is destroyed before the next one opens, so what the second run knows about the
    // decrypted file and the removed tag must come from the data folder, not from memory.
    opened->RemoveNewTag("101");
    opened.reset();

    // The next run: the catalogue names the decrypted file, the template is new no more,
    // and opening it asks the server for nothing.
    Forget();
    auto again = Open();
    // Counted after Open, because Open itself refreshes the catalogue from the server. The
    // comparison at the end then covers only sending the catalogue and opening the template.
    const int requests = server.requests();
    again->SendCatalogue();
    again->GetParticlePath(BundleLocation("101") + "?1");
    again->WaitIdle();
    const nlohmann::json remembered = Entry(Messages("LoadJson")[0].argument, 0);
    EXPECT_EQ(remembered["DecryptedBundlePath"], again->DecryptedFile("101").string());
    EXPECT_EQ(remembered["NewFlag"], "1");
    EXPECT_EQ(Messages("LoadAssetBundle").back().argument, again->DecryptedFile("101").string());
    EXPECT_EQ(server.requests(), requests);
}

TEST_F(TemplateStoreTest, ADownloadCutOffHalfwayResumesWhereItStopped) {
    auto opened = Open();
    // The server stops after 153600 of the body's bytes. The store must keep that part, but not
    // under the sealed file's final name, where it would pass for a whole bundle.
    server.CutNextBodyAfter(kBundleBytes / 2);
    opened->DownloadTheme("101");
    opened->WaitIdle();
    EXPECT_TRUE(Messages("Loadndata_fromdownload").empty());
    EXPECT_THAT(Told(), HasSubstr("resumes on the next try"));
    EXPECT_FALSE(std::filesystem::exists(opened->SealedFile("101")));

    opened->DownloadTheme("101");
    opened->WaitIdle();
    // The second request asks for "bytes=153600-", from the first byte not yet received to the
    // end, so nothing is fetched twice.
    EXPECT_EQ(server.lastRange(), "bytes=" + std::to_string(kBundleBytes / 2) + "-");
    ASSERT_EQ(Messages("Loadndata_fromdownload").size(), 1u);
    opened->GetParticlePath(BundleLocation("101") + "?0");
    opened->WaitIdle();
    // Comparing the decrypted content with the source shows that the two parts were joined without
    // a gap or an overlap.
    const std::vector<std::uint8_t> bytes = ReadFileBytes(Messages("LoadAssetBundle").at(0).argument).bytes;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), plainBundle);
}

// `arrange` may change the fixture (the tree or the server) or the settings for the next store.
// `told` is a part of the message the user must see.
struct DownloadFault {
    const char* name;
    std::function<void(TemplateStoreTest&, store::StoreSettings&)> arrange;
    const char* told;
};

class DownloadFaultTest : public TemplateStoreTest, public ::testing::WithParamInterface<DownloadFault> {};

TEST_P(DownloadFaultTest, LeavesNoFileAndSaysWhy) {
    store::StoreSettings settings = Settings();
    // This first store runs before the fault exists, so the data folder already holds a good
    // catalogue. With the server down, the next store can still know template 101 and fail at the
    // download itself.
    auto opened = Open(settings);
    GetParam().arrange(*this, settings);
    // A store opened after the arrangement sees the changed settings.
    opened = Open(settings);
    // Drops what the refresh in Open said: with the server down it may complain too, and the
    // expected reason must come from the download.
    Forget();
    opened->DownloadTheme("101");
    opened->WaitIdle();
    server.StopStalling();
    EXPECT_TRUE(Messages("Loadndata_fromdownload").empty());
    EXPECT_TRUE(Messages("LoadAssetBundle").empty());
    EXPECT_THAT(Told(), HasSubstr(GetParam().told));
    // Neither final name may exist, since a file found there later would be taken for a finished
    // download.
    EXPECT_FALSE(std::filesystem::exists(opened->SealedFile("101")));
    EXPECT_FALSE(std::filesystem::exists(opened->DecryptedFile("101")));
}

// Each case breaks one thing. The cap of 100000 is below the 307200 bytes of plain content, the
// missing bundle is removed after the tree was built, and the flipped byte leaves the length as it
// was, so only the signature can tell.
INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadFaultTest,
    ::testing::Values(
        DownloadFault{"ServerDown",
                      [](TemplateStoreTest&, store::StoreSettings& s) { s.address = "http://127.0.0.1:1/"; },
                      "Couldn't connect"},
        DownloadFault{"NotFound",
                      [](TemplateStoreTest& t, store::StoreSettings&) { std::filesystem::remove(t.tree / "bundles/101.sealed"); },
                      "404"},
        DownloadFault{"Stalls", [](TemplateStoreTest& t, store::StoreSettings&) { t.server.StallFilesUnder("bundles/"); },
                      "timed out"},
        DownloadFault{"LargerThanTheCap", [](TemplateStoreTest&, store::StoreSettings& s) { s.maxBundleBytes = 100000; },
                      "larger than the store allows"},
        DownloadFault{"OneFlippedByte", [](TemplateStoreTest& t, store::StoreSettings&) { t.FlipByte("101", 5000); },
                      "signature does not match"},
        DownloadFault{"SignedByAnotherKey",
                      [](TemplateStoreTest& t, store::StoreSettings& s) {
                          // Only the public key in the settings is replaced. The tree stays signed
                          // with the fixture's own key and the content key file is unchanged, so
                          // checking the signature is the step that has to fail.
                          store::StoreKeys other;
                          store::MakeKeys(other.publicKey, other.secretKey, other.contentKey);
                          s.publicKey = store::KeyToHex(other.publicKey);
                          (void)t;
                      },
                      "signature does not match"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pulsereel::test

namespace pulsereel::test {
namespace {

// The two faults run one after the other on the same tree and data folder. The second stretches
// the broken file to 100 MiB, so the good catalogue has to outlast two bad refreshes in a row.
TEST_F(TemplateStoreTest, ARefusedOrHugeCatalogueKeepsTheLastGoodOneAndSaysWhy) {
    auto opened = Open();
    for (const auto& [arrange, reason] :
         {std::pair<std::function<void()>, const char*>{[this] { tree.Write("catalogue.json", "not json"); }, "refused"},
          {[this] { std::filesystem::resize_file(tree / "catalogue.json", 100u << 20); }, "larger than the store allows"}}) {
        arrange();
        // Must come before Open, since the reason is told during the refresh inside it.
        Forget();
        opened = Open();
        opened->SendCatalogue();
        opened->WaitIdle();
        EXPECT_THAT(Told(), HasSubstr(reason));
        // Exactly one catalogue is sent and it still starts with template 101, which can only come
        // from the copy kept from the first Open.
        ASSERT_EQ(Messages("LoadJson").size(), 1u);
        EXPECT_EQ(Entry(Messages("LoadJson")[0].argument, 0)["UniqueIDNo"], "101");
    }
}

}  // namespace
}  // namespace pulsereel::test
