// The menus, the HUD, the lift and the base in every language: every label of each screen holds its
// text in English, Spanish, German and the longer test language, with the panels that are hidden at
// first shown too and the texts that code puts there at their longest; and the texts that code puts
// on an open screen change at once when the language does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/BiomeFloorSelector.h"
#include "base/ConfirmationPanelController.h"
#include "flow/Settings.h"
#include "input/ScreenNotice.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizationObject.h"
#include "localization/PseudoLanguage.h"
#include "localization/Text.h"
#include "platform/content/files.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "progress/MainMenuLoadController.h"
#include "progress/MineProgressState.h"
#include "settings/RebindingScreen.h"
#include "settings/SettingsScreen.h"
#include "shipped_list.h"
#include "support/label_fit.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

namespace {

using namespace Corvanel::Localization;

// Measures the labels of whole screens in four languages and checks that texts written by code
// follow a language change. The fixture sets up a manager with the shipped languages, and Use
// switches between them or builds the test language in the manager's own map. The first test
// spawns each screen, shows its hidden parts, then puts the longest texts into the labels that
// code writes and measures the tree after each. The second brings a screen into a given state and
// reads one label through English, German and Spanish. Texts are looked up only after the switch,
// since a string fetched earlier would stay in the old language.
class MenuTextsTest : public WorldTest {
protected:
    MenuTextsTest()
    {
        // A new folder for each test, so that settings or progress saved by another test cannot
        // change what the screens show.
        uv::files::SetPersistentDataPath(FreshTestFolder("menu_texts"));
        world->CreateObject("Main Camera")->AddComponent<uv::Camera>();
        // Inactive until the language list is assigned, so the manager already has it when it is
        // set up.
        uv::Object* o = world->CreateObjectInactive("Localization");
        languages = o->AddComponent<LocalizationManager>();
        languages->currentsLanguages = ShippedLanguageList();
        o->SetActive(true);
    }
    // The path is global, so it is emptied again for the tests that run afterwards.
    ~MenuTextsTest() override { uv::files::SetPersistentDataPath({}); }

    /// The shipped languages by index, then (index 3) the test language made from English, which is
    /// checked in every build although only debug builds list it.
    static constexpr int kLanguages = 4;
    // A failed assertion in here ends only this helper, not the calling test, which then goes on
    // with whatever language was loaded before.
    void Use(int language)
    {
        if (language < 3) {
            ASSERT_TRUE(languages->LoadLanguage(language));
        } else {
            // English is loaded again each time, so the lengthening starts from the plain texts
            // and does not pile up when the test language is used twice.
            ASSERT_TRUE(languages->LoadLanguage(0));
            for (auto& [key, text] : languages->LocalizedText) text = Pseudolocalize(text);
            // Changing the map directly notifies nobody, so the event is raised by hand; without
            // it open screens would keep the plain English texts.
            LocalizationManager::LanguageChanged().Invoke();
        }
        Frames(1);
    }
    static std::string Name(int language)
    {
        // In the order of the indices Use takes; a new language needs an entry here as well as a
        // higher kLanguages.
        static const char* names[] = {"English", "Spanish", "German", "test language"};
        return names[language];
    }

    // Gives null both when the path leads nowhere and when the object has no label. Callers either
    // assert on it or take it as "this screen has no such part".
    uv::Label* LabelAt(uv::Object& root, const std::string& path)
    {
        uv::Object* o = root.Find(path);
        return o != nullptr ? o->GetComponent<uv::Label>() : nullptr;
    }

    LocalizationManager* languages = nullptr;
};

/// Shows every object of the tree, so that questions, panels and hints are measured too.
void ShowEverything(uv::Object& object)
{
    // The parent goes first, so that a child is switched on inside an active hierarchy and its
    // components really wake up.
    object.SetActive(true);
    // The count is read again on each pass, so children added while a sibling is being activated
    // are visited too.
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (uv::Object* child = object.Child(i)) ShowEverything(*child);
    }
}

