// The on-screen touch controls follow the controls the player used last: hidden on a desktop from
// the start and after a key or a gamepad, shown after a touch (or the mouse on the controls, as a
// finger), never taking a finger while hidden, sized and faded by the settings, and set again on
// every canvas made again. A gamepad plugged in or out is told on screen; unplugged mid-floor it
// pauses the player.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/Settings.h"
#include "flow/UIManager.h"
#include "input/InputManager.h"
#include "input/ScreenNotice.h"
#include "platform/content/files.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

namespace {

using uv::Vec2;
using uv::input::GamepadButton;
using uv::input::GamepadStick;
using uv::input::Key;

// Used to turn screen pixels (y down) into device coordinates (y up), so it has to match the
// height given to SetHeadlessScreenSize.
constexpr float kScreenHeight = 540;

/// A 960 x 540 screen (one canvas unit of the 960 x 540 layouts per pixel) with the game manager's
/// services, settings in a folder of its own and a device with or without a touch screen.
class TouchControlsTest : public WorldTest {
protected:
    // The probe is shared by the whole process. The initializer list saves it before the body
    // replaces it, and the destructor puts it back.
    TouchControlsTest() : probe_(ControlSchemeTracker::TouchDeviceProbe())
    {
        // A fresh folder keeps settings saved by another test from changing size or opacity here,
        // so it is set before the game manager is spawned.
        uv::files::SetPersistentDataPath(FreshTestFolder("touchcontrols"));
        // Reads touchScreen when it is called, not now. A test can therefore still choose the kind
        // of device after construction, as long as it does so before Start().
        ControlSchemeTracker::TouchDeviceProbe() = [this] { return touchScreen; };
        uv::render::SetHeadlessScreenSize({960, 540});
        InputManager::IsTouch = false;
    }
    ~TouchControlsTest() override
    {
        // The replacement probe captures this fixture, so it must not stay installed once the
        // fixture is gone.
        ControlSchemeTracker::TouchDeviceProbe() = probe_;
        InputManager::IsTouch = false;
        // The world goes before the path is changed, so a file its teardown may still touch
        // belongs to this test's folder.
        world.reset();
        uv::files::SetPersistentDataPath({});
    }
    /// The game manager, then the canvas `layout` shown as the game shows it.
    void Start(const char* layout = UIManager::ON_SCREEN_JOYSTICK)
    {
        // The template brings the UIManager and InputManager that the helpers reach through
        // current(), so it has to run a frame before a layout is loaded.
        Spawn("templates/flow/GameManager");
        Frames(1);
        UIManager::current()->Load(layout);
        Frames(1);
    }

    // Asks the UIManager anew on each call, because loading a layout replaces the canvas and a
    // stored pointer would go stale.
    uv::Object* Canvas() { return UIManager::current()->ActCanvas.Get(); }
    uv::Object* Part(const char* path) { return Canvas() != nullptr ? Canvas()->Find(path) : nullptr; }
    /// A part's pivot in screen pixels (top-left origin).
    Vec2 ScreenOf(const char* path)
    {
        uv::Object* o = Part(path);
        // A missing part and a part without a screen position both end as (-1, -1), off the
        // screen, where no control is hit.
        auto p = o != nullptr ? o->GetComponent<uv::RectTransform>()->ScreenPosition() : std::nullopt;
        return p ? *p : Vec2{-1, -1};
    }
    /// What a finger at a part would press: the topmost raycast target there is that part.
    bool Touchable(const char* path)
    {
        // Only the first hit counts, as it lies on top. A part covered by another raycast target
        // is therefore not touchable, and neither is one that no ray hits.
        std::vector<uv::Object*> hits = uv::ui::Raycast(*world, ScreenOf(path));
        return !hits.empty() && hits.front() == Part(path);
    }
    /// The control draws and takes a finger.
    bool Shown(const char* path = "AttackButton")
    {
        // Needs both the image enabled and the raycast to reach the part. A true result proves the
        // two together; a false one says only that at least one of them is missing. The part must
        // carry an Image.
        uv::Object* o = Part(path);
        return o != nullptr && o->GetComponent<uv::Image>()->Enabled() && Touchable(path);
    }

