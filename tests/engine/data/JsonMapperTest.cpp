/*
 * Maps JSON text onto described structs and checks the outcome case by case. Each struct's
 * Describe ties a key to a member, and a list of structs is filled through the element's own
 * Describe. FromJson reports trouble by returning a message, and an empty string means success.
 * One parameterized test runs all the cases and compares both the message and the resulting
 * fields.
 */
#include <gtest/gtest.h>

#include "engine/data/JsonMapper.h"

namespace pulsereel {
namespace {

struct Info {
    std::string UniqueIDNo;
    int count = 7;
    static void Describe(FieldList<Info>& f) {
        f.Field("UniqueIDNo", &Info::UniqueIDNo);
        f.Field("count", &Info::count);
    }
};

struct Category {
    // The cases use other values than these defaults, so a field left untouched can be told from
    // one that was filled.
    std::string catName = "none";
    bool isLocked = true;
    std::vector<Info> ParticleInfo;
    static void Describe(FieldList<Category>& f) {
        f.Field("catName", &Category::catName);
        f.Field("isLocked", &Category::isLocked);
        f.Field("ParticleInfo", &Category::ParticleInfo);
    }
};

struct MapperCase {
    const char* name;
    std::string text;
    std::string error;  // empty: success; otherwise a part of the message
    std::string catName;
    bool isLocked;
    std::size_t infos;
};

class Mapper : public ::testing::TestWithParam<MapperCase> {};

TEST_P(Mapper, FillsByExactNameKeepsDefaultsAndReportsWrongTypes) {
    Category category;
    const std::string error = FromJson(GetParam().text, category);
    if (GetParam().error.empty()) {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
    // The fields are compared after a failure too: in these cases the target still holds its
    // defaults.
    EXPECT_EQ(category.catName, GetParam().catName);
    EXPECT_EQ(category.isLocked, GetParam().isLocked);
    // A list with a bad item is not kept in part: WrongTypeInsideAList has one item and still
    // expects 0.
    EXPECT_EQ(category.ParticleInfo.size(), GetParam().infos);
}

// Keys match by exact case, so "catname" is ignored and only "catName" is read. Messages for
// nested values spell out the way down: the field, the item's index from 0, then the inner field.
// The count 99999999999 is above 2147483647, the largest 32-bit int, and is refused, not cut down.
INSTANTIATE_TEST_SUITE_P(
    JsonMapper, Mapper,
    ::testing::Values(
        MapperCase{"AllKeys", R"({"catName": "Love", "isLocked": false, "ParticleInfo": [{"UniqueIDNo": "12"}, {}]})", "",
                   "Love", false, 2},
        MapperCase{"MissingKeysKeepDefaults", R"({"catName": "Party"})", "", "Party", true, 0},
        MapperCase{"UnknownKeysIgnored", R"({"catname": "lower", "extra": [1, {"x": 2}], "catName": "Nature"})", "",
                   "Nature", true, 0},
        MapperCase{"WrongType", R"({"catName": 5})", "field 'catName': expected a string, got an integer", "none", true, 0},
        MapperCase{"WrongTypeInsideAList", R"({"ParticleInfo": [{"count": "3"}]})",
                   "field 'ParticleInfo': [0]: field 'count': expected an integer, got a string", "none", true, 0},
        MapperCase{"NotJson", "{catName: Love}", "parse error", "none", true, 0},
        MapperCase{"NotAnObject", "[1, 2]", "expected an object, got an array", "none", true, 0},
        MapperCase{"InvalidUtf8", "{\"catName\": \"\xff\xfe\"}", "invalid", "none", true, 0},
        MapperCase{"TooDeep", std::string(200, '[') + std::string(200, ']'), "deep", "none", true, 0},
        MapperCase{"NumberTooLargeForInt", R"({"ParticleInfo": [{"count": 99999999999}]})", "out of range", "none", true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pulsereel
