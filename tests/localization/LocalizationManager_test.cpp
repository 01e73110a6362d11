// The manager: which language it starts with, what a lookup gives, what a choice remembers, and
// how it stays up with a broken language list or broken files.
#include "localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include "localization/PseudoLanguage.h"
#include "localization_fixture.h"
#include "platform/core/log.h"

namespace {

using Corvanel::Localization::LocalizationManager;

TEST_F(LocalizationTest, WithNothingRememberedTheFirstLanguageLoadsAndMissingKeysSaySo)
{
    // The fixture lists English, Spanish and German at 0, 1 and 2, which the indexes in these
    // tests rely on.
    LocalizationManager* manager = MakeManager();
    EXPECT_EQ(LocalizationManager::current(), manager);
    EXPECT_EQ(manager->CurrentIndex(), 0);
    EXPECT_EQ(manager->GetLocalizationValue("greeting"), "Hello");
    EXPECT_EQ(manager->GetLocalizationValue("empty"), "") << "an empty text is a text";
    // A missing key gives this visible marker, while a key with an empty text gives the empty
    // text, so the two can be told apart.
    EXPECT_EQ(manager->GetLocalizationValue("no.such.key"), "<String Not Found>");
    EXPECT_FALSE(uv::Prefs::Shared().HasKey("VQLocalizationIndex")) << "starting remembers nothing";

    // Each ending picks its parser; another ending changes nothing.
    manager->LoadTextFile("German.csv");
    // Loading by file name also moves CurrentIndex to that file's place in the list, which is 2
    // for German.csv.
    EXPECT_EQ(manager->GetLocalizationValue("greeting"), "Hallo");
    EXPECT_EQ(manager->CurrentIndex(), 2);
    manager->LoadTextFile("Spanish.strings");
    EXPECT_EQ(manager->GetLocalizationValue("greeting"), "Hola");
    // The file exists and its line would parse as CSV, so only the ending can be the reason it is
    // not loaded. Texts and index both stay with Spanish.
    Write("languages/Notes.txt", "greeting;Moin\n");
    manager->LoadTextFile("Notes.txt");
    EXPECT_EQ(manager->GetLocalizationValue("greeting"), "Hola");
    EXPECT_EQ(manager->CurrentIndex(), 1);
}

TEST_F(LocalizationTest, AChosenLanguageIsRememberedForTheNextStart)
{
    LocalizationManager* manager = MakeManager();
    manager->ChooseLanguage(2);
    EXPECT_EQ(manager->GetLocalizationValue("menu.continue"), "Weiter");
    // The default of -1 tells a missing entry apart from a stored index, since 0 is a real
    // language.
    EXPECT_EQ(uv::Prefs::Shared().GetInt("VQLocalizationIndex", -1), 2);
    EXPECT_EQ(uv::Prefs::Shared().GetString("VQLanguage"), "Deutsch");

    // The old manager pointer is not used after the restart; a new manager has to find the choice
    // in the saved preferences.
    Restart();
    manager = MakeManager();
    EXPECT_EQ(manager->CurrentIndex(), 2);
    EXPECT_EQ(manager->GetLocalizationValue("menu.continue"), "Weiter");

    // A choice out of the list changes nothing.
    uv::log::Capture log;
    manager->ChooseLanguage(9);
    EXPECT_EQ(manager->CurrentIndex(), 2);
    EXPECT_EQ(uv::Prefs::Shared().GetInt("VQLocalizationIndex", -1), 2);
    EXPECT_TRUE(log.Contains("no language 9"));
}

TEST_F(LocalizationTest, ARememberedLanguageNoLongerListedFallsBackToTheFirstAndIsRewritten)
{
    const struct {
        const char* what;
        int remembered;
    } cases[] = {{"past the end (a language was removed)", 7}, {"negative", -1}};
    for (const auto& c : cases) {
        uv::Prefs::Shared().SetInt("VQLocalizationIndex", c.remembered);
        // Saved before Restart because the next start is meant to find the bad index on disk.
        // ASSERT stops the test if saving fails, as the later checks would then prove nothing.
        ASSERT_TRUE(uv::Prefs::Shared().Save().ok);
        Restart();
        uv::log::Capture log;
        LocalizationManager* manager = MakeManager();
        EXPECT_EQ(manager->CurrentIndex(), 0) << c.what;
        EXPECT_EQ(manager->GetLocalizationValue("greeting"), "Hello") << c.what;
        EXPECT_EQ(log.Count("LocalizationManager: the remembered language " + std::to_string(c.remembered) +
                            " is not in the list any more; back to English"),
                  1)
            << c.what;
        // A second restart drops what is only in memory, so finding 0 and English shows that the
        // fallback was written out. This differs from a start with nothing remembered, which
        // writes nothing.
        Restart();
        EXPECT_EQ(uv::Prefs::Shared().GetInt("VQLocalizationIndex", -1), 0) << c.what << ": rewritten on disk";
        EXPECT_EQ(uv::Prefs::Shared().GetString("VQLanguage"), "English") << c.what;
    }
}

TEST_F(LocalizationTest, OnlyPlainFileNamesInsideTheLanguageFolderAreRead)
{
    // Files a refused name would reach if it were followed.
    Write("languages/sub/English.json", R"({"LI_Items": [{"key": "greeting", "value": "sub"}]})");
    Write("Root.json", R"({"LI_Items": [{"key": "greeting", "value": "root"}]})");
    LocalizationManager* manager = MakeManager();
    // The names cover a subfolder, a parent folder with either slash, an absolute path and a drive
    // prefix. The backslash and drive forms have to be refused wherever the test runs, not just on
    // Windows.
    for (const char* name : {"sub/English.json", "../Root.json", "..\\Root.json", "/etc/English.json", "C:English.json"}) {
        uv::log::Capture log;
        // Loads English first, so the empty table checked below comes from the refusal and not
        // from the round before. A refused name clears the texts, unlike an unknown ending, which
        // keeps them.
        manager->LoadLanguage(0);
        manager->LoadTextFile(name);
        EXPECT_TRUE(log.Contains(std::string("language file name \"") + name + "\" refused")) << name;
        EXPECT_TRUE(manager->LocalizedText.empty()) << name;
        EXPECT_EQ(manager->GetLocalizationValue("greeting"), "Hello") << name << ": the next lookup loads the default again";
    }
}

TEST_F(LocalizationTest, ABrokenOrMissingFileIsOneErrorAndTheGameGoesOn)
{
    Write("languages/Broken.json", R"({"Items": []})");
    Write("languages/Bad.csv", "greeting;Hi\n\nno separator\n");
    // This list takes the place of the usual one, and its first entry is broken, so the manager
    // has to come up even when the language it starts with cannot be loaded.
    LocalizationManager* manager = MakeManager({{"Broken", "Broken.json"}, {"Gone", "Gone.strings"}, {"Bad", "Bad.csv"}});
    std::vector<int> changes;
    // The listener refers to local variables, while the event is reached through the class and not
    // through this manager, so the listener has to be removed before the test ends.
    uv::ListenerId id = LocalizationManager::LanguageChanged().Add([&] { changes.push_back(manager->CurrentIndex()); });

    const struct {
        int index;
        const char* error;
        bool loads;
    } cases[] = {
        {0, "LocalizationManager: languages/Broken.json: no \"LI_Items\" list of texts; no texts loaded", false},
        {1, "LocalizationManager: language file languages/Gone.strings not found; no texts loaded", false},
        {2, "LocalizationManager: languages/Bad.csv:3: no ';' between key and text; skipped", true},
    };
    for (const auto& c : cases) {
        uv::log::Capture log;
        // Cleared for each case so that the count below covers one load only.
        changes.clear();
        EXPECT_EQ(manager->LoadLanguage(c.index), c.loads) << c.index;
        EXPECT_EQ(log.Count(c.error), 1) << c.index;
        EXPECT_EQ(changes.size(), c.loads ? 1u : 0u) << c.index << ": only a load announces a language";
        EXPECT_EQ(manager->LocalizedText.empty(), !c.loads) << c.index;
    }
    EXPECT_EQ(manager->GetLocalizationValue("greeting"), "Hi");
    LocalizationManager::LanguageChanged().Remove(id);
}

TEST_F(LocalizationTest, EveryLoadAnnouncesTheLanguageOnceAndASecondManagerStepsAside)
{
    LocalizationManager* manager = MakeManager();
    int changes = 0;
    uv::ListenerId id = LocalizationManager::LanguageChanged().Add([&] { ++changes; });
    manager->ChooseLanguage(1);
    manager->LoadDefault();
    manager->LoadTextFile("German.csv");
    // ChooseLanguage, LoadDefault and LoadTextFile announce once each, which makes three; the
    // start itself came before the listener was added.
    EXPECT_EQ(changes, 3);

    MakeManager({{"Deutsch", "German.csv"}});
    // The frame lets the second manager finish removing itself before the managers are counted.
    Frames(1);
    EXPECT_EQ(LocalizationManager::current(), manager);
    EXPECT_EQ(world->FindAll<LocalizationManager>().size(), 1u) << "the second one removed itself";
    EXPECT_EQ(changes, 3) << "and loaded nothing";
    LocalizationManager::LanguageChanged().Remove(id);
}

TEST_F(LocalizationTest, TheTestLanguageIsListedInDebugBuildsOnly)
{
    using Corvanel::Localization::kPseudoLanguageListed;
    LocalizationManager* manager = MakeManager();
    std::vector<std::string> names{"English", "Español", "Deutsch"};
    if (kPseudoLanguageListed) names.emplace_back(Corvanel::Localization::kPseudoLanguageName);
    EXPECT_EQ(manager->LanguageNames(), names);
    // Index 3 comes right after the three file languages. Where the test language is not listed,
    // the index is past the end and LoadLanguage returns false.
    EXPECT_EQ(manager->LoadLanguage(3), kPseudoLanguageListed);
    if (kPseudoLanguageListed) {
        EXPECT_EQ(manager->GetLocalizationValue("menu.continue"), "[Çôñţîñûé~~~]");
        EXPECT_EQ(manager->GetLocalizationValue("price"), "[{0} çôîñš~~~~]");
    }
}

TEST(PseudoLanguage, LongerAccentedAndRepeatable)
{
    using Corvanel::Localization::Pseudolocalize;
    // Placeholders such as {0} and line breaks pass through untouched, because formatting and
    // layout depend on them. A missing bracket on screen shows that a text was cut off, and the
    // tildes add length: 3 for the eight letters of Continue, 2 for the six of Zurück, none for an
    // empty text.
    const struct {
        const char* text;
        const char* pseudo;
    } cases[] = {
        {"Continue", "[Çôñţîñûé~~~]"},
        {"{0} coins", "[{0} çôîñš~~~~]"},
        {"Two\nlines", "[Ţŵô\nļîñéš~~~]"},
        {"Zurück", "[Žûŕüçķ~~]"},
        {"", "[]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pseudolocalize(c.text), c.pseudo) << c.text;
        // Two calls have to agree, so that other tests can compare whole pseudo texts, as the one
        // above does.
        EXPECT_EQ(Pseudolocalize(c.text), Pseudolocalize(c.text));
    }
}

}  // namespace
