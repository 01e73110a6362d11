// Rebinding the "Player" map: a binding stored as an override and read back at the next start, a
// conflict swapped, a wait cancelled, the defaults restored, damaged overrides ignored with a log
// line, and an updated shipped asset still reaching the controls that were not rebound.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "flow/UIManager.h"
#include "input/InputMapping.h"
#include "input/UINavigator.h"
#include "platform/content/packaged.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "settings/RebindingScreen.h"
#include "settings/SettingsScreen.h"
#include "settings_fixture.h"

namespace {

using Slot = InputMapping::Slot;
// A slot names an action, a part of it and a binding group. The part stays empty for an action
// with one plain binding; Movement needs it ("up") because each direction is rebound by itself.
const Slot kAttackKey{"Attack", "", InputMapping::kKeyboardGroup};
const Slot kMineKey{"Mine", "", InputMapping::kKeyboardGroup};
const Slot kDashKey{"Dash", "", InputMapping::kKeyboardGroup};
const Slot kUsePad{"Use", "", InputMapping::kGamePadGroup};
const Slot kDashPad{"Dash", "", InputMapping::kGamePadGroup};
const Slot kUpKey{"Movement", "up", InputMapping::kKeyboardGroup};

// Tests of the screen call OpenControls first, since that creates the UIManager behind ui; tests
// that build an InputMapping directly leave ui null. The stored overrides come from the fixture's
// own preference folder, so a test starts with nothing rebound.
class RebindingTest : public SettingsWorldTest {
protected:
    /// The settings screen as the main menu shows it, on its controls panel.
    RebindingScreen* OpenControls()
    {
        ui = world->CreateObject("Services")->AddComponent<UIManager>();
        ui->init();
        ui->LoadAditive("SettingsScreen");
        uv::Object* canvas = ui->ActAditiveCanvas.Get();
        EXPECT_NE(canvas, nullptr);
        // EXPECT_NE only records the failure and runs on, and the ASSERT macros cannot be used in
        // a function that returns a value. Hence the explicit null return, which callers check
        // with ASSERT_NE.
        if (canvas == nullptr) return nullptr;
        canvas->GetComponent<SettingsScreen>()->OpenControls();
        Frames(1);
        return canvas->GetComponent<RebindingScreen>();
    }
    // Down and up fall in different frames, so the world steps once with the key held and once
    // with it released. Injecting both before a single frame would not give that. Each call costs
    // two frames.
    void Press(uv::input::Key key)
    {
        uv::input::InjectKey(*world, key, true);
        Frames(1);
        uv::input::InjectKey(*world, key, false);
        Frames(1);
    }
    UIManager* ui = nullptr;
};

TEST_F(RebindingTest, TheListHasEveryKeyAndButtonActionOfThePlayerMapWithBothBindings)
{
    // No override is stored at this point, so the paths checked below are those of the shipped
    // asset.
    InputMapping map(*world);
    std::vector<std::string> names;
    for (const auto& row : map.RebindRows()) names.push_back(RebindingScreen::ActionName(row));
    // The vectors are compared in order as well as content, so an action added to, removed from or
    // moved within the rebindable rows has to be changed here too. Movement gives four rows, one
    // for each direction, and the other actions one each.
    EXPECT_EQ(names, (std::vector<std::string>{"Movement up", "Movement down", "Movement left", "Movement right", "Attack",
                                               "Mine", "Dash", "Swap weapons", "Menu", "Pause", "Use", "Ulti"}));
    EXPECT_EQ(map.BindingPath(kAttackKey), "<Keyboard>/k");
    EXPECT_EQ(map.BindingPath(kUsePad), "<Gamepad>/buttonNorth");
    EXPECT_EQ(map.BindingPath(kUpKey), "<Keyboard>/w");
    // The front row is "Movement up". Its gamePad flag must be off so that no gamepad binding is
    // offered on a direction.
    EXPECT_FALSE(map.RebindRows().front().gamePad) << "Movement's gamepad binding is the stick: nothing to press";
    EXPECT_EQ(RebindingScreen::DisplayName("<Keyboard>/space"), "Space");
    EXPECT_EQ(RebindingScreen::DisplayName("<Gamepad>/rightShoulder"), "Right shoulder");
}

TEST_F(RebindingTest, ARebindingIsStoredAndActsAtTheNextStart)
{
    {
        // The mapping is built on the current world, so the block ends its life before Restart
        // destroys that world.
        InputMapping map(*world);
        const auto result = map.Rebind(kAttackKey, "<Keyboard>/space");
        EXPECT_TRUE(result.changed);
        EXPECT_FALSE(result.swapped);
        map.Rebind(kUpKey, "<Keyboard>/t");
        // There is no screen in this test to do the storing, so the mapping's overrides are
        // written to the settings by hand. Without this call the restart would have nothing to
        // read back.
        Settings::SetInputOverrides(map.OverridesJson());
    }
    // The text is compared whole, so its order counts: Movement comes before Attack although
    // Attack was rebound first. Only rebound slots and their group appear; Mine and the gamepad
    // bindings are absent.
    EXPECT_EQ(Settings::InputOverrides(),
              R"({"Player/Movement/up":{"Keyboard":"<Keyboard>/t"},"Player/Attack":{"Keyboard":"<Keyboard>/space"}})");

    Restart();
    InputMapping map(*world);
    EXPECT_EQ(map.BindingPath(kAttackKey), "<Keyboard>/space");
    EXPECT_EQ(map.BindingPath(kUpKey), "<Keyboard>/t");
    EXPECT_EQ(map.BindingPath(kMineKey), "<Keyboard>/j") << "what was not rebound keeps the shipped binding";

    // The new key drives the action, the old one no longer does.
    map.Player().Enable();
    // The counter rises once per press, not once per frame: Space below stays down for two frames
    // and still counts 1.
    int attacks = 0;
    map.Player().Attack().started.Add([&](const uv::input::CallbackContext&) { ++attacks; });
    Frames(1);
    // The old key is tried first and released before Space goes down, so the single count at the
    // end can only come from Space.
    uv::input::InjectKey(*world, uv::input::Key::K, true);
    Frames(2);
    EXPECT_EQ(attacks, 0);
    uv::input::InjectKey(*world, uv::input::Key::K, false);
    uv::input::InjectKey(*world, uv::input::Key::Space, true);
    Frames(2);
    EXPECT_EQ(attacks, 1);
}

TEST_F(RebindingTest, TheScreenBindsThePressedKeyAndSwapsAConflict)
{
    RebindingScreen* screen = OpenControls();
    ASSERT_NE(screen, nullptr);
    // The checks read the mapping the screen itself works on. A second InputMapping would not show
    // that the screen changed its own.
    InputMapping* map = screen->Mapping();
    ASSERT_NE(map, nullptr);
    uv::Button* attack = screen->ButtonOf(kAttackKey);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->GetObject().Find("Label")->GetComponent<uv::Label>()->text, "K");

