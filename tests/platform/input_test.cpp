// Input: device input injected the way SDL events arrive, driving the actions of a small copy of
// the game's action map (tests/content/input/Play.json): holds, composites, binding masks, the
// initial-state check, gamepads and their hot-plug, the on-screen gamepad, debug keys and broken
// assets.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "support/world_fixture.h"

namespace in = uv::input;
using in::ActionPhase;
using in::Key;

namespace {

/// Counts the phases an action reports and keeps the values it was performed with.
struct Recorder {
    int started = 0;
    int performed = 0;
    int canceled = 0;
    // One entry per performed call, buttons included, read as a Vec2. `controls` below grows only
    // on started, so the two lists do not match index by index.
    std::vector<uv::Vec2> values;
    std::vector<std::string> controls;

    // The handlers capture `this`, so a recorder must stay where it is while the action can still
    // call them. Watch before enabling the map, or a start found by the initial-state check may be
    // missed.
    void Watch(in::Action& a)
    {
        a.started.Add([this](const in::CallbackContext& c) {
            ++started;
            controls.push_back(c.control);
        });
        a.performed.Add([this](const in::CallbackContext& c) {
            ++performed;
            values.push_back(c.ReadValue<uv::Vec2>());
        });
        a.canceled.Add([this](const in::CallbackContext& c) {
            ++canceled;
            EXPECT_EQ(c.ReadValue<uv::Vec2>(), (uv::Vec2{0, 0})) << "a canceled action reads zero";
        });
    }
    void Reset() { *this = Recorder{}; }
};

// Each test gets a world whose content root is the input test folder, plus the Play asset with its
// maps still disabled. Tests inject events, run frames to have them read, then check the
// recorders.
class InputTest : public WorldTest {
protected:
    InputTest() : WorldTest(UV_SOURCE_DIR "/tests/content/input")
    {
        asset = in::ActionAsset::Load(*world, "Play");
        player = asset->FindActionMap("Player", true);
    }
    // The asset was loaded with the world that the base class holds, so it is let go while that
    // world still exists.
    ~InputTest() override { asset.reset(); }

    // With `true` a name that is not found throws a ContentError instead of giving null, so the
    // result can be dereferenced.
    in::Action& Act(const char* name) { return *asset->FindAction(name, true); }
    // Injecting only queues the event: it counts from the next Frames call. The method has the
    // enum's name, yet `Key::K` still means the enum, because lookup before `::` passes over
    // functions.
    void Key(in::Key k, bool down) { in::InjectKey(*world, k, down); }