/// The names of every key and gamepad control in the current language (what a binding can show).
std::vector<std::string> ControlNames(const LocalizationManager& languages)
{
    std::vector<std::string> names;
    for (const auto& [key, text] : languages.LocalizedText) {
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix: "controls.key.enter" passes, "menu.continue" does not. Format fills a name that
        // has a placeholder with the name of the Enter key.
        if (key.rfind("controls.key.", 0) == 0 || key.rfind("controls.pad.", 0) == 0)
            names.push_back(Format(text, {Text("controls.key.enter")}));
    }
    return names;
}

/// What code shows on a label of a screen, at its longest, in the current language.
struct CodeText {
    // Relative to the screen's root. Several entries may name the same label; they are tried one
    // after the other.
    const char* path;
    // A function and not a string, because the table is built once while the text is needed anew
    // after each switch.
    std::function<std::string()> text;
};

std::string Status(const char* key)
{
    // All four names are offered to each message, whichever of them it uses, so one helper serves
    // all the status keys.
    return RebindingScreen::Fill(Text(key), {{"action", RebindingScreen::ActionName({"SwapWeapons", ""})},
                                             {"binding", RebindingScreen::DisplayName("<Gamepad>/rightShoulder")},
                                             {"other", RebindingScreen::ActionName({"Movement", "right"})},
                                             {"previous", RebindingScreen::DisplayName("<Gamepad>/leftStickPress")}});
}