    // Choosing the line waits; J belongs to Mine: the two swap, and the screen says so.
    attack->onClick.Invoke();
    EXPECT_TRUE(screen->Waiting());
    // Attack starts on K and Mine on J. Pressing J gives Attack J and hands Attack's former K to
    // Mine, so no key serves two actions and none of the two is left without a key.
    Press(uv::input::Key::J);
    EXPECT_FALSE(screen->Waiting());
    EXPECT_EQ(map->BindingPath(kAttackKey), "<Keyboard>/j");
    EXPECT_EQ(map->BindingPath(kMineKey), "<Keyboard>/k");
    EXPECT_EQ(screen->StatusText(), "J was bound to Mine: swapped, Mine is now on K.") << "the canvas's own text";
    EXPECT_EQ(screen->ButtonOf(kMineKey)->GetObject().Find("Label")->GetComponent<uv::Label>()->text, "K");
    // A swap changes two slots, so both are stored as overrides, although the player chose a key
    // for Attack only.
    EXPECT_EQ(Settings::InputOverrides(),
              R"({"Player/Attack":{"Keyboard":"<Keyboard>/j"},"Player/Mine":{"Keyboard":"<Keyboard>/k"}})")
        << "stored at once";

    // A gamepad binding waits for a gamepad button and ignores keys; Dash's east button goes to Use.
    uv::input::InjectGamepadAdded(*world, 3);
    Frames(1);
    screen->ButtonOf(kUsePad)->onClick.Invoke();
    // Q goes down and up while the gamepad slot waits; the wait has to outlast both, or the button
    // below would have nothing to bind.
    Press(uv::input::Key::Q);
    EXPECT_TRUE(screen->Waiting()) << "a key does not bind a gamepad slot";
    // The last argument is the id under which the gamepad was added above; the button has to come
    // from that device. Use was on North and Dash on East, so this press swaps them: Use takes
    // East and Dash gets North.
    uv::input::InjectGamepadButton(*world, uv::input::GamepadButton::East, true, 3);
    Frames(1);
    EXPECT_EQ(map->BindingPath(kUsePad), "<Gamepad>/buttonEast");
    EXPECT_EQ(map->BindingPath(kDashPad), "<Gamepad>/buttonNorth");
}

