// The localized components: labels that follow the language at once, images that keep their
// sprite when the language gives no usable one, language buttons and custom-event buttons whose
// click actions run once per click, and texts handed to a component of one's own.
#include "localization/LocalizationObject.h"

#include <gtest/gtest.h>

#include "localization/ExampleCustomComponent.h"
#include "localization_fixture.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"

namespace {

using Corvanel::Localization::AdvanceOptions;
using Corvanel::Localization::Components;
using Corvanel::Localization::ExampleCustomComponent;
using Corvanel::Localization::LocalizationManager;
using Corvanel::Localization::LocalizationObject;

// Puts localized components into a small world, takes them through activation, language changes
// and clicks, and checks what they show and what they remember. The helpers build objects
// inactive, so fields and listeners are in place before a component is set up. AddLabel activates
// its object itself, while AddButton leaves that to the test, which still has to set an index or
// add listeners. The manager is made before the components are shown. Stored preferences outlive
// Restart, so tests about later runs depend on the order of their rounds.
class LocalizedUiTest : public LocalizationTest {
protected:
    /// An object with a label localized by `key`, under `parent` (none: at the root).
    LocalizationObject* AddLabel(const std::string& name, const std::string& key, uv::Object* parent = nullptr)
    {
        uv::Object* o = world->CreateObjectInactive(name);
        if (parent != nullptr) o->SetParent(parent, false);
        // A marker rather than a translation: a label that still shows it was not written to by
        // its localization, which the unkeyed case relies on.
        o->AddComponent<uv::Label>()->text = "authored";
        auto* localized = o->AddComponent<LocalizationObject>();
        localized->key = key;
        o->SetActive(true);
        return localized;
    }
    /// A button with a caption child, localized as `options`.
    LocalizationObject* AddButton(AdvanceOptions options, const std::string& key = "greeting")
    {
        // Left inactive on return. A listener added after activation would miss an event that
        // fires while the button is set up.
        uv::Object* o = world->CreateObjectInactive("Button");
        o->AddComponent<uv::Button>();
        uv::Object* caption = world->CreateObject("Label");
        // The caption has to be the button's first child, because CaptionOf reads Child(0).
        caption->SetParent(o, false);
        caption->AddComponent<uv::Label>();
        auto* localized = o->AddComponent<LocalizationObject>();
        localized->AffectedComponents = Components::ButtonUI;
        localized->advanceOptions = options;
        localized->key = key;
        return localized;
    }
    static std::string TextOf(const LocalizationObject* o) { return o->GetComponent<uv::Label>()->text; }
    static std::string CaptionOf(const LocalizationObject* o)
    {
        return o->GetObject().Child(0)->GetComponent<uv::Label>()->text;
    }
    // Invokes the button's event directly, with no pointer or frame involved, so whatever the
    // click does is done when this returns.
    static void Click(LocalizationObject* o) { o->GetComponent<uv::Button>()->onClick.Invoke(); }
};

TEST_F(LocalizedUiTest, ALanguageChangeRefreshesEveryShownLabelOnceAndHiddenOnesWhenTheyShow)
{
    LocalizationManager* manager = MakeManager();
    LocalizationObject* title = AddLabel("Title", "menu.continue");
    LocalizationObject* greeting = AddLabel("Greeting", "greeting");
    LocalizationObject* missing = AddLabel("Missing", "no.such.key");
    LocalizationObject* unkeyed = AddLabel("Unkeyed", "");
    // Shown in English first and hidden later, so the test can tell a label that kept its old text
    // from one that was never filled.
    LocalizationObject* hidden = AddLabel("Hidden", "greeting");
    // A receiver counts how often it is handed its text: once per refresh.
    uv::Object* counter = world->CreateObjectInactive("Counter");
    auto* counted = counter->AddComponent<LocalizationObject>();
    counted->AffectedComponents = Components::CustomComponent;
    counted->key = "greeting";
    std::vector<std::string> handed;
    counted->ForCustomComponent.AddListener([&](std::string text) { handed.push_back(text); });
    counter->SetActive(true);
    Frames(1);
    EXPECT_EQ(TextOf(title), "Continue");
    EXPECT_EQ(TextOf(greeting), "Hello");
    // A key that is not in the language replaces the authored text with a visible marker, unlike
    // an empty key, which leaves the label alone.
    EXPECT_EQ(TextOf(missing), "<String Not Found>");
    EXPECT_EQ(TextOf(unkeyed), "authored") << "no key: the label keeps its text";
    // Exactly one entry: setup and first activation together hand the text over once, not once
    // each.
    EXPECT_EQ(handed, std::vector<std::string>{"Hello"});

    hidden->GetObject().SetActive(false);
    // No frame runs between this call and the checks below, so the refresh has to happen inside
    // ChooseLanguage.
    manager->ChooseLanguage(2);
    EXPECT_EQ(TextOf(title), "Weiter") << "at once, without waiting for an activation";
    EXPECT_EQ(TextOf(greeting), "Hallo");
    EXPECT_EQ(TextOf(hidden), "Hello") << "a hidden label waits";
    EXPECT_EQ(handed, (std::vector<std::string>{"Hello", "Hallo"})) << "one refresh per change";
    // Activation alone brings the label up to date; the language does not change again here.
    hidden->GetObject().SetActive(true);
    EXPECT_EQ(TextOf(hidden), "Hallo");

    // A second change shows that refreshing did not subscribe the component again: a doubled
    // subscription would add "Hola" twice.
    manager->ChooseLanguage(1);
    EXPECT_EQ(TextOf(title), "Continuar");
    EXPECT_EQ(handed, (std::vector<std::string>{"Hello", "Hallo", "Hola"}));
    EXPECT_EQ(TextOf(unkeyed), "authored");
}

TEST_F(LocalizedUiTest, AnImageTakesOnlyAUsableSpriteFromItsLanguage)
{
    MakeManager();
    uv::Object* o = world->CreateObjectInactive("Flag");
    auto* image = o->AddComponent<uv::Image>();
    auto* localized = o->AddComponent<LocalizationObject>();
    localized->AffectedComponents = Components::Image;
    localized->key = "flag";
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(image->sprite.sheet, "sprites/flag_en.png");

    // The rows build on each other, because one image goes through them all. A refused row expects
    // the sheet of the last accepted one: flag_en.png before the second row, flag_es.png after it.
    // The last row goes back to flag_en.png, which shows that the refusals did not leave the image
    // stuck. A row put in between must keep this chain.
    const struct {
        const char* what;
        std::string text;  // "" : the key is missing from the language
        const char* sheet;
    } cases[] = {
        {"the key is missing", "", "sprites/flag_en.png"},
        {"a usable sprite", "sprites/flag_es.png", "sprites/flag_es.png"},
        {"up and out of the content", "../outside.png", "sprites/flag_es.png"},
        {"up inside the path", "sprites/../../outside.png", "sprites/flag_es.png"},
        {"an absolute path", (uv::packaged::Root().parent_path() / "outside.png").string(), "sprites/flag_es.png"},
        {"a Windows path", "sprites\\flag_en.png", "sprites/flag_es.png"},
        {"no such file", "sprites/flag_fr.png", "sprites/flag_es.png"},
        {"not a picture", "languages/English.json", "sprites/flag_es.png"},
        {"a usable sprite again", "sprites/flag_en.png", "sprites/flag_en.png"},
    };
    for (const auto& c : cases) {
        // For a missing key the file still holds one valid line, so the language loads and only
        // "flag" is absent.
        Write("languages/Flags.csv", c.text.empty() ? "greeting;x\n" : "flag;" + c.text + "\n");
        // The file keeps its name while its content changes with each row, so what was loaded
        // under that name is dropped before it is read again.
        uv::resources::Clear();
        // Made anew for each row, so a message from an earlier row cannot satisfy the check below.
        uv::log::Capture log;
        LocalizationManager::current()->LoadTextFile("Flags.csv");
        EXPECT_EQ(image->sprite.sheet, c.sheet) << c.what;
        EXPECT_NE(image->sprite.sheet, "<String Not Found>") << c.what;
        // The message is expected exactly when the sheet differs from the text offered.
        // "sprites/flag_fr.png" leaves flag_es.png, so it must be logged; "sprites/flag_es.png" is
        // taken as it is, so it must not. An empty text differs from any sheet and counts as
        // refused.
        EXPECT_EQ(log.Contains("the image keeps its sprite"), std::string(c.sheet) != c.text) << c.what;
    }
}

TEST_F(LocalizedUiTest, ALanguageButtonShowsItsLanguageAndRunsItsClickOncePerClick)
{
    LocalizationManager* manager = MakeManager();
    // The key is empty, so the caption can only come from the language that LocalizationIndex
    // picks.
    LocalizationObject* button = AddButton(AdvanceOptions::SetLanguage, "");
    button->LocalizationIndex = 1;
    int selections = 0, changes = 0;
    button->OnLanguageSelection.AddListener([&] { ++selections; });
    // The event is static and the listener holds a reference to a local counter, so the id is kept
    // to remove it before the test returns.
    uv::ListenerId id = LocalizationManager::LanguageChanged().Add([&] { ++changes; });
    button->GetObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(CaptionOf(button), "Español") << "its language's own name";
    // Hiding and showing twice would expose a click action added at each activation: with the
    // first one there would be three, and one click would count 3 instead of 1.
    for (int i = 0; i < 2; ++i) {
        button->GetObject().SetActive(false);
        Frames(1);
        button->GetObject().SetActive(true);
        Frames(1);
    }
    EXPECT_EQ(changes, 0) << "showing it chooses nothing";
    Click(button);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(manager->CurrentIndex(), 1);
    // The default of -1 tells a missing entry from a stored index.
    EXPECT_EQ(uv::Prefs::Shared().GetInt("VQLocalizationIndex", -1), 1) << "and remembered";
    // Spanish is already current, yet the click counts again: choosing the same language is not
    // skipped.
    Click(button);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(selections, 2);

    button->ClearLanguageSelection();
    EXPECT_FALSE(uv::Prefs::Shared().HasKey("VQLocalizationIndex"));
    EXPECT_FALSE(uv::Prefs::Shared().HasKey("VQLanguage"));
    LocalizationManager::LanguageChanged().Remove(id);
}

TEST_F(LocalizedUiTest, ALanguageButtonThatRemembersAppliesAnEarlierChoiceWithoutAClick)
{
    // The first start has to come first: the choice stored by the second row survives Restart and
    // would turn a later "first start" into a remembered one.
    const struct {
        const char* what;
        bool chosenBefore;
        int selections;
        int index;
    } cases[] = {{"a first start: it waits for a click", false, 0, 0}, {"a choice was made before", true, 1, 2}};
    for (const auto& c : cases) {
        if (c.chosenBefore) {
            MakeManager()->ChooseLanguage(2);
            Restart();
        }
        LocalizationManager* manager = MakeManager();
        // Puts the manager on a known language without storing a choice. In the second row the
        // stored 2 must win over both this 0 and the button's own 1, so the final index shows
        // where the language came from.
        manager->LoadLanguage(0);
        LocalizationObject* button = AddButton(AdvanceOptions::SetLanguage, "");
        button->LocalizationIndex = 1;
        button->rememberConfiguration = true;
        int selections = 0;
        // Added before activation, because a remembered choice is applied during setup and would
        // otherwise go uncounted.
        button->OnLanguageSelection.AddListener([&] { ++selections; });
        button->GetObject().SetActive(true);
        Frames(1);
        EXPECT_EQ(selections, c.selections) << c.what;
        EXPECT_EQ(manager->CurrentIndex(), c.index) << c.what;
        button->GetObject().SetActive(false);
        button->GetObject().SetActive(true);
        EXPECT_EQ(selections, c.selections) << c.what << ": once, when set up";
        Restart();
    }
}

TEST_F(LocalizedUiTest, ACustomEventFiresOnItsClickAndByItselfInLaterRuns)
{
    // The runs form one story through the stored trigger: run 0 clicks and stores it, run 1 finds
    // it and clears it, run 2 starts without it. None of them works alone.
    for (int run = 0; run < 3; ++run) {
        MakeManager();
        LocalizationObject* button = AddButton(AdvanceOptions::CustomEvents, "menu.continue");
        // The index becomes part of the preference name, here "CustomEventTrigger4", so buttons
        // with different indices remember their clicks separately.
        button->triggerIndex = 4;
        button->triggerAutomatically = true;
        int fired = 0;
        button->OnCustomEvent.AddListener([&] { ++fired; });
        button->GetObject().SetActive(true);
        Frames(1);
        EXPECT_EQ(CaptionOf(button), "Continue");
        if (run == 0) {
            EXPECT_EQ(fired, 0) << "never clicked: nothing fires";
            // Shown again before the click, so that a click action added twice would fire the
            // event twice.
            button->GetObject().SetActive(false);
            button->GetObject().SetActive(true);
            Click(button);
            EXPECT_EQ(fired, 1) << "one click, one event";
            EXPECT_EQ(uv::Prefs::Shared().GetInt("CustomEventTrigger4"), 1);
        } else if (run == 1) {
            EXPECT_EQ(fired, 1) << "clicked in an earlier run: it fires when set up";
            button->ClearCustomEventTrigger();
            EXPECT_FALSE(uv::Prefs::Shared().HasKey("CustomEventTrigger4"));
        } else {
            EXPECT_EQ(fired, 0) << "cleared: it waits for a click again";
        }
        Restart();
    }
}

TEST_F(LocalizedUiTest, ContentNamesTheComponentsAndHandsTextsToItsOwnReceiver)
{
    // Spanish instead of the first language, so the expected texts cannot come from a default.
    MakeManager()->LoadLanguage(1);
    Write("templates/Receiver.json", R"({"name": "Receiver", "components": [
        {"type": "ExampleCustomComponent"},
        {"type": "LocalizationObject", "fields": {
            "AffectedComponents": "CustomComponent", "multipleStrings": true,
            "keys": ["greeting", "no.such.key", "menu.continue"],
            "ForCustomComponent": [{"target": "", "component": "ExampleCustomComponent", "operation": "AddStringToList"}]
        }}
    ]})");
    uv::Object* o = Spawn("templates/Receiver");
    ASSERT_NE(o, nullptr);
    Frames(1);
    auto* receiver = o->GetComponent<ExampleCustomComponent>();
    // The texts arrive in the order of the keys, and a missing key still takes its place with the
    // marker, so positions in the list match positions in "keys".
    EXPECT_EQ(receiver->ExampleStringList, (std::vector<std::string>{"Hola", "<String Not Found>", "Continuar"}));
    o->SetActive(false);
    EXPECT_TRUE(receiver->ExampleStringList.empty()) << "the sample forgets its texts when hidden";
    o->SetActive(true);
    // Three and not six: showing the object again hands the texts over once more, into a list that
    // was emptied.
    EXPECT_EQ(receiver->ExampleStringList.size(), 3u);
}

}  // namespace
