// The input-scheme switch: only the chosen scheme's bindings act, and the on-screen joystick shows
// for touch.
#include <gtest/gtest.h>

#include "flow/UIManager.h"
#include "input/InputManager.h"
#include "input/InputsDebug.h"
#include "platform/render/render.h"
#include "support/world_fixture.h"

namespace {

using InputsDebugTest = WorldTest;

// Sets each scheme in turn and reads its effect in two places: the binding mask on the input
// manager's asset, and the main canvas of the UIManager, which holds the joystick. Both managers
// are set up before the switch runs its first frame.
TEST_F(InputsDebugTest, InputSchemeSwitchMasksBindingsAndTheJoystick)
{
    uv::render::SetHeadlessScreenSize({960, 540});
    uv::Object* services = world->CreateObject("Services");
    auto* ui = services->AddComponent<UIManager>();
    ui->init();
    auto* input = services->AddComponent<InputManager>();
    input->init();
    auto* debug = world->CreateObject("Debug")->AddComponent<InputsDebug>();
    debug->UseDebug = true;

    struct Case {
        InputsDebug::Input scheme;
        const char* groups;
        bool joystick;
    };
    // The expected joystick alternates between shown and hidden, so one run covers both opening
    // the canvas and taking it away again.
    for (const Case& c : {Case{InputsDebug::Input::Screen, "Touch", true}, Case{InputsDebug::Input::Keyboard, "Keyboard", false},
                          Case{InputsDebug::Input::All, "Keyboard;Gamepad;Touch", true},
                          Case{InputsDebug::Input::Gamepad, "GamePad", false}}) {
        debug->ActiveInput = c.scheme;
        Frames(2);
        const auto& mask = input->PlayerInput->asset()->GetBindingMask();
        // Stops the test if no mask is set, because the next line reads the value inside.
        ASSERT_TRUE(mask.has_value()) << c.groups;
        EXPECT_EQ(*mask, uv::input::BindingMask::FromGroups(c.groups));
        EXPECT_EQ(ui->ActCanvas.Get() != nullptr, c.joystick) << c.groups;
    }
    // Switched off, it leaves the mask as it was.
    debug->UseDebug = false;
    debug->ActiveInput = InputsDebug::Input::Keyboard;
    Frames(1);
    // Gamepad was the last scheme applied in the loop, so its mask must remain although Keyboard
    // has been chosen since.
    EXPECT_EQ(*input->PlayerInput->asset()->GetBindingMask(), uv::input::BindingMask::FromGroups("GamePad"));
}

}  // namespace