// A plain TEST is enough, because Fill is static and works on its arguments alone: no world,
// screen or stored setting is involved.
TEST(RebindingTexts, FillReplacesEveryNamedMarkAndLeavesOtherBraces)
{
    struct Case {
        const char* text;
        const char* filled;
    };
    // The first case uses {other} twice, and both are replaced. In the third, {unknown} has no
    // value and "{action" lacks its closing brace, so both stay as written even though "action"
    // has a value.
    for (const Case& c : std::vector<Case>{
             {"{binding} was bound to {other}: swapped, {other} is now on {previous}.",
              "J was bound to Mine: swapped, Mine is now on K."},
             {"{action}", "Attack"},
             {"{unknown} and {action", "{unknown} and {action"},
             {"", ""},
         }) {
        EXPECT_EQ(RebindingScreen::Fill(c.text, {{"action", "Attack"}, {"binding", "J"}, {"other", "Mine"},
                                                 {"previous", "K"}}),
                  c.filled);
    }
    // A value that holds a mark itself is not filled again.
    EXPECT_EQ(RebindingScreen::Fill("{action}", {{"action", "{action}!"}}), "{action}!");
}

TEST_F(RebindingTest, EscapeCancelsTheWaitAndTheBindingStays)
{
    RebindingScreen* screen = OpenControls();
    ASSERT_NE(screen, nullptr);
    // The menus' keyboard navigation, as the input service drives it.
    InputMapping input(*world);
    // The navigator and the enabled UI map turn Escape into the menus' Cancel. Without them
    // nothing would try to close the panel, and the ControlsOpen check after the first Escape
    // would prove nothing.
    UINavigator navigator(*world, input);
    input.UI().Enable();
    auto* settings = ui->ActAditiveCanvas->GetComponent<SettingsScreen>();
    screen->ButtonOf(kDashKey)->onClick.Invoke();
    ASSERT_TRUE(screen->Waiting());
    Press(uv::input::Key::Escape);
    EXPECT_FALSE(screen->Waiting());
    EXPECT_EQ(screen->Mapping()->BindingPath(kDashKey), "<Keyboard>/l");
    EXPECT_EQ(Settings::InputOverrides(), "");
    EXPECT_TRUE(settings->ControlsOpen()) << "the menu's Cancel of the same Escape does not leave the panel too";
    // The next Escape goes back to the settings, the one after out of the screen.
    Press(uv::input::Key::Escape);
    EXPECT_FALSE(settings->ControlsOpen());
    Press(uv::input::Key::Escape);
    EXPECT_FALSE(ui->ActAditiveCanvas);
}

TEST_F(RebindingTest, ResetRestoresTheShippedBindings)
{
    RebindingScreen* screen = OpenControls();
    ASSERT_NE(screen, nullptr);
    InputMapping* map = screen->Mapping();
    // Bind takes no slot; it applies to the one StartRebind set waiting, so the two calls belong
    // together in this order. Calling them directly leaves out the injected keys, which other
    // tests cover.
    screen->StartRebind(kDashKey);
    screen->Bind("<Keyboard>/m");
    Frames(1);
    screen->StartRebind(kUpKey);
    screen->Bind("<Keyboard>/y");
    // These two checks make sure there is something to undo; otherwise the reset could pass
    // without doing anything.
    ASSERT_EQ(map->BindingPath(kDashKey), "<Keyboard>/m");
    ASSERT_NE(Settings::InputOverrides(), "");

    Frames(1);
    // The click goes through the button found on the canvas, so the test also covers that Reset is
    // wired to the screen.
    ui->ActAditiveCanvas->Find("Controls/Reset")->GetComponent<uv::Button>()->onClick.Invoke();
    EXPECT_EQ(map->BindingPath(kDashKey), "<Keyboard>/l");
    EXPECT_EQ(map->BindingPath(kUpKey), "<Keyboard>/w");
    EXPECT_EQ(Settings::InputOverrides(), "") << "nothing is rebound any more";
    // The restart destroys the world, and with it the screen, so map and screen must not be used
    // after this line. The last check builds a fresh mapping instead, which shows that the reset
    // reached the disk.
    Restart();
    EXPECT_EQ(InputMapping(*world).BindingPath(kDashKey), "<Keyboard>/l");
}