TEST_F(MenuTextsTest, EveryLabelOfEveryScreenHoldsItsTextInEveryLanguage)
{
    Settings::Set(Setting::Fullscreen, 0);
    Settings::Set(Setting::AttackHold, 0);
    // A function that returns a function: the outer one fixes the key, the inner one looks up the
    // text when it is called. Floor 10 gives the question a number of two digits.
    const auto floorQuestion = [](const char* key) { return [key] { return Format(Text(key), {"10"}); }; };
    std::vector<CodeText> status;
    // Eight messages share one label, so the settings screen is measured eight more times in each
    // language. The key is captured by value because the loop variable changes.
    for (const char* key : {RebindingScreen::Keys::choose, RebindingScreen::Keys::pressKey, RebindingScreen::Keys::pressButton,
                            RebindingScreen::Keys::cancelled, RebindingScreen::Keys::stays, RebindingScreen::Keys::bound,
                            RebindingScreen::Keys::swapped, RebindingScreen::Keys::reset})
        status.push_back({"Controls/Status", [key] { return Status(key); }});
    const struct {
        /// A template, or "scene:" and the name of a scene.
        const char* screen;
        /// Where the screen's canvas is in the template ("" when the template is the canvas), or
        /// the scene's object that holds it.
        const char* canvasPath;
        std::vector<CodeText> codeTexts;
    } screens[] = {
        {"UICanvas/MainMenu", "", {{"MineProgressCanvas/Panel/Text", floorQuestion("menu.resume_question")}}},
        {"UICanvas/PauseMenu", "", {}},
        {"UICanvas/SettingsScreen", "", status},
        {"UICanvas/DeathScreen", "", {}},
        {"UICanvas/LoadingScreen", "", {}},
        {"UICanvas/HUD", "", {}},
        {"UICanvas/OnScreenJoystick", "", {}},
        {"UICanvas/OnlyJoystick", "", {}},
        {"UICanvas/BiomeSelectionCanvas",
         "",
         {{"ConfirmPanel/Question", floorQuestion("lift.go_down_question")},
          {"Hint/Text", floorQuestion("lift.reach_floor_first")}}},
        {"UICanvas/ScreenNotice",
         "",
         {{"Panel/Text", [] { return Text("notice.gamepad_connected"); }},
          {"Panel/Text", [] { return Text("notice.gamepad_disconnected"); }}}},
        {"templates/boss/LodeWarden", "BossCanvas", {}},
        {"scene:MainBase", "Notice", {{"Message/Panel/Text", [] { return Text("base.boss_beaten"); }}}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.screen);
        const std::string name = screen.screen;
        // The same prefix test as in ControlNames. "scene:" has six characters, so substr(6)
        // leaves "MainBase" from "scene:MainBase".
        const bool scene = name.rfind("scene:", 0) == 0;
        if (scene) LoadScene(name.substr(6));
        // For a scene, canvasPath is the name of an object to look for in the loaded world; for a
        // template it is used only in the next step.
        uv::Object* spawned = scene ? world->FindByName(screen.canvasPath) : Spawn(name);
        ASSERT_NE(spawned, nullptr);
        // Three cases: "UICanvas/HUD" has an empty path and is its own root, the boss template
        // goes down to its "BossCanvas", and for a scene the object found by name is already the
        // root.
        uv::Object* root = *screen.canvasPath && !scene ? spawned->Find(screen.canvasPath) : spawned;
        ASSERT_NE(root, nullptr);
        Frames(1);
        ShowEverything(*root);
        Frames(1);
        if (auto* settings = root->GetComponent<SettingsScreen>()) {
            // The rebinding panel's lines are made when it first shows.
            settings->OpenControls();
            // The first pass could not reach lines that did not exist yet, so the tree is walked
            // again after the panel has made them.
            ShowEverything(*root);
            Frames(1);
        }
        for (int language = 0; language < kLanguages; ++language) {
            Use(language);
            // Failures are added without stopping, so one run lists the misfits of all languages
            // and screens.
            for (const LabelMisfit& m : LabelsThatDoNotFit(*root)) ADD_FAILURE() << Name(language) << ": " << m.Describe();
            for (const CodeText& code : screen.codeTexts) {
                uv::Label* label = LabelAt(*root, code.path);
                ASSERT_NE(label, nullptr) << code.path;
                // The label's own text is put back after measuring, so the next entry starts from
                // the screen as it was and a misfit is not reported again under another text.
                const std::string before = label->text;
                label->SetText(code.text());
                for (const LabelMisfit& m : LabelsThatDoNotFit(*root)) ADD_FAILURE() << Name(language) << ": " << m.Describe();
                label->SetText(before);
            }
            // Any key or button a binding can show fits its button.
            if (uv::Label* binding = LabelAt(*root, "Controls/List/Attack/Keyboard/Label")) {
                // Only a screen with this path has the binding label; on the others the lookup
                // gives null and the block is skipped. One button stands for the rest, and each
                // control name is tried on it.
                const std::string before = binding->text;
                for (const std::string& control : ControlNames(*languages)) {
                    binding->SetText(control);
                    for (const LabelMisfit& m : LabelsThatDoNotFit(*root)) ADD_FAILURE() << Name(language) << ": " << m.Describe();
                }
                binding->SetText(before);
            }
        }
        // Destroys what was spawned and not root, which for the boss is only a part of it.
        world->Destroy(spawned);
        // The test language has replaced the English texts in the map, so English is loaded afresh
        // before the next screen spawns.
        Use(0);
    }
}