    std::unique_ptr<in::ActionAsset> asset;
    in::ActionMap* player = nullptr;
};

// ---- Hold ------------------------------------------------------------------------------------

struct HoldCase {
    const char* name;
    // How long the key is held in all, counted from the frame that first sees it.
    float seconds;
    float timeScale;
    int performed;
};

class InputHold : public InputTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(InputHold, PressLengthDecidesBetweenPerformedAndCanceled)
{
    const HoldCase& c = GetParam();
    world->time().timeScale = c.timeScale;
    Recorder r;
    r.Watch(Act("Attack"));
    player->Enable();
    // Attack asks for the initial-state check. This frame lets it run with K still up, so that the
    // start below comes from the press itself.
    Frames(1);
    Key(Key::K, true);
    Frames(1);
    EXPECT_EQ(r.started, 1) << "started at the press point";
    // One frame of the hold has already run, so it is taken off to make the total `seconds`.
    Seconds(c.seconds - WorldTest::kFrame);
    EXPECT_EQ(r.performed, c.performed) << "performed while still held once the duration has passed";
    EXPECT_EQ(r.canceled, 0);
    Key(Key::K, false);
    Frames(2);
    EXPECT_EQ(r.started, 1);
    EXPECT_EQ(r.performed, c.performed);
    EXPECT_EQ(r.canceled, 1) << "releasing cancels, before or after performing";
    EXPECT_EQ(Act("Attack").CurrentPhase(), ActionPhase::Waiting);
}

// Attack's hold lasts 0.05 s: 0.03 s falls short and gives no performed, 0.1 s gives one. The
// third case has a time scale of 0 and still performs, so the hold must run on unscaled time.
INSTANTIATE_TEST_SUITE_P(InputPresses, InputHold,
                         ::testing::Values(HoldCase{"Tap", 0.03f, 1, 0}, HoldCase{"Hold", 0.1f, 1, 1},
                                           HoldCase{"HoldWhilePaused", 0.1f, 0, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(InputTest, InputHoldGamepadButtonAndDisableWhileHeldCancels)
{
    Recorder r;
    r.Watch(Act("Attack"));
    player->Enable();
    // The pad has to be plugged in before its controls move; InputGamepadHotPlug shows a stick
    // event for an unknown pad being dropped.
    in::InjectGamepadAdded(*world);
    in::InjectGamepadButton(*world, in::GamepadButton::South, true);
    Frames(1);
    ASSERT_EQ(r.started, 1);
    EXPECT_EQ(r.controls.back(), "<Gamepad>/buttonSouth");
    Frames(4);
    EXPECT_EQ(r.performed, 1);
    // No frame runs between this call and the check, so the cancel must come from inside Disable,
    // even though the hold has already performed.
    player->Disable();
    EXPECT_EQ(r.canceled, 1) << "disabling an action in progress cancels it at once";
    EXPECT_EQ(Act("Attack").CurrentPhase(), ActionPhase::Disabled);
}

// ---- Composites ------------------------------------------------------------------------------

struct CompositeCase {
    const char* name;
    std::vector<in::Key> keys;
    uv::Vec2 expected;
};

class InputComposite : public InputTest, public ::testing::WithParamInterface<CompositeCase> {};

TEST_P(InputComposite, KeysOfOneOrTwoCompositesGiveOneDirection)
{
    const CompositeCase& c = GetParam();
    // Both recorders see the same key events, so one set of expected values checks two ways of
    // combining keys: two composites side by side, and doubled parts within one.
    Recorder movement, navigate;
    movement.Watch(Act("Movement"));  // W and up arrow in two composites
    navigate.Watch(Act("Navigate"));  // W and up arrow as two "up" parts of one composite
    player->Enable();
    Frames(1);
    for (auto k : c.keys) Key(k, true);
    Frames(1);
    for (auto* r : {&movement, &navigate}) {
        ASSERT_EQ(r->started, 1);
        ASSERT_FALSE(r->values.empty());
        // The last value counts: two keys are two events, so a first key may be reported alone
        // before the pair is.
        EXPECT_NEAR(r->values.back().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r->values.back().y, c.expected.y, 1e-5f);
    }
    EXPECT_NEAR(Act("Movement").ReadValue<uv::Vec2>().Length(), 1.0f, 1e-5f) << "never longer than 1";
}

// W and D add up to (1, 1), which is brought to length 1 by dividing by the square root of 2:
// 0.7071 each. W with the up arrow stays at 1 and does not add up to 2.
INSTANTIATE_TEST_SUITE_P(
    InputKeys, InputComposite,
    ::testing::Values(CompositeCase{"W", {Key::W}, {0, 1}}, CompositeCase{"UpArrow", {Key::UpArrow}, {0, 1}},
                      CompositeCase{"WAndUpArrow", {Key::W, Key::UpArrow}, {0, 1}},
                      CompositeCase{"WAndD", {Key::W, Key::D}, {0.70710677f, 0.70710677f}},
                      CompositeCase{"UpArrowAndLeftArrow", {Key::UpArrow, Key::LeftArrow}, {-0.70710677f, 0.70710677f}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(InputTest, InputCompositeReleasingOneOfTwoUpKeysKeepsMoving)
{
    Recorder r;
    r.Watch(Act("Movement"));
    player->Enable();
    Key(Key::W, true);
    Key(Key::UpArrow, true);
    Frames(1);
    Key(Key::W, false);
    Frames(1);
    EXPECT_EQ(r.canceled, 0) << "the up arrow still drives the action";
    EXPECT_EQ(r.performed, 1) << "the value did not change, so nothing new is reported";
    EXPECT_EQ(Act("Movement").ReadValue<uv::Vec2>(), (uv::Vec2{0, 1}));
    // S alone gives (0, -1), as long as the up arrow's (0, 1). With equal strength the composite
    // that already drives the action keeps it.
    Key(Key::S, true);
    Frames(1);
    EXPECT_EQ(Act("Movement").ReadValue<uv::Vec2>(), (uv::Vec2{0, 1})) << "S belongs to the other composite";
    // Letting go of the driver hands the action to S without a cancel; the count checked at the
    // end is 1 for the whole run, from the last release.
    Key(Key::UpArrow, false);
    Frames(1);
    EXPECT_EQ(Act("Movement").ReadValue<uv::Vec2>(), (uv::Vec2{0, -1}));
    Key(Key::S, false);
    Frames(1);
    EXPECT_EQ(r.canceled, 1);
}

// ---- Binding mask ----------------------------------------------------------------------------

TEST_F(InputTest, InputBindingMaskSilencesGroupsOutsideIt)
{
    Recorder mine, navigate;
    mine.Watch(Act("Mine"));
    navigate.Watch(Act("Navigate"));
    asset->Enable();
    in::InjectGamepadAdded(*world);
    asset->SetBindingMask(in::BindingMask::FromGroups("Keyboard"));
    Frames(1);

    in::InjectGamepadButton(*world, in::GamepadButton::West, true);
    Frames(1);
    EXPECT_EQ(mine.started, 0) << "a gamepad press does nothing under the Keyboard mask";
    in::InjectStick(*world, in::GamepadStick::Left, {0, 1});
    Frames(1);
    EXPECT_EQ(navigate.performed, 0) << "the stick parts carry group \"Gamepad\", outside the mask";
    Key(Key::J, true);
    Frames(1);
    EXPECT_EQ(mine.started, 1) << "the keyboard binding acts";
    Key(Key::J, false);
    Key(Key::W, true);
    Frames(1);
    EXPECT_EQ(navigate.performed, 1) << "bindings without any group act under every mask";
    Key(Key::W, false);
    Frames(1);
}

TEST_F(InputTest, InputBindingMaskMatchesGroupsIgnoringCaseAndCancelsSilencedDriver)
{
    Recorder mine;
    mine.Watch(Act("Mine"));
    player->Enable();
    in::InjectGamepadAdded(*world);
    // The debug "All" mask spells the gamepad group "Gamepad"; the bindings say "GamePad".
    asset->SetBindingMask(in::BindingMask::FromGroups("Gamepad"));
    in::InjectGamepadButton(*world, in::GamepadButton::West, true);
    Frames(1);
    ASSERT_EQ(mine.performed, 1);
    // West stays down here. Only the mask changes, and that alone has to end the press.
    asset->SetBindingMask(in::BindingMask::FromGroups("Keyboard"));
    Frames(1);
    EXPECT_EQ(mine.canceled, 1) << "the held button's binding went silent";
    asset->SetBindingMask(std::nullopt);
    Frames(1);
    EXPECT_EQ(mine.started, 1) << "lifting the mask does not count a button held all along as a new press";
    // Release and press arrive in one frame and are handled in order, so the action sees the
    // button up and counts a new start.
    in::InjectGamepadButton(*world, in::GamepadButton::West, false);
    in::InjectGamepadButton(*world, in::GamepadButton::West, true);
    Frames(1);
    EXPECT_EQ(mine.started, 2);
}

// ---- Initial-state check ---------------------------------------------------------------------

TEST_F(InputTest, InputInitialStateReportsKeysHeldWhenMapIsEnabled)
{
    Recorder movement, attack, mine;
    movement.Watch(Act("Movement"));
    attack.Watch(Act("Attack"));
    mine.Watch(Act("Mine"));
    // D drives Movement, K Attack and J Mine. The first two ask for the initial-state check and
    // the third does not, which is what separates the results below.
    Key(Key::D, true);
    Key(Key::K, true);
    Key(Key::J, true);
    Frames(2);  // held while the map is still off
    EXPECT_EQ(movement.started + attack.started + mine.started, 0);

    player->Enable();
    Frames(1);
    EXPECT_EQ(movement.started, 1) << "the held direction is reported at once";
    ASSERT_EQ(movement.values.size(), 1u);
    EXPECT_EQ(movement.values[0], (uv::Vec2{1, 0}));
    EXPECT_EQ(attack.started, 1) << "Attack asks for the check too";
    Frames(3);
    EXPECT_EQ(attack.performed, 1) << "and its hold runs from the check";
    EXPECT_EQ(mine.started, 0) << "Mine has no check: a held key counts only once pressed again";
    Key(Key::J, false);
    Frames(1);
    Key(Key::J, true);
    Frames(1);
    EXPECT_EQ(mine.started, 1);
}

TEST_F(InputTest, InputInitialStateRunsAgainWhenAnActionIsReEnabled)
{
    // The movement state disables Movement, adds its handlers and enables it again.
    player->Enable();
    Key(Key::A, true);
    Frames(1);
    Recorder r;
    // Movement is already being driven by A. Disabling it before the recorder is attached keeps
    // that cancel out of the counts; enabling it again has to report the held A, though no new key
    // event arrives.
    Act("Movement").Disable();
    r.Watch(Act("Movement"));
    Act("Movement").Enable();
    Frames(1);
    ASSERT_EQ(r.values.size(), 1u);
    EXPECT_EQ(r.values[0], (uv::Vec2{-1, 0}));
}

// ---- Gamepads --------------------------------------------------------------------------------

TEST_F(InputTest, InputGamepadStickDrivesValueActionThroughDeadZone)
{
    Recorder r;
    r.Watch(Act("Movement"));
    player->Enable();
    in::InjectGamepadAdded(*world);
    in::InjectStick(*world, in::GamepadStick::Left, {0.1f, 0});
    Frames(1);
    EXPECT_EQ(r.started, 0) << "inside the dead zone of 0.125";
    in::InjectStick(*world, in::GamepadStick::Left, {0.5f, 0});
    Frames(1);
    ASSERT_EQ(r.performed, 1);
    // 0.5 less the dead zone is 0.375, and over 0.8 that is 0.46875. The scale reaches 1 at 0.925;
    // a full push would give 1.09375, so the value checked below is capped at length 1.
    EXPECT_NEAR(r.values[0].x, (0.5f - 0.125f) / 0.8f, 1e-5f);
    EXPECT_EQ(r.controls[0], "<Gamepad>/leftStick");
    // The stick does not return to rest between the two pushes, so this is a further performed;
    // the single cancel counted at the end confirms it.
    in::InjectStick(*world, in::GamepadStick::Left, {0, -1});
    Frames(1);
    ASSERT_EQ(r.performed, 2) << "every change of value is performed";
    EXPECT_NEAR(r.values[1].y, -1.0f, 1e-5f);
    in::InjectStick(*world, in::GamepadStick::Left, {0, 0});
    Frames(1);
    EXPECT_EQ(r.canceled, 1);
}

TEST_F(InputTest, InputGamepadHotPlug)
{
    Recorder r;
    r.Watch(Act("Movement"));
    player->Enable();
    {
        // Captures the log only for this block, where a stick event names a pad that has not been
        // added: it is reported and dropped.
        uv::log::Capture log;
        in::InjectStick(*world, in::GamepadStick::Left, {1, 0}, 3);
        Frames(1);
        EXPECT_TRUE(log.Contains("gamepad 3 is not plugged in"));
    }
    EXPECT_EQ(r.started, 0);
    EXPECT_EQ(in::GamepadCount(*world), 0);

    in::InjectGamepadAdded(*world, 3);
    in::InjectStick(*world, in::GamepadStick::Left, {1, 0}, 3);
    Frames(1);
    EXPECT_EQ(in::GamepadCount(*world), 1);
    EXPECT_TRUE(in::IsGamepadConnected(*world, 3));
    EXPECT_EQ(r.performed, 1);

    in::InjectGamepadRemoved(*world, 3);
    Frames(1);
    EXPECT_EQ(in::GamepadCount(*world), 0);
    EXPECT_EQ(r.canceled, 1) << "unplugging the pad that drives the action cancels it";

    // The pad was removed with its stick pushed to (1, 0). That value must not come back with it,
    // so no second start is counted until pad 4 moves.
    in::InjectGamepadAdded(*world, 3);
    Frames(1);
    EXPECT_EQ(r.started, 1) << "a pad plugged in again starts with its sticks at rest";
    in::InjectGamepadAdded(*world, 4);
    in::InjectStick(*world, in::GamepadStick::Left, {0, 1}, 4);
    Frames(1);
    EXPECT_EQ(in::GamepadCount(*world), 2);
    EXPECT_EQ(r.started, 2) << "any plugged-in pad drives the gamepad bindings";
}

// ---- On-screen gamepad -----------------------------------------------------------------------

TEST_F(InputTest, InputVirtualGamepadWrittenByOnScreenStick)
{
    Recorder movement, attack;
    movement.Watch(Act("Movement"));
    attack.Watch(Act("Attack"));
    player->Enable();
    asset->SetBindingMask(in::BindingMask::FromGroups("Touch"));
    // A stick takes a Vec2 and a button a float. The result is false when the path or the value
    // type does not fit.
    ASSERT_TRUE(in::WriteVirtual(*world, "<Gamepad>/leftStick", uv::Vec2{0, 0.6f}));
    Frames(1);
    EXPECT_EQ(in::GamepadCount(*world), 0) << "the on-screen gamepad is not a plugged-in pad";
    ASSERT_EQ(movement.performed, 1);
    // Through the dead zone of a real pad, 0.6 would arrive as (0.6 - 0.125) / 0.8 = 0.59375.
    EXPECT_EQ(movement.values[0], (uv::Vec2{0, 0.6f})) << "on-screen values arrive exactly, without a dead zone";
    ASSERT_TRUE(in::WriteVirtual(*world, "<Gamepad>/buttonSouth", 1.0f));
    Frames(1);
    EXPECT_EQ(attack.started, 1) << "an on-screen button acts under the Touch scheme";
    ASSERT_TRUE(in::WriteVirtual(*world, "<Gamepad>/leftStick", uv::Vec2{0, 0}));
    Frames(1);
    EXPECT_EQ(movement.canceled, 1);

    // The three refused writes are a part of a stick, a Vec2 for a button and a device that is not
    // the gamepad; each leaves one log line.
    uv::log::Capture log;
    EXPECT_FALSE(in::WriteVirtual(*world, "<Gamepad>/leftStick/up", 1.0f));
    EXPECT_FALSE(in::WriteVirtual(*world, "<Gamepad>/buttonSouth", uv::Vec2{1, 0}));
    EXPECT_FALSE(in::WriteVirtual(*world, "<Keyboard>/w", 1.0f));
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(InputVirtualPath, ContentSettingsAreChecked)
{
    EXPECT_NO_THROW(in::CheckVirtualControlPath("<Gamepad>/rightStick", "UICanvas/OnScreenJoystick.json", "/x"));
    // In turn: another device, a part of a stick, a control that does not exist, and a path
    // without a device.
    for (const char* bad : {"<Keyboard>/w", "<Gamepad>/leftStick/up", "<Gamepad>/nope", "leftStick"}) {
        try {
            in::CheckVirtualControlPath(bad, "UICanvas/OnScreenJoystick.json", "/objects/0/ControlPath");
            ADD_FAILURE() << bad << " was accepted";
        } catch (const uv::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("UICanvas/OnScreenJoystick.json: /objects/0/ControlPath: "),
                      std::string::npos)
                << e.what();
        }
    }
}

// ---- Pass-through, touch and UI --------------------------------------------------------------

TEST_F(InputTest, InputPassThroughReportsEveryChangeAndStartsOnEachPress)
{
    Recorder r;
    r.Watch(Act("Click"));
    player->Enable();
    // 77 is the finger's id as the event gives it. The control is named by slot instead, so the
    // first finger down is touch0.
    in::InjectTouch(*world, 77, true, {10, 20});
    Frames(1);
    EXPECT_EQ(r.started, 1);
    EXPECT_EQ(r.controls[0], "<Touchscreen>/touch0/press");
    in::InjectTouch(*world, 78, true, {30, 40});
    Frames(1);
    EXPECT_EQ(r.performed, 2) << "the second finger is its own control";
    auto touches = in::Touches(*world);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_TRUE(touches[0].primary);
    EXPECT_EQ(touches[1].position, (uv::Vec2{30, 40}));
    // Each release is a performed of its own: two presses and two releases make 4. The zero value
    // comes through performed, with no cancel.
    in::InjectTouch(*world, 77, false, {10, 20});
    in::InjectTouch(*world, 78, false, {30, 40});
    Frames(1);
    EXPECT_EQ(r.performed, 4) << "releases are changes too";
    EXPECT_EQ(r.canceled, 0);
    EXPECT_EQ(r.values.back(), (uv::Vec2{0, 0}));
    // The count going from 1 to 2 also shows that the second finger, pressed while the first was
    // down, did not start the action again.
    in::InjectMouseButton(*world, in::MouseButton::Left, true);
    Frames(1);
    EXPECT_EQ(r.started, 2) << "a new press after all were released starts again";
}

TEST_F(InputTest, InputUiCancelBySubmitCancelUsageOrEastButton)
{
    Recorder r;
    r.Watch(Act("UI/Cancel"));
    // Only the UI map is enabled, so K, which drives Attack in the Player map, has nothing to act
    // on.
    asset->FindActionMap("UI", true)->Enable();
    Key(Key::K, true);
    Frames(1);
    EXPECT_EQ(r.started, 0) << "gameplay keys do nothing while only UI is enabled";
    Key(Key::Escape, true);
    Frames(1);
    EXPECT_EQ(r.performed, 1) << "escape carries the Cancel usage";
    Key(Key::Escape, false);
    in::InjectGamepadAdded(*world);
    in::InjectGamepadButton(*world, in::GamepadButton::East, true);
    Frames(1);
    EXPECT_EQ(r.performed, 2);
}

// ---- Handlers that change the actions ---------------------------------------------------------

TEST_F(InputTest, InputHandlerThatDisablesItsActionEndsThePress)
{
    Recorder r;
    in::Action& mine = Act("Mine");
    r.Watch(mine);
    // Added after the recorder's own handler. Disabling from inside started has to cancel the
    // press and skip performed for the same event.
    mine.started.Add([&](const in::CallbackContext&) { mine.Disable(); });
    player->Enable();
    Key(Key::J, true);
    Frames(1);
    EXPECT_EQ(r.started, 1);
    EXPECT_EQ(r.performed, 0) << "no phase after the action was disabled";
    EXPECT_EQ(r.canceled, 1);
    EXPECT_FALSE(mine.Enabled());
}

// An input event is looked at only by the actions that read what it changed; these are the cases
// where an action's readings change without an event of its own devices.

TEST_F(InputTest, InputRebindingAwayFromAHeldKeyEndsThePressAtTheNextEventOfAnyDevice)
{
    Recorder r;
    r.Watch(Act("Mine"));
    player->Enable();
    Key(Key::J, true);
    Frames(1);
    ASSERT_EQ(r.performed, 1);
    std::string error;
    // Index 3 counts through the bindings of the map, and is the one that ties J to Mine.
    ASSERT_TRUE(player->SetBindingPath(3, "<Keyboard>/l", error)) << error;
    // The rebinding is no event in itself. Mine does not read the mouse, so this move shows that a
    // changed binding is looked at again whichever device sends the next event.
    in::InjectMouseMove(*world, {40, 30});
    Frames(1);
    EXPECT_EQ(r.canceled, 1) << "the held J no longer drives Mine, though the event came from the mouse";
    Key(Key::J, false);
    Key(Key::L, true);
    Frames(1);
    EXPECT_EQ(r.started, 2) << "the new key is read from the rebinding on";
    Key(Key::L, false);
    Frames(1);
    EXPECT_EQ(r.canceled, 2);
}

TEST_F(InputTest, InputMaskSetByAHandlerSilencesLaterActionsWithinTheSameEvent)
{
    Recorder mine;
    mine.Watch(Act("Mine"));
    // The handler runs while the key event is still being passed from action to action, in map
    // order.
    Act("Attack").started.Add([&](const in::CallbackContext&) {
        asset->SetBindingMask(in::BindingMask::FromGroups("Keyboard"));
    });
    player->Enable();
    in::InjectGamepadAdded(*world);
    in::InjectGamepadButton(*world, in::GamepadButton::West, true);
    Frames(1);
    ASSERT_EQ(mine.performed, 1);
    Key(Key::K, true);  // Attack, whose handler leaves only the keyboard's bindings acting
    Frames(1);
    EXPECT_EQ(mine.canceled, 1) << "Mine, after Attack in the map, sees the mask within the key's event";
}

// ---- Debug keys ------------------------------------------------------------------------------

TEST_F(InputTest, InputKeyDownIsTrueForOneFrame)
{
    Key(Key::F1, true);
    EXPECT_FALSE(in::WasKeyPressedThisFrame(*world, Key::F1)) << "input counts from the next update";
    Frames(1);
    EXPECT_TRUE(in::WasKeyPressedThisFrame(*world, Key::F1));
    EXPECT_TRUE(in::IsKeyDown(*world, Key::F1));
    Frames(1);
    EXPECT_FALSE(in::WasKeyPressedThisFrame(*world, Key::F1));
    EXPECT_TRUE(in::IsKeyDown(*world, Key::F1));
    Key(Key::F1, false);
    // F2 goes down and up before the next frame: pressed is noted as an edge, while IsKeyDown
    // gives only the state left at the end.
    Key(Key::F2, true);
    Key(Key::F2, false);
    Frames(1);
    EXPECT_TRUE(in::WasKeyReleasedThisFrame(*world, Key::F1));
    EXPECT_TRUE(in::WasKeyPressedThisFrame(*world, Key::F2)) << "a tap within one frame is still seen";
    EXPECT_FALSE(in::IsKeyDown(*world, Key::F2));
}

TEST_F(InputTest, InputSdlEventsFeedTheSameDevices)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // Only the scancode is filled in, so the key is recognised by its place on the keyboard and
    // not by the layout's symbol.
    e.key.keysym.scancode = SDL_SCANCODE_F2;
    in::FeedSdlEvent(*world, e);
    Frames(1);
    EXPECT_TRUE(in::WasKeyPressedThisFrame(*world, Key::F2));
    e.key.repeat = 1;
    in::FeedSdlEvent(*world, e);
    Frames(1);
    EXPECT_FALSE(in::WasKeyPressedThisFrame(*world, Key::F2)) << "key repeats are not presses";

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 12;
    move.motion.y = 34;
    in::FeedSdlEvent(*world, move);
    // This id marks a mouse event that SDL made from a touch. Had it been taken, x would read 500
    // and not 12.
    move.motion.which = SDL_TOUCH_MOUSEID;
    move.motion.x = 500;
    in::FeedSdlEvent(*world, move);
    Frames(1);
    EXPECT_EQ(in::MousePosition(*world), (uv::Vec2{12, 34})) << "mouse moves made up from touches are left out";
}

// ---- SDL game controllers --------------------------------------------------------------------

class InputSdl : public InputTest {
protected:
    // On a skip, SetUp returns before InitSdlGamepads and the test body is not run, but TearDown
    // still is.
    void SetUp() override
    {
        // Has to come before the subsystem starts, as SDL's joystick drivers read it while they
        // are set up.
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no SDL game controllers: " << SDL_GetError();
        in::InitSdlGamepads();
    }
    void TearDown() override
    {
        EXPECT_EQ(in::GamepadCount(*world), 0) << "pads must be closed before SDL's controllers stop";
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // Moves SDL's waiting events into the world. SDL_PollEvent also makes SDL look at the
    // controllers, so changes made to a virtual one turn into events here; a Frames call has to
    // follow before actions see them.
    void Pump()
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) in::FeedSdlEvent(*world, e);
    }
};

TEST_F(InputSdl, VirtualControllerPlugsDrivesAndUnplugs)
{
    Recorder movement, attack;
    movement.Watch(Act("Movement"));
    attack.Watch(Act("Attack"));
    player->Enable();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Sized for all of SDL's controller axes and buttons, so the controller constants can be used
    // as joystick indexes below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual Pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* js = SDL_JoystickOpen(index);  // to move its controls; the backend opens its own
    Pump();
    Frames(1);
    EXPECT_EQ(in::GamepadCount(*world), 1) << "the controller is a gamepad, not also a joystick";

    // A value of -32767 is a full push up. Divided by 32767 and with the sign turned, it gives the
    // 1 expected below.
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // SDL's y points down
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
    Pump();
    Frames(1);
    ASSERT_FALSE(movement.values.empty());
    EXPECT_NEAR(movement.values.back().y, 1.0f, 1e-5f);
    EXPECT_EQ(attack.started, 1);
    EXPECT_EQ(attack.controls.back(), "<Gamepad>/buttonSouth");

    // The test's handle is closed before the device goes. The detach becomes an event only in
    // Pump, and the frame after it cancels both actions.
    SDL_JoystickClose(js);
    SDL_JoystickDetachVirtual(index);
    Pump();
    Frames(1);
    EXPECT_EQ(in::GamepadCount(*world), 0);
    EXPECT_EQ(movement.canceled, 1);
    EXPECT_EQ(attack.canceled, 1);
}

TEST_F(InputSdl, MappingsFromContentAreAdded)
{
    SDL_GUID guid = SDL_GUIDFromString("03000000341200007856000001000000");
    char* mapping = SDL_GameControllerMappingForGUID(guid);
    // Stops here on null, since building a std::string from it below would be undefined.
    ASSERT_NE(mapping, nullptr) << "input/gamecontrollerdb.txt was not read";
    EXPECT_NE(std::string(mapping).find("Undervein Test Pad"), std::string::npos);
    // SDL allocates this text for the caller, who has to give it back with SDL_free.
    SDL_free(mapping);
}

// ---- Reading assets --------------------------------------------------------------------------

TEST_F(InputTest, InputAssetReadsMapsActionsSchemesAndBindings)
{
    EXPECT_EQ(asset->Name(), "InputMapping");
    ASSERT_EQ(asset->Maps().size(), 2u);
    // A map name and a slash narrow the search to one map; a bare name, as for Click below, works
    // as well.
    in::Action& attack = Act("Player/Attack");
    EXPECT_EQ(attack.Type(), in::ActionType::Button);
    EXPECT_EQ(attack.GetInteraction().kind, in::Interaction::Kind::Hold);
    EXPECT_FLOAT_EQ(attack.GetInteraction().duration, 0.05f);
    EXPECT_FLOAT_EQ(attack.GetInteraction().pressPoint, 0.01f);
    EXPECT_TRUE(attack.WantsInitialStateCheck());
    EXPECT_EQ(Act("Click").Type(), in::ActionType::PassThrough);
    // Each composite is stored as one entry for itself and four for its parts: 2 x 5 = 10, and the
    // stick makes 11.
    EXPECT_EQ(Act("Movement").Bindings().size(), 11u) << "two composites of four parts and the stick";
    EXPECT_EQ(asset->FindControlSchemeIndex("GamePad"), 1);
    EXPECT_EQ(asset->FindControlSchemeIndex("Gamepad"), 1) << "names ignore case";
    EXPECT_EQ(asset->FindControlSchemeIndex("Joystick"), -1);
    EXPECT_FALSE(player->Enabled()) << "maps start disabled";
    EXPECT_EQ(asset->FindAction("Nope"), nullptr);
    EXPECT_THROW(asset->FindAction("Player/Nope", true), uv::ContentError);
    EXPECT_TRUE(asset->Contains(&attack));
}

struct BrokenCase {
    const char* name;
    // Whole JSON text, or MAP followed by the rest of a text that begins with kMapStart.
    const char* json;
    const char* place;     // "file: place: "
    const char* expected;  // part of what was expected
};

// Needs no world: FromJson takes the text and the file name to report.
class InputBrokenAsset : public ::testing::TestWithParam<BrokenCase> {};

// Stops inside the first action, right after its type. What follows MAP must close that object,
// then the action list, the map, the map list and the root.
constexpr const char* kMapStart = R"j({"maps": [{"name": "Player", "actions": [{"name": "Fire", "type": "Button")j";

TEST_P(InputBrokenAsset, NamesFilePlaceAndExpectation)
{
    const BrokenCase& c = GetParam();
    std::string json = c.json;
    // The DuplicateAction case becomes actions Fire and fire in one map, which shows that names
    // clash without regard to case. rfind with position 0 tests only the start of the text.
    if (json.rfind("MAP", 0) == 0) json = kMapStart + json.substr(3);
    try {
        auto asset = in::ActionAsset::FromJson(json, "input/Broken.json");
        FAIL() << "read without an error";
    } catch (const uv::ContentError& e) {
        std::string what = e.what();
        EXPECT_EQ(e.File(), "input/Broken.json");
        // The text must start with the file and the exact place; only the expectation is searched
        // for anywhere in it.
        EXPECT_EQ(what.rfind(std::string("input/Broken.json: ") + c.place + ": ", 0), 0u) << what;
        EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
}

// Places count from 0, so /maps/0/actions/1 is the second action. The raw strings need the
// delimiter j, because JSON such as "Hold(duration=0)" holds a parenthesis and a quote in a row,
// which would end a plain raw string.
INSTANTIATE_TEST_SUITE_P(
    InputCases, InputBrokenAsset,
    ::testing::Values(
        BrokenCase{"NotJson", "{\"maps\": [", "/", "valid JSON"},
        BrokenCase{"NotAnObject", "[1, 2]", "/", "an object"},
        BrokenCase{"UnknownTopKey", R"j({"mpas": []})j", "/mpas", "one of the keys"},
        BrokenCase{"MapWithoutName", R"j({"maps": [{"actions": []}]})j", "/maps/0/name", "required"},
        BrokenCase{"UnknownActionType", R"j({"maps": [{"name": "P", "actions": [{"name": "A", "type": "Toggle"}]}]})j",
                   "/maps/0/actions/0/type", "Value, Button or PassThrough"},
        BrokenCase{"DuplicateAction", "MAP}, {\"name\": \"fire\"}]}]}", "/maps/0/actions/1/name", "no other action"},
        BrokenCase{"UnknownInteraction", R"j({"maps": [{"name": "P", "actions": [{"name": "A", "interactions": "Tap"}]}]})j",
                   "/maps/0/actions/0/interactions", "the interaction Hold"},
        BrokenCase{"HoldDurationNotANumber",
                   R"j({"maps": [{"name": "P", "actions": [{"name": "A", "interactions": "Hold(duration=abc)"}]}]})j",
                   "/maps/0/actions/0/interactions", "duration as seconds above 0, found 'abc'"},
        BrokenCase{"HoldDurationZero",
                   R"j({"maps": [{"name": "P", "actions": [{"name": "A", "interactions": "Hold(duration=0)"}]}]})j",
                   "/maps/0/actions/0/interactions", "above 0"},
        BrokenCase{"HoldPressPointAboveOne",
                   R"j({"maps": [{"name": "P", "actions": [{"name": "A", "interactions": "Hold(pressPoint=1.5)"}]}]})j",
                   "/maps/0/actions/0/interactions", "at most 1, found '1.5'"},
        BrokenCase{"HoldUnknownParameter",
                   R"j({"maps": [{"name": "P", "actions": [{"name": "A", "interactions": "Hold(time=1)"}]}]})j",
                   "/maps/0/actions/0/interactions", "found 'time'"},
        BrokenCase{"HoldUnclosed",
                   R"j({"maps": [{"name": "P", "actions": [{"name": "A", "interactions": "Hold(duration=1"}]}]})j",
                   "/maps/0/actions/0/interactions", "')'"},
        BrokenCase{"Processor", R"j({"maps": [{"name": "P", "actions": [{"name": "A", "processors": "invert"}]}]})j",
                   "/maps/0/actions/0/processors", "no processors"},
        BrokenCase{"PathWithoutBrackets", "MAP}], \"bindings\": [{\"path\": \"Keyboard/w\", \"action\": \"Fire\"}]}]}",
                   "/maps/0/bindings/0/path", "'<Device>/control'"},
        BrokenCase{"PathUnclosedDevice", "MAP}], \"bindings\": [{\"path\": \"<Keyboard/w\", \"action\": \"Fire\"}]}]}",
                   "/maps/0/bindings/0/path", "no '>'"},
        BrokenCase{"PathUnknownDevice", "MAP}], \"bindings\": [{\"path\": \"<Wheel>/w\", \"action\": \"Fire\"}]}]}",
                   "/maps/0/bindings/0/path", "unknown device '<Wheel>'"},
        BrokenCase{"PathUnknownControl", "MAP}], \"bindings\": [{\"path\": \"<Keyboard>/ww\", \"action\": \"Fire\"}]}]}",
                   "/maps/0/bindings/0/path", "names no control of Keyboard"},
        BrokenCase{"PathUnknownUsage", "MAP}], \"bindings\": [{\"path\": \"*/{Jump}\", \"action\": \"Fire\"}]}]}",
                   "/maps/0/bindings/0/path", "unknown usage"},
        BrokenCase{"PathNoControl", "MAP}], \"bindings\": [{\"path\": \"<Gamepad>\", \"action\": \"Fire\"}]}]}",
                   "/maps/0/bindings/0/path", "no control"},
        BrokenCase{"BindingUnknownAction", "MAP}], \"bindings\": [{\"path\": \"<Keyboard>/w\", \"action\": \"Jump\"}]}]}",
                   "/maps/0/bindings/0/action", "found 'Jump'"},
        BrokenCase{"PartWithoutComposite",
                   "MAP}], \"bindings\": [{\"name\": \"up\", \"path\": \"<Keyboard>/w\", \"action\": \"Fire\", "
                   "\"isPartOfComposite\": true}]}]}",
                   "/maps/0/bindings/0", "a composite binding before"},
        BrokenCase{"UnknownPart",
                   "MAP}], \"bindings\": [{\"path\": \"2DVector\", \"action\": \"Fire\", \"isComposite\": true}, "
                   "{\"name\": \"forward\", \"path\": \"<Keyboard>/w\", \"action\": \"Fire\", \"isPartOfComposite\": true}]}]}",
                   "/maps/0/bindings/1/name", "up, down, left or right"},
        BrokenCase{"UnknownComposite",
                   "MAP}], \"bindings\": [{\"path\": \"3DVector\", \"action\": \"Fire\", \"isComposite\": true}]}]}",
                   "/maps/0/bindings/0/path", "2DVector or Dpad"},
        BrokenCase{"BadCompositeMode",
                   "MAP}], \"bindings\": [{\"path\": \"2DVector(mode=7)\", \"action\": \"Fire\", \"isComposite\": true}]}]}",
                   "/maps/0/bindings/0/path", "found '7'"},
        BrokenCase{"GroupsNotAString",
                   "MAP}], \"bindings\": [{\"path\": \"<Keyboard>/w\", \"action\": \"Fire\", \"groups\": [\"Keyboard\"]}]}]}",
                   "/maps/0/bindings/0/groups", "a string, found a list"},
        BrokenCase{"SchemeDevice", R"j({"controlSchemes": [{"name": "K", "devices": [{"devicePath": "Keyboard"}]}]})j",
                   "/controlSchemes/0/devices/0/devicePath", "'<Keyboard>'"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(InputTest, InputAssetFileMissingNamesIt)
{
    try {
        in::ActionAsset::Load(*world, "Missing");
        FAIL();
    } catch (const uv::ContentError& e) {
        EXPECT_EQ(e.File(), "Missing.json");
    }
}

}  // namespace
