// The caps on what content may ask for: the nesting of a content JSON file, and the edges of the
// number, string and list fields.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "platform/content/content_limits.h"
#include "platform/content/fields.h"

namespace {

// Feeds texts and JSON values through the content readers and compares the outcome, as a string,
// with the exact message expected. One path wraps the parser: a built text goes in, and an empty
// string, a word for nesting or a word for a syntax error comes out. The other reads small structs
// through their field visitors, so that the check on a value and the place named in its message
// are pinned together. An empty string stands for success on both paths, which lets the tables
// hold good and bad inputs side by side.
std::string Repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Wraps `inner` in `depth` lists: Nested(2) gives "[[0]]". Lists inside `inner` add to the depth,
// and `depth` must not be negative, since the cast to size_t would make it huge.
std::string Nested(int depth, const std::string& inner = "0")
{
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

/// "" when the text parses, "deep" when it is refused for its nesting, "syntax" for a JSON error.
std::string Parse(const std::string& text)
{
    try {
        uv::limits::ParseJson(text, "x.json");
    } catch (const uv::ContentError& e) {
        // Checked here so that each text refused for nesting also pins the wording. The place is
        // the root, whatever the depth reached.
        EXPECT_STREQ(e.what(), "x.json: /: lists and objects nest deeper than 256 levels");
        return "deep";
    } catch (const nlohmann::json::exception&) {
        // A syntax error leaves ParseJson as the library's own exception, not as a ContentError.
        return "syntax";
    }
    return "";
}

TEST(JsonNesting, RefusedPastTheCapWhateverTheBracketsOrStrings)
{
    struct Case {
        const char* name;
        std::string text;
        const char* outcome;
    };
    // The cap is 256, so the first two cases nest 256 and 257 lists. The string case is only 10
    // deep: counting its 1000 quoted brackets would wrongly refuse it.
    const Case cases[] = {
        {"at the cap", Nested(uv::limits::kMaxJsonDepth), ""},
        {"one past the cap", Nested(uv::limits::kMaxJsonDepth + 1), "deep"},
        {"objects count as lists do", Repeated("{\"a\": ", 300) + "0" + std::string(300, '}'), "deep"},
        {"brackets inside a string", Nested(10, "\"" + std::string(1000, '[') + "\""), ""},
        {"100,000 deep", Nested(100000), "deep"},
        // A syntax error past the cap still reads as nesting: the parse stops at the cap.
        {"unclosed and deep", std::string(1000, '['), "deep"},
        {"unclosed within the cap", std::string(10, '['), "syntax"},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.outcome) << c.name;
}

// PoolSize has the same type as `i` but a narrower range, 0 to 10000. The visitor is given only a
// name and a reference, so it is the name that sets the limit.
struct Numbers {
    float f = 0;
    double d = 0;
    int32_t i = 0;
    uint8_t small = 0;
    int32_t PoolSize = 0;
    uv::Vec2 v;
    // The parameter is `v_` because one named `v` would hide the member, and the last line would
    // then hand the visitor to itself.
    template <class V>
    void fields(V& v_)
    {
        v_("f", f);
        v_("d", d);
        v_("i", i);
        v_("small", small);
        v_("PoolSize", PoolSize);
        v_("v", v);
    }
};

/// The error of reading `json` into Numbers, or "" when it reads.
std::string ReadError(const std::string& json)
{
    uv::ReadContext ctx;
    ctx.file = "n.json";
    Numbers n;
    try {
        // Parsed by the library directly, so malformed JSON in the table would escape the catch
        // below and fail the test.
        uv::ReadRecord(uv::Json::parse(json), n, ctx);
    } catch (const uv::ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(NumberFields, HoldWhatTheirTypeHoldsAndRefuseTheRest)
{
    struct Case {
        const char* json;
        const char* error;  // "" when it reads
    };
    // Fields left out of the JSON are no error. 18446744073709551615 is 2^64 - 1: narrowed to a
    // signed type before the range check it would become -1 and pass. A vector reads from a list
    // or an object, and the place follows the form used: /v/1 or /v/y.
    const Case cases[] = {
        {R"({"f": 3.4028234e38, "d": 1e300, "i": 2147483647, "small": 255, "PoolSize": 10000})", ""},
        {R"({"i": -2147483648, "v": [-3.4e38, 3.4e38]})", ""},
        {R"({"f": 1e39})", "n.json: /f: expected a number from -3.40282e+38 to 3.40282e+38, found 1e+39"},
        {R"({"f": -1e39})", "n.json: /f: expected a number from -3.40282e+38 to 3.40282e+38, found -1e+39"},
        {R"({"v": [0, 1e39]})", "n.json: /v/1: expected a number from -3.40282e+38 to 3.40282e+38, found 1e+39"},
        {R"({"v": {"x": 0, "y": -1e39}})", "n.json: /v/y: expected a number from -3.40282e+38 to 3.40282e+38, found -1e+39"},
        {R"({"i": 2147483648})", "n.json: /i: expected a whole number from -2147483648 to 2147483647, found 2147483648"},
        {R"({"i": 18446744073709551615})",
         "n.json: /i: expected a whole number from -2147483648 to 2147483647, found 18446744073709551615"},
        {R"({"i": 2.5})", "n.json: /i: expected a whole number, found a number"},
        {R"({"small": 256})", "n.json: /small: expected a whole number from 0 to 255, found 256"},
        {R"({"PoolSize": 10001})", "n.json: /PoolSize: expected a count from 0 to 10000, found 10001"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadError(c.json), c.error) << c.json;
}

struct Texts {
    std::string s;
    std::vector<int> list;
    template <class V>
    void fields(V& v)
    {
        v("s", s);
        v("list", list);
    }
};

TEST(SizeFields, StringsAndListsUpToTheirCaps)
{
    const auto read = [](const uv::Json& j) -> std::string {
        uv::ReadContext ctx;
        ctx.file = "t.json";
        Texts t;
        try {
            uv::ReadRecord(j, t, ctx);
        } catch (const uv::ContentError& e) {
            return e.what();
        }
        return "";
    };
    // Both inner pairs start with a string, so the library builds an object from them, not a list.
    // Both fields sit exactly at their caps.
    EXPECT_EQ(read({{"s", std::string(uv::limits::kMaxStringBytes, 'x')},
                    {"list", uv::Json(std::vector<int>(uv::limits::kMaxListLength, 1))}}),
              "");
    EXPECT_EQ(read({{"s", std::string(uv::limits::kMaxStringBytes + 1, 'x')}}),
              "t.json: /s: expected a string of at most 65536 bytes, found 65537");
    EXPECT_EQ(read({{"list", uv::Json(std::vector<int>(uv::limits::kMaxListLength + 1, 1))}}),
              "t.json: /list: expected a list of at most 65536 entries, found 65537");
}

}  // namespace