TEST_F(RebindingTest, DamagedOverridesAreLoggedAndTheShippedBindingsStay)
{
    struct Case {
        const char* text;
        const char* logged;
        const char* attack;  // what Attack's key is afterwards
    };
    // The first text is cut off and the second is valid JSON but a list. The third names an
    // unknown key, and the fourth puts a mouse path in the Keyboard group. In the last two the bad
    // entry stands first, so reading must go on past it to reach Attack. The final case also shows
    // that the group name "keyboard" is accepted in lower case.
    const std::vector<Case> cases{
        {"{\"Player/Attack\": ", "damaged", "<Keyboard>/k"},
        {"[1, 2]", "damaged", "<Keyboard>/k"},
        {R"({"Player/Attack": {"Keyboard": "<Keyboard>/noSuchKey"}})", "noSuchKey", "<Keyboard>/k"},
        {R"({"Player/Attack": {"Keyboard": "<Mouse>/leftButton"}})", "Player/Attack", "<Keyboard>/k"},
        // One bad entry loses nothing of the good ones.
        {R"({"UI/Submit": {"Keyboard": "<Keyboard>/x"}, "Player/Attack": {"Keyboard": "<Keyboard>/x"}})", "UI/Submit",
         "<Keyboard>/x"},
        {R"({"Player/Fly": {"Keyboard": "<Keyboard>/x"}, "Player/Attack": {"keyboard": "<Keyboard>/v"}})", "Player/Fly",
         "<Keyboard>/v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings::SetInputOverrides(c.text);
        // The capture has to exist before the mapping, whose constructor reads the overrides and
        // logs. A new one for each case keeps an earlier case's line from satisfying this one.
        uv::log::Capture log;
        InputMapping map(*world);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(map.BindingPath(kAttackKey), c.attack);
        // No case mentions Mine, so its shipped key shows that damage to one entry does not
        // spread.
        EXPECT_EQ(map.BindingPath(kMineKey), "<Keyboard>/j");
    }
}

TEST_F(RebindingTest, AnUpdatedShippedAssetStillReachesWhatWasNotRebound)
{
    // The next version of the game ships Attack on F; the player had rebound Dash only.
    Settings::SetInputOverrides(R"({"Player/Dash": {"Keyboard": "<Keyboard>/m"}})");
    const auto root = dir_ / "content";
    // An output stream creates no folders, so the input folder must exist before the changed copy
    // is written.
    std::filesystem::create_directories(root / "input");
    std::ifstream in(UV_SOURCE_DIR "/content/input/InputMapping.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "\"<Keyboard>/k\"";
    // This guards the replace below, which would throw on npos. It also tells a maintainer who
    // moves a shipped action off K that this test relies on that text.
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "\"<Keyboard>/f\"");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the mapping reads it.
    std::ofstream(root / "input" / "InputMapping.json") << text;
    uv::packaged::SetRoot(root);

    // The override is laid over the changed asset: Dash takes M from the store, while Attack,
    // which has no override, follows the asset from K to F.
    InputMapping map(*world);
    EXPECT_EQ(map.BindingPath(kAttackKey), "<Keyboard>/f");
    EXPECT_EQ(map.BindingPath(kDashKey), "<Keyboard>/m");
    // The content root belongs to no world, so it would outlast this test; it is put back for the
    // tests that follow.
    uv::packaged::SetRoot(UV_SOURCE_DIR "/content");
}

}  // namespace
