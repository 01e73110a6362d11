// The three language file formats on small files as editors and translators leave them: a
// byte-order mark, Windows and old Mac line ends, a trailing blank line, a key given twice and a
// line without its separator. A bad line is skipped with one warning naming the file and the line;
// the rest of the file still loads and the first text of a key wins.
#include "localization/LanguageParsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanel::Localization::FileTypeOf;
using Corvanel::Localization::FileTypes;
using Corvanel::Localization::ParsedLanguage;
using Corvanel::Localization::ParseLanguage;
using Corvanel::Localization::TextMap;

// The UTF-8 byte-order mark. Left in the text, it would become part of the first CSV key, and a
// lookup of greeting would miss the first line.
const std::string kBom = "\xEF\xBB\xBF";

struct Case {
    const char* what;
    FileTypes type;
    std::string text;
    TextMap texts;
    /// Each expected warning, in order (compared whole).
    std::vector<std::string> warnings;
};

TEST(LanguageParsers, EachFormatReadsWhatItCanAndNamesEveryLineItSkips)
{
    const Case cases[] = {
        {"CSV with CRLF, a duplicate, a line without ';', a third field and a trailing blank line",
         FileTypes::CSV,
         kBom + "greeting;Hallo\r\nmenu.back;Zurück\r\ngreeting;Servus\r\njust text\r\nmenu.play;Spielen;ignored\r\nempty;\r\n\r\n",
         {{"greeting", "Hallo"}, {"menu.back", "Zurück"}, {"menu.play", "Spielen"}, {"empty", ""}},
         {"languages/t.csv:3: key \"greeting\" given again; its first text is kept",
          "languages/t.csv:4: no ';' between key and text; skipped",
          "languages/t.csv:7: blank line; skipped"}},
        {"CSV with CR line ends and no final line end", FileTypes::CSV, "a;1\rb;2\r;3\rc;4",
         {{"a", "1"}, {"b", "2"}, {"c", "4"}},
         {"languages/t.csv:3: empty key; skipped"}},
        {"strings with a comment, CRLF, a duplicate, a short line and a trailing blank line",
         FileTypes::Strings,
         kBom + "/* Textos */\r\n\"greeting\" = \"Hola\";\r\n\"menu.back\" = \"Atrás\";\r\n\"greeting\" = \"Buenas\";\r\n"
                "\"broken\" = ;\r\n\"empty\" = \"\";\r\n\r\n",
         {{"greeting", "Hola"}, {"menu.back", "Atrás"}, {"empty", ""}},
         {"languages/t.strings:4: key \"greeting\" given again; its first text is kept",
          "languages/t.strings:5: needs a quoted key and a quoted text; skipped"}},
        {"strings with CR line ends: a quotation mark ends the text", FileTypes::Strings,
         "\"a\" = \"say \"hi\"\";\r\"b\" = \"2\";\r", {{"a", "say "}, {"b", "2"}}, {}},
        {"JSON with a mark, CRLF, a duplicate, an item without a text and a trailing blank line",
         FileTypes::Json,
         kBom + "{\r\n  \"LI_Items\": [\r\n    {\"key\": \"greeting\", \"value\": \"Hello\"},\r\n"
                "    {\"key\": \"greeting\", \"value\": \"Hi\"},\r\n    {\"key\": \"menu.back\"},\r\n"
                "    {\"key\": 7, \"value\": \"x\"},\r\n    {\"key\": \"empty\", \"value\": \"\"}\r\n  ]\r\n}\r\n\r\n",
         {{"greeting", "Hello"}, {"menu.back", ""}, {"empty", ""}},
         {"languages/t.json:LI_Items/1: key \"greeting\" given again; its first text is kept",
          "languages/t.json:LI_Items/3: not a key and a text (languages/t.json: /LI_Items/3/key: expected a string, "
          "found a whole number); skipped"}},
    };
    for (const Case& c : cases) {
        // The name has to match the one in the expected warnings; the content comes from c.text.
        const char* file = c.type == FileTypes::CSV ? "languages/t.csv" : c.type == FileTypes::Strings ? "languages/t.strings" : "languages/t.json";
        const ParsedLanguage parsed = ParseLanguage(c.type, file, c.text);
        // Whole maps are compared, so a text that should have been skipped fails the case just as
        // a lost one does.
        EXPECT_EQ(parsed.texts, c.texts) << c.what;
        EXPECT_EQ(parsed.warnings, c.warnings) << c.what;
        // Skipped lines leave error empty; it is for a file that gives no texts as a whole.
        EXPECT_EQ(parsed.error, "") << c.what;
    }
}

TEST(LanguageParsers, AJsonFileThatIsNotALanguageIsOneErrorAndNoTexts)
{
    // The first text breaks off after a complete item, and even that item is not loaded. The next
    // three are valid JSON of the wrong shape: the list missing, an object in its place, and an
    // array at the top, where there is no name to look up. An empty file counts as unreadable, not
    // as a language without texts.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"LI_Items\": [{\"key\": \"a\", \"value\": \"b\"}", "languages/x.json: not readable as JSON; no texts loaded"},
        {"{\"Items\": []}", "languages/x.json: no \"LI_Items\" list of texts; no texts loaded"},
        {"{\"LI_Items\": {\"a\": \"b\"}}", "languages/x.json: no \"LI_Items\" list of texts; no texts loaded"},
        {"[]", "languages/x.json: no \"LI_Items\" list of texts; no texts loaded"},
        {"", "languages/x.json: not readable as JSON; no texts loaded"},
    };
    for (const auto& c : cases) {
        const ParsedLanguage parsed = ParseLanguage(FileTypes::Json, "languages/x.json", c.text);
        EXPECT_EQ(parsed.error, c.error) << c.text;
        EXPECT_TRUE(parsed.texts.empty()) << c.text;
    }
}

TEST(LanguageParsers, TheKindComesFromTheEndingOnly)
{
    EXPECT_EQ(FileTypeOf("German.csv"), FileTypes::CSV);
    EXPECT_EQ(FileTypeOf("English.json"), FileTypes::Json);
    EXPECT_EQ(FileTypeOf("Spanish.strings"), FileTypes::Strings);
    // Upper case does not match, a bare csv has no ending, and in Spanish.strings.bak only the
    // last ending counts. The answer is nullopt rather than a default format, so the caller
    // decides what to do with such a file.
    for (const char* other : {"German.txt", "English.JSON", "csv", "Spanish.strings.bak"})
        EXPECT_EQ(FileTypeOf(other), std::nullopt) << other;
}

}  // namespace
