// The store's catalogue is refused whole, with the reason, when any part of it
// could mislead the host: each case names what the refusal must say.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/host/store/StoreCatalogue.h"

namespace pulsereel::test {
namespace {

using ::testing::HasSubstr;

// The entries go into the one category as raw text with nothing escaped, so a case can join two
// with a comma or pass a malformed object. The result is valid JSON only when the entries are.
std::string Catalogue(const std::string& templates) {
    return R"({"categories": [{"name": "Sparkle", "icon": "icons/a.png", "templates": [)" + templates + "]}]}";
}
// The defaults are values the parser accepts, so a case that changes one field is refused for that
// field alone. The id is put between quotes here, which is why the cases for a numeric id and for
// a missing prefab spell out their own object.
std::string Template(const std::string& id, const std::string& bundle = "bundles/a.sealed",
                     const std::string& thumbnail = "thumbs/a.png") {
    return R"({"id": ")" + id + R"(", "name": "Stars", "prefab": "Stars", "bundle": ")" + bundle + R"(", "thumbnail": ")" +
           thumbnail + R"("})";
}

// The name becomes the test's suffix, so GoogleTest needs it unique and made of letters, digits or
// underscores. The reason is only a part of the error text.
struct RefusedCatalogue {
    const char* name;
    std::string text;
    const char* reason;
};

class RefusedCatalogueTest : public ::testing::TestWithParam<RefusedCatalogue> {};

TEST_P(RefusedCatalogueTest, IsRefusedWithItsReason) {
    const store::ParsedCatalogue parsed = store::ParseStoreCatalogue(GetParam().text);
    EXPECT_THAT(parsed.error, HasSubstr(GetParam().reason));
    // The catalogue must be empty even when the fault comes after good entries: in DuplicateIds
    // the first "7" is fine by itself, yet it must not survive the refusal.
    EXPECT_TRUE(parsed.catalogue.categories.empty());
}

// Some cases sit right at a limit. 2147483648 is one more than the largest signed 32-bit value,
// 2147483647. "a/../../b.png" does not begin with "..", but it goes down one folder and up two, so
// it ends above the store's root and only following the whole path shows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCatalogueTest,
    ::testing::Values(
        RefusedCatalogue{"NotJson", "<html>store</html>", "not a catalogue"},
        RefusedCatalogue{"TenThousandLevelsDeep", std::string(10000, '[') + std::string(10000, ']'), "not a catalogue"},
        RefusedCatalogue{"NoCategories", R"({"templates": []})", "no \"categories\" list"},
        RefusedCatalogue{"DuplicateIds", Catalogue(Template("7") + "," + Template("7")), "template id 7 is listed twice"},
        RefusedCatalogue{"IdAbove32Bits", Catalogue(Template("2147483648")), "is not a decimal 32-bit number"},
        RefusedCatalogue{"IdWithSign", Catalogue(Template("+5")), "is not a decimal 32-bit number"},
        RefusedCatalogue{"BundleLeavesTheTree", Catalogue(Template("7", "../../secret")), "leaves the store"},
        RefusedCatalogue{"BundleAbsolute", Catalogue(Template("7", "/etc/passwd")), "leaves the store"},
        RefusedCatalogue{"ThumbnailLeavesTheTree", Catalogue(Template("7", "bundles/a.sealed", "a/../../b.png")),
                         "not a picture inside the store"},
        RefusedCatalogue{"MissingPrefab", Catalogue(R"({"id": "7", "name": "Stars", "bundle": "b", "thumbnail": "t.png"})"),
                         "no \"prefab\""},
        RefusedCatalogue{"IdNotAString", Catalogue(R"({"id": 7, "name": "S", "prefab": "S", "bundle": "b", "thumbnail": "t.png"})"),
                         "\"id\" is not a string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreCatalogueTest, AWrittenCatalogueReadsBackTheSame) {
    store::StoreCatalogue catalogue;
    // The id is negative on purpose: a leading minus is accepted, while "+5" is refused above. The
    // prefab differs from the name so that swapping the two fields would show.
    catalogue.categories.push_back({"Sparkle", "icons/s.png", {{"-12", "Stars", "StarsPrefab", "b/1.sealed", "t/1.jpg", true}}});
    const store::ParsedCatalogue parsed = store::ParseStoreCatalogue(store::WriteStoreCatalogue(catalogue));
    // These two checks are fatal because the lines after them index into the first category.
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.catalogue.categories.size(), 1u);
    const store::StoreTemplate& entry = parsed.catalogue.categories[0].templates.at(0);
    EXPECT_EQ(entry.id, "-12");
    EXPECT_EQ(entry.prefab, "StarsPrefab");
    EXPECT_TRUE(entry.isNew);
}

}  // namespace
}  // namespace pulsereel::test