    // Device input as the player makes it; each lets a few frames run.
    void Touch(Vec2 screen)
    {
        // Flips y for the device: a touch at screen y 300 is injected at 540 - 1 - 300 = 239. The
        // frame between down and up lets the game see the finger before it lifts.
        uv::input::InjectTouch(*world, 3, true, {screen.x, kScreenHeight - 1 - screen.y});
        Frames(1);
        uv::input::InjectTouch(*world, 3, false, {screen.x, kScreenHeight - 1 - screen.y});
        Frames(1);
    }
    void MousePress(Vec2 screen)
    {
        // The cursor is moved first, because a mouse button carries no position of its own and the
        // press counts wherever the cursor stands.
        uv::input::InjectMouseMove(*world, {screen.x, kScreenHeight - 1 - screen.y});
        uv::input::InjectMouseButton(*world, uv::input::MouseButton::Left, true);
        Frames(1);
        uv::input::InjectMouseButton(*world, uv::input::MouseButton::Left, false);
        Frames(1);
    }
    // The key goes down for one frame and up for another, so both changes are seen. A test that
    // needs a key to stay held injects it directly instead.
    void Press(Key key)
    {
        uv::input::InjectKey(*world, key, true);
        Frames(1);
        uv::input::InjectKey(*world, key, false);
        Frames(1);
    }
    void Press(GamepadButton button)
    {
        uv::input::InjectGamepadButton(*world, button, true);
        Frames(1);
        uv::input::InjectGamepadButton(*world, button, false);
        Frames(1);
    }

    // Answers the probe. Set it before Start(), since the first choice between shown and hidden
    // depends on it.
    bool touchScreen = false;

private:
    // The probe that was installed before this fixture, kept for the destructor.
    std::function<bool()> probe_;
};

}  // namespace

// Runs a chain of inputs on a device without a touch screen and checks after each one whether the
// controls show. The compass shares their canvas but must stay visible throughout.
TEST_F(TouchControlsTest, OnADesktopTheLastUsedControlsDecideWhetherTheTouchControlsShow)
{
    Start();
    ASSERT_NE(Canvas(), nullptr);
    EXPECT_FALSE(Shown()) << "no touch screen: hidden from the start";
    EXPECT_FALSE(Shown("PauseButton"));
    EXPECT_TRUE(Part("Compass")->ActiveInHierarchy()) << "the compass is not a touch control";
    EXPECT_TRUE(Part("Compass")->GetComponent<uv::Image>()->Enabled());

    uv::input::InjectGamepadAdded(*world, 0);
    Frames(1);
    const Vec2 empty{600, 300};  // right of the joystick's half, clear of every button
    // The steps are a sequence, not separate cases: each starts from what the one before left,
    // including a stick or key still held. `shown` is the state expected after `act`.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shown;
    };
    // The stick stays pushed through both mouse steps and the key stays down while the finger
    // touches, so an input merely held must not win back the choice. Letting go is no use either:
    // after the stick or the key is released, the controls stay shown. The mouse brings them back
    // only over a control's place, even while that control is hidden.
    const std::vector<Step> steps{
        {"a finger anywhere", [&] { Touch(empty); }, true},
        {"a key", [&] { Press(Key::W); }, false},
        {"a finger again", [&] { Touch({200, 200}); }, true},
        {"a gamepad button", [&] { Press(GamepadButton::South); }, false},
        {"the mouse on the joystick's area", [&] { MousePress({160, 380}); }, true},
        {"the stick pushed", [&] { uv::input::InjectStick(*world, GamepadStick::Left, {0, 0.9f}); Frames(2); }, false},
        {"the mouse off the controls", [&] { MousePress(empty); }, false},
        {"the mouse on a button", [&] { MousePress(ScreenOf("AttackButton")); }, true},
        {"the stick let go", [&] { uv::input::InjectStick(*world, GamepadStick::Left, {0, 0}); Frames(2); }, true},
        {"a key held", [&] { uv::input::InjectKey(*world, Key::D, true); Frames(2); }, false},
        {"a finger while the key is held", [&] { Touch(empty); }, true},
        {"the key let go", [&] { uv::input::InjectKey(*world, Key::D, false); Frames(2); }, true},
    };
    // Checks a button, the joystick's area and the menu button, so a control that does not follow
    // the others is noticed.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Shown(), s.shown) << s.what;
        EXPECT_EQ(Shown("TouchArea"), s.shown) << s.what;
        EXPECT_EQ(Shown("MenuButton"), s.shown) << s.what;
        EXPECT_TRUE(Part("Compass")->GetComponent<uv::Image>()->Enabled()) << s.what;
    }
}

