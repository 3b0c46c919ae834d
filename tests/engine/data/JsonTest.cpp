/*
 * Feeds text to the JSON parser and checks what it accepts, how it words a refusal and which
 * values come out. Two helpers build text of a chosen nesting depth, so the depth limit can be
 * tested exactly at its edge and one level beyond. A result carries either a value or an error
 * message.
 */
#include <gtest/gtest.h>

#include "engine/data/Json.h"

namespace pulsereel {
namespace {

// Nested(2) gives [[]].
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// NestedObjects(2) gives {"a":{"a":1}}; the number inside adds no level, so the depth is the count
// of braces.
std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "1" + std::string(depth, '}');
}

TEST(ParseJson, AcceptsMessagesAndRejectsBadTextWithAMessage) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // nullptr: must parse; else a part of the message
    };
    // 1e400 is beyond the largest double, about 1.8e308, and is refused, while a thirty-digit
    // integer still fits as a rounded float. The last case is a string of kMaxJsonBytes letters,
    // which its two quotes push over the size limit.
    const Case cases[] = {
        {"catalogue", R"({"name":"x","ParticalDetails":[{"ParticalInfo":[{"UniqueIDNo":"101"}]}]})", nullptr},
        {"non-ASCII text", "{\"t\":\"caf\xC3\xA9 \\u00e9 \xF0\x9F\x8E\xB5\"}", nullptr},
        {"big integer becomes a float", "123456789012345678901234567890", nullptr},
        {"at the depth cap", Nested(kMaxJsonDepth), nullptr},
        {"empty", "", "parse_error"},
        {"syntax", "{\"a\":}", "parse_error"},
        {"trailing text", "{} x", "parse_error"},
        {"invalid UTF-8 in a string", "\"\xFF\xFE\"", "parse_error"},
        {"overlong UTF-8", "\"\xC0\xAF\"", "parse_error"},
        {"truncated UTF-8", "\"caf\xC3\"", "parse_error"},
        {"lone surrogate escape", R"("\ud800")", "parse_error"},
        {"number overflow", "[1e400]", "out_of_range"},
        {"negative overflow", "{\"a\":-1e400}", "out_of_range"},
        {"one past the depth cap", Nested(kMaxJsonDepth + 1), "nested deeper"},
        {"objects at the depth cap", NestedObjects(kMaxJsonDepth), nullptr},
        {"objects too deep", NestedObjects(kMaxJsonDepth + 1), "nested deeper"},
        {"a hundred thousand levels", Nested(100000), "nested deeper"},
        {"too large", "\"" + std::string(kMaxJsonBytes, 'a') + "\"", "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonParseResult result = ParseJson(c.text);
        if (c.error == nullptr) {
            EXPECT_TRUE(result.ok()) << result.error;
        } else {
            EXPECT_FALSE(result.ok());
            // A failed parse must not hand out a partly read document.
            EXPECT_TRUE(result.value.is_null());
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        }
    }
}

TEST(ParseJson, KeepsTheValue) {
    const JsonParseResult result = ParseJson(R"({"themeid": 8, "selectedThemeId": "-1", "list": [1, 2.5, null]})");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.value.at("themeid").get<int>(), 8);
    // Text that looks like a number stays a string.
    EXPECT_EQ(result.value.at("selectedThemeId").get<std::string>(), "-1");
    // The null counts as an item.
    EXPECT_EQ(result.value.at("list").size(), 3u);
}

}  // namespace
}  // namespace pulsereel
