// The on-screen controls of the joystick canvases, the touch joystick's path to the player, and the
// rule that decides whether touch or the action map moves the player.
#include <gtest/gtest.h>

#include <vector>

#include "input/CustomJoystick.h"
#include "input/InputManager.h"
#include "input/OnScreenButton.h"
#include "input/TouchJoystick.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/world_fixture.h"

using uv::Vec2;
using uv::input::Key;

namespace {

// Uses EXPECT rather than ASSERT, so a wrong x does not hide a wrong y and the caller carries on.
// The tolerance of 1e-4 absorbs the rounding of dividing by a range, and `what` names the step in
// a failure message.
void ExpectVec(Vec2 got, Vec2 want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

/// A 960 x 540 screen, so one canvas unit of the 960 x 540 layouts is one pixel. Screen pixels
/// have y down, canvas units y up.
class JoystickTest : public WorldTest {
protected:
    JoystickTest()
    {
        // The size has to stand before a test spawns a canvas, because the pixel positions written
        // into the tests hold only for this screen.
        uv::render::SetHeadlessScreenSize({960, 540});
        // The flag is static and outlives a single test, so it is cleared before init(). That way
        // the first test can tell that init() is what turns it on.
        InputManager::IsTouch = false;
        manager = world->CreateObject("GameManager")->AddComponent<InputManager>();
        manager->init();
        // Keeps the directions in the order they arrive, so reported.back() is the newest one.
        touchListener = manager->OnTouchMove.Add([this](Vec2 v) { reported.push_back(v); });
    }
    // Clears the static flag again so that touch mode does not leak into the next test in the same
    // process.
    ~JoystickTest() override { InputManager::IsTouch = false; }

    // Gives the pivot's place in screen pixels. A rect without a screen position yields (-1, -1),
    // which lies off the screen and so cannot pass for a real place. The path must name an
    // existing object with a RectTransform, since both lookups are dereferenced directly.
    Vec2 ScreenOf(uv::Object* root, const char* path)
    {
        auto p = root->Find(path)->GetComponent<uv::RectTransform>()->ScreenPosition();
        return p ? *p : Vec2{-1, -1};
    }

    // Points at the component on the world's GameManager object; the fixture does not delete it.
    InputManager* manager = nullptr;
    uv::ListenerId touchListener;
    std::vector<Vec2> reported;
};

}  // namespace

// Covers what init() leaves behind: a current manager, an action mapping, touch mode on and the
// Player map still disabled. The disabled map is why the tests that read actions call Enable()
// themselves.
TEST_F(JoystickTest, ManagerInitMakesTheMappingAndTouchModeFirstOneWins)
{
    ASSERT_EQ(InputManager::current(), manager);
    ASSERT_NE(manager->PlayerInput, nullptr);
    EXPECT_TRUE(InputManager::IsTouch);
    EXPECT_FALSE(manager->PlayerInput->Player().enabled());

    // A second manager calls init() too, yet the first must stay current. The count is taken after
    // a frame, by which time the surplus component has to be gone.
    auto* second = world->CreateObject("Other")->AddComponent<InputManager>();
    second->init();
    Frames(1);
    EXPECT_EQ(InputManager::current(), manager);
    EXPECT_EQ(world->FindAll<InputManager>().size(), 1u);
}

// Follows one finger from press to release and compares three things at each step: the joystick's
// value, the place of its knob and the direction the manager passes on to its listeners.
TEST_F(JoystickTest, FloatingJoystickMovesUnderTheFingerAndReportsClampedDirections)
{
    uv::Object* canvas = uv::ui::SpawnCanvas("OnScreenJoystick");
    Frames(1);
    auto* stick = canvas->Find("TouchArea/Joystick")->GetComponent<TouchJoystick>();
    ASSERT_NE(stick, nullptr);
    // The expected numbers below are worked out from a range of 60 and a dead zone of 0.1. If the
    // layout changes either, the test stops here instead of failing in each step.
    ASSERT_FLOAT_EQ(stick->range, 60);
    ASSERT_FLOAT_EQ(stick->deadZone, 0.1f);
    Vec2 rest = ScreenOf(canvas, "TouchArea/Joystick");

    // Far from its rest place: the joystick comes under the finger first.
    const Vec2 down{320, 220};
    // Without a clear distance between the rest place and the finger, the check that the joystick
    // came under the finger would prove nothing.
    ASSERT_GT(Vec2::Distance(rest, down), 100);
    uv::ui::PointerDown(*world, 0, down);
    Frames(1);
    ExpectVec(ScreenOf(canvas, "TouchArea/Joystick"), down, "joystick under the finger");
    ExpectVec(stick->Value(), {}, "no deflection at the touch point");

    struct Step {
        Vec2 screen;
        Vec2 value;
        Vec2 knob;
        const char* what;
    };
    // Offsets count from the press at (320, 220), not from the step before. (420, 220) is 100
    // right, cut to 60, so 60 / 60 = 1. (320, 190) is 30 pixels higher, which is +30 in canvas
    // units, so 30 / 60 = 0.5. (323, 220) gives 3 / 60 = 0.05, under the dead zone of 0.1, so the
    // value is zero although the knob still shows the 3 units.
    const std::vector<Step> steps = {
        {{420, 220}, {1, 0}, {60, 0}, "100 right: clamped to the range"},
        {{320, 190}, {0, 0.5f}, {0, 30}, "30 up: half"},
        {{323, 220}, {0, 0}, {3, 0}, "inside the dead zone"},
        {{320, 320}, {0, -1}, {0, -60}, "100 down: clamped"},
    };
    auto* knob = canvas->Find("TouchArea/Joystick/Knob")->GetComponent<uv::RectTransform>();
    for (const Step& s : steps) {
        uv::ui::PointerMove(*world, 0, s.screen);
        Frames(1);
        ExpectVec(stick->Value(), s.value, s.what);
        ExpectVec(knob->anchoredPosition, s.knob, s.what);
        // Calling back() on an empty vector is undefined, so the test has to stop here if nothing
        // was reported.
        ASSERT_FALSE(reported.empty()) << s.what;
        ExpectVec(reported.back(), s.value, s.what);
    }
    // The last step left the value at (0, -1), so a zero at the end of the reports can only come
    // from the release. Listeners keep the last direction they were told, which is why letting go
    // has to send one more report.
    uv::ui::PointerUp(*world, 0, {320, 320});
    Frames(1);
    ExpectVec(reported.back(), {}, "released");
    ExpectVec(manager->LastTouchMove(), {}, "released");
    ExpectVec(knob->anchoredPosition, {}, "knob back");
}

TEST_F(JoystickTest, ReplacingTheCanvasUnderAHeldFingerStopsTheTouchMovement)
{
    uv::Object* canvas = uv::ui::SpawnCanvas("OnScreenJoystick");
    Frames(1);
    uv::ui::PointerDown(*world, 0, {200, 300});
    uv::ui::PointerMove(*world, 0, {300, 300});
    Frames(1);
    ExpectVec(manager->LastTouchMove(), {1, 0}, "held right");
    // No PointerUp is sent, so the zero expected below has to come from the joystick's own
    // teardown. Without it the manager would keep (1, 0) and the player would walk on with no
    // joystick on screen.
    world->Destroy(canvas);
    Frames(1);
    ExpectVec(manager->LastTouchMove(), {}, "canvas gone");
}

// This joystick reaches the player by another road than the floating one: it writes a gamepad
// stick, and the Movement action reads that stick. The Player map therefore has to be enabled for
// the last check of each step.
TEST_F(JoystickTest, CustomJoystickWritesTheOnScreenGamepadStick)
{
    uv::Object* canvas = uv::ui::SpawnCanvas("OnlyJoystick");
    auto& move = manager->PlayerInput->Player().Movement();
    manager->PlayerInput->Player().Enable();
    Frames(1);
    auto* stick = canvas->Find("Stick/Knob")->GetComponent<CustomJoystick>();
    ASSERT_NE(stick, nullptr);
    ASSERT_FLOAT_EQ(stick->movementRange(), 50);
    auto* knob = stick->GetComponent<uv::RectTransform>();
    const Vec2 centre = ScreenOf(canvas, "Stick/Knob");

    uv::ui::PointerDown(*world, 0, centre);
    Frames(1);
    struct Step {
        Vec2 offset;  // screen pixels from the press
        Vec2 value;
        const char* what;
    };
    // With a range of 50, 100 pixels right is cut to 50 and gives 50 / 50 = 1. 30 pixels up on the
    // screen is +30 in canvas units and gives 30 / 50 = 0.6, which puts the knob at 0.6 * 50 = 30.
    for (const Step& s : {Step{{100, 0}, {1, 0}, "100 right"}, Step{{0, -30}, {0, 0.6f}, "30 up"}}) {
        uv::ui::PointerMove(*world, 0, centre + s.offset);
        // Two frames leave room for the written stick state to travel through the input system
        // before the action is read.
        Frames(2);
        ExpectVec(stick->Value(), s.value, s.what);
        ExpectVec(knob->anchoredPosition, s.value * 50, s.what);
        ExpectVec(move.ReadValue<Vec2>(), s.value, s.what);
    }
    uv::ui::PointerUp(*world, 0, centre + Vec2{0, -30});
    Frames(2);
    ExpectVec(stick->Value(), {}, "released");
    ExpectVec(knob->anchoredPosition, {}, "knob at rest");
    ExpectVec(move.ReadValue<Vec2>(), {}, "released");
}

// Presses each button at its place on the canvas and watches the action of the Player map that
// should answer, so both the layout's binding and the mapping are covered.
TEST_F(JoystickTest, OnScreenButtonsPressTheirActions)
{
    struct Case {
        const char* button;
        const char* action;
    };
    uv::Object* canvas = uv::ui::SpawnCanvas("OnScreenJoystick");
    canvas->Find("UseButton")->SetActive(true);  // shown, as when the player stands at something to use
    InputMapping& map = *manager->PlayerInput;
    map.Player().Enable();
    Frames(1);
    for (Case c : {Case{"AttackButton", "Attack"}, Case{"MineButton", "Mine"}, Case{"DashButton", "Dash"},
                   Case{"UseButton", "Use"}, Case{"SwapWeaponsButton", "SwapWeapons"}, Case{"UltiButton", "Ulti"},
                   Case{"MenuButton", "Menu"}, Case{"PauseButton", "Pause"}}) {
        // The lookup goes by name, so a renamed action comes back as null and the assertion stops
        // before the pointer is used.
        uv::input::Action* action = map.Player().Get().FindAction(c.action);
        ASSERT_NE(action, nullptr);
        int performed = 0;
        // The listener holds a reference to a counter that lives for one pass of the loop, so it
        // has to be removed before the pass ends.
        uv::ListenerId id = action->performed.Add([&performed](const uv::input::CallbackContext&) { ++performed; });
        Vec2 at = ScreenOf(canvas, c.button);
        uv::ui::PointerDown(*world, 0, at);
        // The finger stays down for a tenth of a second and the count must still be one: holding a
        // button does not perform its action again.
        Seconds(0.1f, 0.01f);
        EXPECT_EQ(performed, 1) << c.button;
        uv::ui::PointerUp(*world, 0, at);
        Frames(2);
        EXPECT_FALSE(action->IsPressed()) << c.button << " released";
        action->performed.Remove(id);
    }
}

// Two things must hold for touch to move the player: touch mode is on, and the joystick was the
// last source of movement. The test changes the source step by step and switches the mode off at
// the end.
TEST_F(JoystickTest, TouchMovesThePlayerOnlyAfterTheJoystickWasUsedLast)
{
    uv::Object* canvas = uv::ui::SpawnCanvas("OnScreenJoystick");
    manager->PlayerInput->Player().Enable();
    // The stick injected further down needs a connected gamepad to act on.
    uv::input::InjectGamepadAdded(*world, 0);
    Frames(1);
    ASSERT_TRUE(InputManager::IsTouch);

    // A desktop with the untouched joystick on screen: the keyboard keeps the movement.
    EXPECT_FALSE(manager->MovementTakenByTouch());
    uv::input::InjectKey(*world, Key::D, true);
    Frames(2);
    EXPECT_FALSE(manager->MovementTakenByTouch());
    uv::input::InjectKey(*world, Key::D, false);
    Frames(2);
    EXPECT_FALSE(manager->MovementTakenByTouch());

    // The joystick takes over from its first report, also when released to (0, 0).
    uv::ui::PointerDown(*world, 0, {200, 300});
    uv::ui::PointerMove(*world, 0, {200, 250});
    Frames(1);
    EXPECT_TRUE(manager->MovementTakenByTouch());
    uv::ui::PointerUp(*world, 0, {200, 250});
    Frames(1);
    // Letting go reports zero but does not hand the movement back; only another source of movement
    // does that.
    EXPECT_TRUE(manager->MovementTakenByTouch());
    ExpectVec(manager->LastTouchMove(), {}, "released");

    // A gamepad stick hands it back to the action map; so does a key.
    uv::input::InjectStick(*world, uv::input::GamepadStick::Left, {1, 0});
    Frames(2);
    EXPECT_FALSE(manager->MovementTakenByTouch());
    uv::input::InjectStick(*world, uv::input::GamepadStick::Left, {});
    uv::ui::PointerDown(*world, 0, {200, 300});
    uv::ui::PointerMove(*world, 0, {250, 300});
    Frames(1);
    EXPECT_TRUE(manager->MovementTakenByTouch());
    // The finger is still down at (250, 300) here, so the key has to win over a joystick that is
    // being held, not just over an idle one.
    uv::input::InjectKey(*world, Key::UpArrow, true);
    Frames(2);
    EXPECT_FALSE(manager->MovementTakenByTouch());

    // Touch mode off: the joystick never moves the player.
    InputManager::IsTouch = false;
    // The finger held since the second press moves again, so the joystick does report and becomes
    // the last source. The answer is still no, which shows that the source alone is not enough.
    uv::ui::PointerMove(*world, 0, {200, 350});
    Frames(1);
    EXPECT_EQ(manager->LastMovementSource(), InputManager::MovementSource::TouchJoystick);
    EXPECT_FALSE(manager->MovementTakenByTouch());
    (void)canvas;
}