// On a touch device the controls start visible, yet a gamepad or a key hides them just as on a
// desktop. The difference shows on unplugging, when the choice falls back to touch.
TEST_F(TouchControlsTest, OnATouchScreenTheyShowFromTheStartAndComeBackWhenThePadInUseIsUnplugged)
{
    touchScreen = true;
    Start(UIManager::ONLY_JOYSTICK);
    EXPECT_TRUE(Shown("Stick/Knob"));
    uv::input::InjectGamepadAdded(*world, 0);
    Frames(1);
    Press(GamepadButton::South);
    EXPECT_FALSE(Shown("Stick/Knob")) << "the player took the pad";
    // The pad was the last thing used, so its removal leaves the player without the chosen
    // controls. They must return without waiting for a finger.
    uv::input::InjectGamepadRemoved(*world, 0);
    Frames(1);
    EXPECT_TRUE(Shown("Stick/Knob")) << "the pad is gone: back to the touch screen";
    // A touch screen does not pin the controls: a keyboard key still hides them.
    Press(Key::Space);
    EXPECT_FALSE(Shown("Stick/Knob"));
}

// Makes the same two-finger gesture while the controls are hidden and again while they are shown,
// then hides them under the held fingers. A control that vanished without letting go would leave
// Attack pressed and the player walking.
TEST_F(TouchControlsTest, HiddenControlsTakeNoFingerAndHidingLetsGoOfAHeldOne)
{
    Start();
    InputManager* manager = InputManager::current();
    InputMapping& map = *manager->PlayerInput;
    map.Player().Enable();
    uv::input::InjectGamepadAdded(*world, 0);  // a real pad beside the on-screen one
    Frames(1);
    std::vector<Vec2> moves;
    uv::ListenerId moveId = manager->OnTouchMove.Add([&moves](Vec2 v) { moves.push_back(v); });
    // Pointer 0 presses Attack while pointer 1 pulls the joystick 60 pixels up, from y 300 to 240.
    // These calls go straight to the UI and not through a touch device, so the gesture does not
    // itself bring the controls back.
    auto pressAndDrag = [&] {
        uv::ui::PointerDown(*world, 0, ScreenOf("AttackButton"));
        uv::ui::PointerDown(*world, 1, {200, 300});
        Frames(1);
        uv::ui::PointerMove(*world, 1, {200, 240});
        Frames(3);
    };
    // Lifts the same two pointers at the places where they ended, so the gesture can be made again
    // from a clean start.
    auto lift = [&] {
        uv::ui::PointerUp(*world, 0, ScreenOf("AttackButton"));
        uv::ui::PointerUp(*world, 1, {200, 240});
        Frames(2);
    };

    ASSERT_FALSE(Shown());
    pressAndDrag();
    EXPECT_FALSE(map.Player().Attack().IsPressed()) << "a hidden button does nothing";
    EXPECT_TRUE(moves.empty()) << "a hidden joystick reports nothing";
    EXPECT_FALSE(manager->MovementTakenByTouch());
    lift();

    // A device touch on an empty spot shows the controls without pressing any of them, so the
    // gesture that follows is what produces the input.
    Touch({600, 300});
    ASSERT_TRUE(Shown());
    pressAndDrag();
    EXPECT_TRUE(map.Player().Attack().IsPressed()) << "shown, the same finger presses";
    ASSERT_FALSE(moves.empty());
    EXPECT_GT(moves.back().y, 0.5f) << "and the joystick walks";
    EXPECT_TRUE(manager->MovementTakenByTouch());
    // The on-screen buttons drive a gamepad of their own. Were its input counted as the player's
    // pad, the controls would hide as soon as they were used.
    EXPECT_TRUE(Shown()) << "the on-screen gamepad is not taken for the real pad";

    uv::input::InjectKey(*world, Key::A, true);  // held, and the fingers stay down
    Frames(2);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(map.Player().Attack().IsPressed()) << "the hidden button let go";
    // The drag left a clear upward direction, so a zero at the end must have been sent when the
    // joystick was hidden; the finger has not been lifted.
    EXPECT_EQ(moves.back(), (Vec2{0, 0})) << "the hidden joystick let go";
    EXPECT_FALSE(manager->MovementTakenByTouch()) << "the held key moves the player";
    uv::input::InjectKey(*world, Key::A, false);
    lift();
    // The listener refers to the local vector `moves`, so it is removed before the vector goes out
    // of scope.
    manager->OnTouchMove.Remove(moveId);
}

