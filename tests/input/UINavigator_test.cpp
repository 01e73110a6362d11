// Menus without a pointer: a held direction steps the focus at once and then every quarter of a
// second of frames (also while the game is paused), the pause menu is worked by keys and by a
// gamepad with no player at all and with the player who opened it, and Escape closes it once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/PauseManager.h"
#include "flow/UIManager.h"
#include "input/InputManager.h"
#include "input/UINavigator.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "support/ui_rect.h"
#include "support/world_fixture.h"

namespace {

using uv::input::GamepadButton;
using uv::input::GamepadStick;
using uv::input::Key;
using uv::ui::MoveDirection;

// Starts each test with the game manager, a connected gamepad and no player. The press helpers are
// shared by the drivers, so keys and gamepad go through the same timing.
class NavigatorTest : public WorldTest {
protected:
    NavigatorTest()
    {
        uv::render::SetHeadlessScreenSize({960, 540});
        InputManager::IsTouch = false;
        Spawn("templates/flow/GameManager");
        uv::input::InjectGamepadAdded(*world, 0);
        Frames(1);
    }
    ~NavigatorTest() override { InputManager::IsTouch = false; }

public:  // the drivers below press through these
    InputMapping& Map() { return *InputManager::current()->PlayerInput; }
    // Turns "no focus" into the text "none", so a test can compare one string in both cases.
    std::string FocusName()
    {
        uv::Selectable* s = uv::ui::Focused(*world);
        return s != nullptr ? s->GetObject().Name() : "none";
    }
    // Two frames held is about 0.03 seconds, far below the quarter second after which a held
    // direction repeats, so one call moves the focus one step.
    void Press(Key key)
    {
        uv::input::InjectKey(*world, key, true);
        Frames(2);
        uv::input::InjectKey(*world, key, false);
        Frames(1);
    }
    void Press(GamepadButton button)
    {
        uv::input::InjectGamepadButton(*world, button, true);
        Frames(2);
        uv::input::InjectGamepadButton(*world, button, false);
        Frames(1);
    }
    // The stick is centred again afterwards, so the next tilt counts as a new press and steps at
    // once instead of waiting for the repeat.
    void Tilt(uv::Vec2 stick)
    {
        uv::input::InjectStick(*world, GamepadStick::Left, stick);
        Frames(2);
        uv::input::InjectStick(*world, GamepadStick::Left, {0, 0});
        Frames(1);
    }
    float Mixer(const char* level)
    {
        float db = 0;
        uv::AudioMixer::Of(*world).GetFloat(level, db);
        return db;
    }
};

/// A way of working a menu: moving one step, Submit and Cancel.
struct Driver {
    const char* name;
    // The actions take the fixture as an argument because the drivers are built outside of any
    // test and need its world for injecting input.
    std::function<void(NavigatorTest&, MoveDirection)> move;
    std::function<void(NavigatorTest&)> submit;
};

// The order matters: a test below takes entry 0 for the keys and entry 1 for the gamepad.
std::vector<Driver> Drivers()
{
    return {
        {"keys",
         [](NavigatorTest& t, MoveDirection d) {
             // Indexed by the value of the direction, so the entries must stand in the order Left,
             // Right, Up, Down of MoveDirection.
             const Key keys[] = {Key::LeftArrow, Key::D, Key::W, Key::DownArrow};  // arrows and letters alike
             t.Press(keys[static_cast<int>(d)]);
         },
         [](NavigatorTest& t) { t.Press(Key::Enter); }},
        {"gamepad",
         [](NavigatorTest& t, MoveDirection d) {
             // Mixes the D-pad and the stick so that both are exercised. The tilts are slightly
             // off axis on purpose: (0.9, 0.1) still has to mean right and (0.2, 0.8) up.
             switch (d) {
                 case MoveDirection::Left: t.Press(GamepadButton::DpadLeft); break;
                 case MoveDirection::Right: t.Tilt({0.9f, 0.1f}); break;
                 case MoveDirection::Up: t.Tilt({0.2f, 0.8f}); break;
                 case MoveDirection::Down: t.Press(GamepadButton::DpadDown); break;
             }
         },
         [](NavigatorTest& t) { t.Press(GamepadButton::South); }},
    };
}

// From Resume, the path to the Music toggle, with the widget reached after each step.
struct Step {
    MoveDirection direction;
    const char* reached;
};
// Depends on how the pause menu is laid out. Moving or adding a widget between Resume and Music
// means changing this table, which two tests walk.
const Step kToMusic[] = {
    {MoveDirection::Up, "Language"},
    {MoveDirection::Up, "MediumQuality"},
    {MoveDirection::Up, "Effects"},
    {MoveDirection::Left, "Music"},
};

// Checks the mapping from a stick value to a direction on its own, without a world or a menu.
TEST(UINavigatorDirection, DeadZoneAndLongerAxis)
{
    struct Row {
        uv::Vec2 value;
        std::optional<MoveDirection> want;
    };
    // (0.3, -0.4) has length 0.5 and is still too weak, while (0.6, -0.1) is enough. Otherwise the
    // axis with the larger amount decides and its sign picks the side, with y up.
    const Row rows[] = {
        {{0, 0}, std::nullopt},         {{0.3f, -0.4f}, std::nullopt},          {{0, 1}, MoveDirection::Up},
        {{0, -1}, MoveDirection::Down}, {{-0.9f, 0.2f}, MoveDirection::Left},   {{0.6f, -0.1f}, MoveDirection::Right},
        {{0.7071f, 0.7071f}, MoveDirection::Up},  // a diagonal of two keys goes up or down
    };
    for (const Row& r : rows) {
        EXPECT_EQ(UINavigator::DirectionOf(r.value), r.want) << r.value.x << ", " << r.value.y;
    }
}

// Drives a plain column of buttons, so the focus order is known and each step can be read from the
// row's name.
TEST_F(NavigatorTest, AHeldDirectionStepsAtOnceThenEveryQuarterSecondOfFrames)
{
    uv::Object* root = world->CreateObject("Column");
    root->AddComponent<uv::Canvas>();
    std::vector<uv::Object*> rows;
    for (int i = 0; i < 8; ++i) {
        // Rows lie 50 units apart and are 40 high, from y 200 for Row0 down to -150 for Row7. They
        // do not overlap, and there is a row left below the last one the test reaches.
        rows.push_back(AddUiRect(*world, root, ("Row" + std::to_string(i)).c_str(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.5f, 0.5f}, {0, 200.0f - 50.0f * static_cast<float>(i)}, {200, 40}));
        rows.back()->AddComponent<uv::Image>();
        rows.back()->AddComponent<uv::Button>();
    }
    EXPECT_FALSE(Map().UI().enabled()) << "nothing has shown a menu yet";
    Frames(1);
    EXPECT_TRUE(Map().UI().enabled()) << "a canvas that takes the focus turns the menu input on";
    EXPECT_EQ(FocusName(), "Row0");

    // With the time scale at 0, scaled time stands still, so a repeat timed by it would never
    // come.
    world->time().timeScale = 0;  // a paused game repeats all the same
    uv::input::InjectKey(*world, Key::S, true);
    // Frames counted from the press, and the row focused after them: 15 frames of 1/60 s each
    // make a quarter of a second.
    const std::pair<int, const char*> timeline[] = {{1, "Row1"}, {15, "Row1"}, {16, "Row2"}, {30, "Row2"}, {31, "Row3"}};
    int frames = 0;
    for (const auto& [at, row] : timeline) {
        // The entries count from the press, so only the difference to the frames already run is
        // added: 1, then 14, 1, 14 and 1.
        Frames(at - frames);
        frames = at;
        EXPECT_EQ(FocusName(), row) << "after " << at << " frames held";
    }
    uv::input::InjectKey(*world, Key::S, false);
    // Forty frames would be enough for two more repeats if the release had been missed.
    Frames(40);
    EXPECT_EQ(FocusName(), "Row3") << "released: no more steps";
    uv::input::InjectKey(*world, Key::DownArrow, true);
    Frames(1);
    EXPECT_EQ(FocusName(), "Row4") << "a new press steps at once";
    uv::input::InjectKey(*world, Key::DownArrow, false);
    Frames(1);
    // A quick tap, pressed and let go between two frames, still steps once.
    for (const char* row : {"Row5", "Row6"}) {
        // Both changes arrive before the same frame, so looking only at whether the key is down
        // would miss the tap. The press itself has to be remembered.
        uv::input::InjectKey(*world, Key::DownArrow, true);
        uv::input::InjectKey(*world, Key::DownArrow, false);
        Frames(1);
        EXPECT_EQ(FocusName(), row);
    }
    // Half a second is two repeat periods, so a tap wrongly kept as a held direction would have
    // moved the focus by now.
    Frames(30);
    EXPECT_EQ(FocusName(), "Row6") << "and only once";
}

// Works the menu from opening to closing once per driver. With no player present, the menu itself
// has to stop time, start it again and hide the two entries that nobody would answer.
TEST_F(NavigatorTest, ThePauseMenuWithoutAPlayerWorksByKeysAndByGamepad)
{
    int unpaused = 0;
    // The event is reached without an object and so is not tied to this world. The listener refers
    // to a local counter and has to be removed at the end of the test.
    uv::ListenerId listener = PauseManager::UnPauseRequested().Add([&unpaused] { ++unpaused; });
    for (const Driver& drive : Drivers()) {
        unpaused = 0;
        UIManager* ui = UIManager::current();
        ui->Load(UIManager::PAUSE_MENU);
        uv::Object* menu = ui->ActCanvas.Get();
        ASSERT_NE(menu, nullptr);
        Frames(1);
        EXPECT_FALSE(menu->Find("Panel/ReturnToBase")->ActiveSelf()) << drive.name << ": nobody answers Return to base";
        EXPECT_FALSE(menu->Find("Panel/QuitToMenu")->ActiveSelf()) << drive.name << ": nobody answers Quit to menu";
        EXPECT_TRUE(Map().UI().enabled()) << drive.name;
        EXPECT_EQ(FocusName(), "Resume") << drive.name << ": the menu's first selected widget";

        for (const Step& s : kToMusic) {
            drive.move(*this, s.direction);
            EXPECT_EQ(FocusName(), s.reached) << drive.name;
        }
        auto* music = menu->Find("Panel/Music")->GetComponent<uv::Toggle>();
        const bool was = music->IsOn();
        drive.submit(*this);
        EXPECT_EQ(music->IsOn(), !was) << drive.name;
        // A toggle that was on is now off and mutes the music at -80 dB; one that was off returns
        // to 0 dB. Reading the mixer shows that the toggle did more than change its own mark.
        EXPECT_EQ(Mixer("MusicVolume"), was ? -80.0f : 0.0f) << drive.name << ": the toggle's call reached the mixer";
        EXPECT_EQ(world->time().timeScale, 0) << drive.name;

        if (std::string(drive.name) == "keys") Press(Key::Escape);
        else Press(GamepadButton::East);
        EXPECT_EQ(unpaused, 1) << drive.name << ": Cancel resumes once";
        EXPECT_EQ(world->time().timeScale, 1) << drive.name;
        // Takes the menu away so the next driver starts without focus and has to be given Resume
        // anew.
        ui->Load(UIManager::CLEAN_UI);
        Frames(1);
        EXPECT_EQ(FocusName(), "none") << drive.name;
    }
    PauseManager::UnPauseRequested().Remove(listener);
}

// Adds a walking player to the navigator's setup, so that the player's own input and the menu's
// input can compete for the same keys.
class PausedPlayerTest : public NavigatorTest {
protected:
    PausedPlayerTest()
    {
        Spawn("templates/progress/SessionData");
        player = Spawn("templates/player/Player");
        pc = player->GetComponent<PlayerController>();
        pm = player->GetComponent<PlayerManager>();
        pm->inBiome = true;
        Frames(1);
        pc->EnterMovementState();
        Frames(1);
    }
    uv::Object* player = nullptr;
    PlayerController* pc = nullptr;
    PlayerManager* pm = nullptr;
};

// Opens, works and closes the menu with each device. Escape can be heard both by the player and by
// the menu; if both acted on it, the menu would close and open again or ask twice.
TEST_F(PausedPlayerTest, ThePlayersPauseMenuIsWorkedByKeysAndGamepadAndClosesOnce)
{
    int unpaused = 0;
    uv::ListenerId listener = PauseManager::UnPauseRequested().Add([&unpaused] { ++unpaused; });
    struct Row {
        const char* driver;
        std::function<void(NavigatorTest&)> open, close;
        int unpauseRequests;  // the keyboard's Escape is the player's own pause toggle
    };
    // Escape closes the menu through the player, so no request is sent. East is the menu's Cancel
    // and goes through the request, which must arrive exactly once.
    const Row rows[] = {
        {"keys", [](NavigatorTest& t) { t.Press(Key::Escape); }, [](NavigatorTest& t) { t.Press(Key::Escape); }, 0},
        {"gamepad", [](NavigatorTest& t) { t.Press(GamepadButton::Select); },
         [](NavigatorTest& t) { t.Press(GamepadButton::East); }, 1},
    };
    const auto drivers = Drivers();
    for (const Row& r : rows) {
        const Driver& drive = std::string(r.driver) == "keys" ? drivers[0] : drivers[1];
        unpaused = 0;
        // Movement keys also move the focus, so the menu input has to be off while the player
        // walks. This check at the top of the second pass also shows that the first one left it
        // that way.
        EXPECT_FALSE(Map().UI().enabled()) << r.driver << ": walking keeps the menu input off";
        EXPECT_EQ(FocusName(), "none") << r.driver;

        r.open(*this);
        ASSERT_TRUE(pm->isPause) << r.driver;
        uv::Object* menu = UIManager::current()->ActCanvas.Get();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(UIManager::current()->CanvasName, "PauseMenu");
        // The counterpart to the test without a player: now someone answers these two entries, so
        // they are shown.
        EXPECT_TRUE(menu->Find("Panel/ReturnToBase")->ActiveSelf()) << r.driver << ": the player answers it";
        EXPECT_TRUE(menu->Find("Panel/QuitToMenu")->ActiveSelf()) << r.driver;
        EXPECT_EQ(FocusName(), "Resume") << r.driver;

        for (const Step& s : kToMusic) {
            drive.move(*this, s.direction);
            EXPECT_EQ(FocusName(), s.reached) << r.driver;
        }
        auto* music = menu->Find("Panel/Music")->GetComponent<uv::Toggle>();
        const bool was = music->IsOn();
        drive.submit(*this);
        EXPECT_EQ(music->IsOn(), !was) << r.driver;
        EXPECT_TRUE(pm->isPause) << r.driver << ": the menu is still open";
        EXPECT_EQ(pc->ActState(), pc->_PauseState.get()) << r.driver;

        r.close(*this);
        // The extra frames give a second reaction to the same press time to show itself by opening
        // the menu again.
        Frames(5);
        EXPECT_FALSE(pm->isPause) << r.driver << ": closed, and not opened again";
        EXPECT_EQ(unpaused, r.unpauseRequests) << r.driver;
        EXPECT_EQ(world->time().timeScale, 1) << r.driver;
        EXPECT_EQ(pc->ActState(), pc->_playerMovementState.get()) << r.driver;
        EXPECT_EQ(UIManager::current()->CanvasName, "OnScreenJoystick") << r.driver;
        EXPECT_FALSE(Map().UI().enabled()) << r.driver;

        // Walking: the movement keys reach the player and no focus.
        uv::input::InjectKey(*world, Key::S, true);
        // Twenty frames go past both the first step and the repeat at frame 16, so menu input left
        // on would have had two chances to act.
        Frames(20);
        EXPECT_EQ(FocusName(), "none") << r.driver;
        EXPECT_LT(pc->MovementDirection.y, 0) << r.driver << ": the player walks down";
        // The key is let go so that the next driver starts with a standing player and no held
        // direction.
        uv::input::InjectKey(*world, Key::S, false);
        Frames(2);
    }
    PauseManager::UnPauseRequested().Remove(listener);
}

}  // namespace
