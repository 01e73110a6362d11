// The shipped languages as the game reads them: every file loads cleanly with the same keys as
// English, the game manager's list names them as their speakers do, and code that asks for a text
// gets English when no manager is in the world.
#include <gtest/gtest.h>

#include <set>

#include "localization/ContentNames.h"
#include "localization/LanguageParsers.h"
#include "localization/LocalizationManager.h"
#include "localization/Text.h"
#include "platform/content/packaged.h"
#include "shipped_list.h"
#include "support/world_fixture.h"

namespace {

using namespace Corvanel::Localization;

// Supplies the world that the manager's object is created in; no manager is in it until a test
// adds one.
class ShippedLanguagesTest : public WorldTest {};

TEST_F(ShippedLanguagesTest, EveryShippedLanguageLoadsCleanlyWithTheKeysOfEnglish)
{
    const std::vector<LanguageFile> list = ShippedLanguageList();
    ASSERT_EQ(list, (std::vector<LanguageFile>{{"English", "English.json"}, {"Español", "Spanish.strings"}, {"Deutsch", "German.csv"}}));
    EXPECT_EQ(list.front().S_FileName, kFallbackLanguageFile) << "code without a manager reads the first language";

    // Stays empty until the first file is parsed. The list check above pins that file to English,
    // so the other files are measured against English.
    std::set<std::string> english;
    for (const LanguageFile& language : list) {
        // The name is appended to the language folder as it stands, so it has to be a plain file
        // name before a path is built from it.
        ASSERT_TRUE(IsPlainFileName(language.S_FileName)) << language.S_FileName;
        const std::string path = std::string(kLanguageFolder) + language.S_FileName;
        const auto text = uv::packaged::ReadText(path);
        ASSERT_TRUE(text.has_value()) << path;
        const auto type = FileTypeOf(language.S_FileName);
        ASSERT_TRUE(type.has_value()) << path;
        const ParsedLanguage parsed = ParseLanguage(*type, path, *text);
        EXPECT_EQ(parsed.error, "") << path;
        EXPECT_EQ(parsed.warnings, std::vector<std::string>{}) << path;
        std::set<std::string> keys;
        for (const auto& [key, value] : parsed.texts) {
            keys.insert(key);
            EXPECT_NE(value, "") << path << ": " << key;
        }
        // English is compared with itself in the first pass. Afterwards whole sets are compared,
        // so a missing key and a surplus key both fail.
        if (english.empty()) english = keys;
        EXPECT_EQ(keys, english) << path << " has the keys of English";
    }
    // Files without a single text would all agree with one another, so the loop alone would pass
    // on them.
    EXPECT_FALSE(english.empty());
}

TEST_F(ShippedLanguagesTest, CodeGetsTextsFromTheManagerOrElseFromEnglish)
{
    ASSERT_EQ(LocalizationManager::current(), nullptr);
    EXPECT_EQ(Text("settings.language"), "Language");
    // An unknown key gives a visible marker through Text, while FindText gives no value, so a
    // caller can tell a missing text from a real one.
    EXPECT_EQ(Text("no.such.key"), "<String Not Found>");
    EXPECT_EQ(FindText("no.such.key"), std::nullopt);

    // Created inactive so that the language list is in place before the component becomes active.
    uv::Object* o = world->CreateObjectInactive("Localization");
    auto* manager = o->AddComponent<LocalizationManager>();
    manager->currentsLanguages = ShippedLanguageList();
    o->SetActive(true);
    // The index counts from 0 in the list: 2 is German.csv and 1 is Spanish.strings.
    manager->LoadLanguage(2);
    EXPECT_EQ(Text("settings.language"), "Sprache");
    manager->LoadLanguage(1);
    EXPECT_EQ(Text("settings.language"), "Idioma");
}

TEST(TextFormat, PlaceholdersTakeTheArgumentsInOrder)
{
    const struct {
        const char* text;
        std::initializer_list<std::string_view> args;
        const char* out;
    } cases[] = {
        {"{0} coins", {"12"}, "12 coins"},
        {"{1} of {0}", {"5", "2"}, "2 of 5"},
        {"{0}{0}", {"ab"}, "abab"},
        {"{2} stays", {"x"}, "{2} stays"},
        {"{name} and { and }", {"x"}, "{name} and { and }"},
        {"no placeholder", {}, "no placeholder"},
    };
    // The number in the braces picks the argument: "{1} of {0}" with 5 and 2 gives "2 of 5". With
    // one argument, {2} has nothing to take and stays as written.
    for (const auto& c : cases) EXPECT_EQ(Format(c.text, c.args), c.out) << c.text;
}

}  // namespace