// Loading a layout builds new objects, which must take over the current choice at once and not
// start from the layout's own state.
TEST_F(TouchControlsTest, ACanvasMadeAgainKeepsTheChoiceBeforeItTakesAnyFinger)
{
    Start();
    InputMapping& map = *InputManager::current()->PlayerInput;
    map.Player().Enable();
    UIManager* ui = UIManager::current();
    // The untouched pass comes first because the touch in the second pass changes the choice for
    // the rest of the test.
    for (bool touched : {false, true}) {
        if (touched) Touch({600, 300});
        ui->Load(UIManager::PAUSE_MENU);
        Frames(1);
        // The menu closes and the controls are made again; a finger is already on the Attack button.
        ui->Load(UIManager::ON_SCREEN_JOYSTICK);
        // No frame runs between loading the canvas and this press. A choice applied only on the
        // first update would come too late and let a hidden Attack button take the finger.
        uv::ui::PointerDown(*world, 0, ScreenOf("AttackButton"));
        Frames(2);
        EXPECT_EQ(Shown(), touched) << touched;
        EXPECT_EQ(map.Player().Attack().IsPressed(), touched) << touched;
        uv::ui::PointerUp(*world, 0, ScreenOf("AttackButton"));
        Frames(2);
    }
}

// Changes both settings three times, each time on the canvas already showing and then on one made
// again, and compares with the layout's own values. Controls scale and fade; the touch area keeps
// its size and the compass keeps both size and alpha.
TEST_F(TouchControlsTest, SizeAndOpacityFollowTheSettingsOnEveryCanvasFromTheAuthoredLayout)
{
    touchScreen = true;
    Start();
    // These values are read once, before a setting is changed, and serve as the base for all the
    // cases below.
    const Vec2 attackAt = Part("AttackButton")->GetComponent<uv::RectTransform>()->anchoredPosition;
    const Vec2 joystickAt = Part("TouchArea/Joystick")->GetComponent<uv::RectTransform>()->anchoredPosition;
    const float attackAlpha = Part("AttackButton")->GetComponent<uv::Image>()->color.a;
    const float labelAlpha = Part("AttackButton/Label")->GetComponent<uv::Label>()->color.a;
    const float compassAlpha = Part("Compass")->GetComponent<uv::Image>()->color.a;
    ASSERT_TRUE(Shown());

    struct Case {
        int size, opacity;
    };
    // The cases follow one another without a reset, so scaling an already scaled value would show.
    // After 150%, a size of 50% must give 0.5 and not 1.5 * 0.5 = 0.75; after 50%, an opacity of
    // 20% must give 0.2 of the authored alpha and not 0.1. The last case has to land on the
    // authored layout again.
    for (Case c : {Case{150, 50}, Case{50, 20}, Case{100, 100}}) {
        Settings::Set(Setting::TouchControlsSize, c.size);
        Settings::Set(Setting::TouchControlsOpacity, c.opacity);
        for (bool remade : {false, true}) {
            if (remade) {
                // Another canvas is loaded in between, so the controls are built anew from the
                // layout and have to pick up the settings without a change to announce them.
                UIManager::current()->Load(UIManager::CLEAN_UI);
                UIManager::current()->Load(UIManager::ON_SCREEN_JOYSTICK);
            }
            Frames(1);
            const std::string what = std::to_string(c.size) + "% " + std::to_string(c.opacity) + "%" +
                                     (remade ? " (canvas made again)" : "");
            const float s = static_cast<float>(c.size) / 100;
            const float o = static_cast<float>(c.opacity) / 100;
            uv::Object* attack = Part("AttackButton");
            EXPECT_EQ(attack->LocalScale(), (Vec2{s, s})) << what;
            // The anchored position grows with the scale, so the distances between buttons keep
            // pace with their sizes. Scaling only the buttons would make them run into each other
            // at 150%.
            EXPECT_EQ(attack->GetComponent<uv::RectTransform>()->anchoredPosition, attackAt * s)
                << what << ": the cluster grows from its corner";
            EXPECT_FLOAT_EQ(attack->GetComponent<uv::Image>()->color.a, attackAlpha * o) << what;
            // The label has a colour of its own that does not follow the button image's alpha, so
            // it has to be faded as well.
            EXPECT_FLOAT_EQ(Part("AttackButton/Label")->GetComponent<uv::Label>()->color.a, labelAlpha * o) << what;
            // Only the joystick inside the area is scaled. If the area were scaled too, the
            // joystick would be sized twice and the part of the screen that takes the finger would
            // change.
            uv::Object* area = Part("TouchArea");
            EXPECT_EQ(area->LocalScale(), (Vec2{1, 1})) << what << ": the touch area keeps its half of the screen";
            EXPECT_EQ(Part("TouchArea/Joystick")->LocalScale(), (Vec2{s, s})) << what;
            EXPECT_EQ(Part("TouchArea/Joystick")->GetComponent<uv::RectTransform>()->anchoredPosition, joystickAt * s)
                << what;
            EXPECT_EQ(Part("Compass")->LocalScale(), (Vec2{1, 1})) << what;
            EXPECT_FLOAT_EQ(Part("Compass")->GetComponent<uv::Image>()->color.a, compassAlpha) << what;
            EXPECT_TRUE(Shown()) << what << ": still where a finger finds it";
        }
    }
}