TEST_F(MenuTextsTest, TextsThatCodeShowsFollowTheLanguageWhileTheScreenIsOpen)
{
    // Fixes the switch at "Off", which the settings row expects in all three languages.
    Settings::Set(Setting::Fullscreen, 0);
    world->CreateObject("Run")->AddComponent<MineProgressState>();
    const struct {
        const char* what;
        const char* screen;
        /// Brings the screen to where code has put its text; gives the screen's root.
        std::function<void(uv::Object& root)> open;
        const char* label;
        const char* english;
        const char* spanish;
        const char* german;
    } cases[] = {
        {"the main menu's resume question", "UICanvas/MainMenu",
         [](uv::Object& root) {
             // Progress has to be in use before LoadGame is called, so that there is a run to ask
             // about.
             MineProgressState::current()->UseMineProgress = true;
             // Stored floors count from zero while the question counts from one, so 2 is shown as
             // "floor 3".
             MineProgressState::current()->Floor = 2;
             root.GetComponentInChildren<MainMenuLoadController>()->LoadGame();
         },
         "MineProgressCanvas/Panel/Text", "Resume your run on floor 3?", "¿Retomar tu expedición en el piso 3?",
         "Deine Expedition auf Ebene 3 fortsetzen?"},
        {"a switch of the settings", "UICanvas/SettingsScreen", [](uv::Object&) {}, "Settings/Fullscreen/Label", "Off",
         "No", "Aus"},
        {"the rebinding panel's status line", "UICanvas/SettingsScreen",
         [](uv::Object& root) {
             root.GetComponent<SettingsScreen>()->OpenControls();
             // The panel must be open first. The rebinding is left waiting for a key, which keeps
             // the prompt on the status line during both switches.
             root.GetComponent<RebindingScreen>()->StartRebind({"Attack", "", InputMapping::kKeyboardGroup});
         },
         "Controls/Status", "Attack: press a key (Escape cancels)", "Atacar: pulsa una tecla (Escape cancela)",
         "Angreifen: Drücke eine Taste (Escape bricht ab)"},
        {"an action's name on the rebinding panel", "UICanvas/SettingsScreen",
         [](uv::Object& root) { root.GetComponent<SettingsScreen>()->OpenControls(); }, "Controls/List/SwapWeapons/Name",
         "Swap weapons", "Cambiar de arma", "Waffe wechseln"},
        {"a gamepad binding on the rebinding panel", "UICanvas/SettingsScreen",
         [](uv::Object& root) { root.GetComponent<SettingsScreen>()->OpenControls(); },
         "Controls/List/Attack/GamePad/Label", "South button", "Botón inferior", "Untere Taste"},
        {"the lift's question", "UICanvas/BiomeSelectionCanvas",
         [](uv::Object&) {
             // The number is shown as given: 5 becomes "floor 5", unlike the stored floor of the
             // resume question.
             ConfirmationPanelController::current()->ShowFloor(5);
             ConfirmationPanelController::current()->Show();
         },
         "ConfirmPanel/Question", "Go down to floor 5?", "¿Bajar al piso 5?", "Hinab auf Ebene 5?"},
        {"the hint of a locked floor", "UICanvas/BiomeSelectionCanvas",
         [](uv::Object& root) { root.Find("Biomes/Biome0/Floors/Floor5")->GetComponent<BiomeFloorSelector>()->ShowLockedHint(); },
         "Hint/Text", "Reach floor 5 in the mine first", "Antes llega al piso 5 de la mina",
         "Erreiche zuerst Ebene 5 in der Mine"},
        {"a notice about the gamepad", "UICanvas/ScreenNotice",
         [](uv::Object& root) { root.GetComponent<ScreenNotice>()->ShowKey("notice.gamepad_disconnected"); }, "Panel/Text",
         "Gamepad disconnected", "Mando desconectado", "Controller getrennt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row before ended in Spanish, so each screen has to be spawned in English again for
        // its first check.
        Use(0);
        uv::Object* root = Spawn(c.screen);
        ASSERT_NE(root, nullptr);
        Frames(1);
        c.open(*root);
        Frames(1);
        // Looked up once and used through both switches, so the screen has to rewrite this same
        // label; replacing the object would leave the pointer stale.
        uv::Label* label = LabelAt(*root, c.label);
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_EQ(label->text, c.english);
        // German first, then Spanish, so the second switch starts from a translated text. Use also
        // runs a frame, so a text that follows by the next frame passes.
        Use(2);
        EXPECT_EQ(label->text, c.german);
        Use(1);
        EXPECT_EQ(label->text, c.spanish);
        world->Destroy(root);
        Frames(1);
    }
}

}  // namespace