namespace {

/// A player walking on a floor, with the floor's touch controls.
class GamepadPlugTest : public TouchControlsTest {
protected:
    // Builds up a running floor: the manager and its canvas first, then the session data, then the
    // player. The device has no touch screen, as touchScreen keeps its default.
    GamepadPlugTest()
    {
        Start();
        Spawn("templates/progress/SessionData");
        player = Spawn("templates/player/Player");
        pc = player->GetComponent<PlayerController>();
        pm = player->GetComponent<PlayerManager>();
        pm->inBiome = true;
        Frames(1);
        // Puts the player into the walking state, which is where unplugging the pad is expected to
        // pause.
        pc->EnterMovementState();
        Frames(1);
    }
    // Gives an empty line when there is no notice object, so the tests can compare text without
    // checking for null.
    std::string Line()
    {
        ScreenNotice* notice = InputManager::current()->Notice();
        return notice != nullptr ? notice->Line() : "";
    }
    uv::Object* player = nullptr;
    PlayerController* pc = nullptr;
    PlayerManager* pm = nullptr;
};

}  // namespace

// Checks that the notice appears for both changes, while only unplugging during play pauses.
// Plugging the pad in again must not resume the game by itself.
TEST_F(GamepadPlugTest, PluggingInSaysSoAndUnpluggingMidFloorAlsoPausesThePlayer)
{
    ASSERT_EQ(Line(), "");
    struct Step {
        const char* what;
        bool plug;
        const char* line;
        bool paused;
    };
    // The rows run in order on one player. The third starts in the pause menu that the second
    // opened, which is why it expects `paused` although the pad is back.
    const Step steps[] = {
        {"plugged in while walking", true, "Gamepad connected", false},
        {"unplugged while walking", false, "Gamepad disconnected", true},
        {"plugged in again in the pause menu", true, "Gamepad connected", true},
    };
    for (const Step& s : steps) {
        if (s.plug) uv::input::InjectGamepadAdded(*world, 0);
        else uv::input::InjectGamepadRemoved(*world, 0);
        Frames(1);
        EXPECT_EQ(Line(), s.line) << s.what;
        // The pause shows in four places that have to agree: the player's flag, the controller's
        // state, the canvas on screen and the world's time scale.
        EXPECT_EQ(pm->isPause, s.paused) << s.what;
        EXPECT_EQ(pc->ActState() == pc->_PauseState.get(), s.paused) << s.what;
        EXPECT_EQ(UIManager::current()->CanvasName, s.paused ? "PauseMenu" : "OnScreenJoystick") << s.what;
        EXPECT_EQ(world->time().timeScale, s.paused ? 0 : 1) << s.what;
        // The line stays about two seconds of frames, paused or not.
        Seconds(1.8f);
        EXPECT_EQ(Line(), s.line) << s.what;
        // By now 1.8 + 0.3 = 2.1 seconds have passed. In the last two steps the time scale is 0,
        // so a notice counting scaled time would never go away. An empty line here also means the
        // next step's text must be its own.
        Seconds(0.3f);
        EXPECT_EQ(Line(), "") << s.what;
    }
}

// With the inventory open the player is not walking the floor, so unplugging only shows the notice
// and must not put the pause menu over the open screen.
TEST_F(GamepadPlugTest, UnpluggingOutsidePlayLeavesTheScreenAlone)
{
    uv::input::InjectGamepadAdded(*world, 0);
    Frames(1);
    pm->OpenMenu();  // the inventory is open
    Frames(1);
    uv::input::InjectGamepadRemoved(*world, 0);
    Frames(1);
    EXPECT_EQ(Line(), "Gamepad disconnected");
    EXPECT_FALSE(pm->isPause);
    EXPECT_TRUE(pm->isInventory);
}
