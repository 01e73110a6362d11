#pragma once
// A test switch for the control schemes: while UseDebug is set, only the bindings of the chosen
// scheme act (the action map's binding mask), and the on-screen joystick shows for All and Screen
// and goes away for Keyboard and Gamepad.
#include <cstdint>

#include "platform/content/enum_names.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"

class InputsDebug : public uv::Component {
public:
    enum class Input : int32_t { All = 0, Screen = 1, Keyboard = 2, Gamepad = 3 };
    static constexpr const char* kJoystickCanvas = "OnScreenJoystick";

    bool UseDebug = false;
    Input ActiveInput = Input::All;

    template <class V>
    void fields(V& v)
    {
        v("UseDebug", UseDebug);
        v("ActiveInput", ActiveInput);
    }

    /// The binding groups scheme `input` lets act ("Keyboard;Gamepad;Touch" for All); empty for a
    /// value outside the four.
    static const char* Groups(Input input);

protected:
    void Update() override;
};

namespace uv {
template <>
struct EnumNames<InputsDebug::Input> {
    static constexpr EnumName<InputsDebug::Input> kNames[] = {{"All", InputsDebug::Input::All},
                                                              {"Screen", InputsDebug::Input::Screen},
                                                              {"Keyboard", InputsDebug::Input::Keyboard},
                                                              {"Gamepad", InputsDebug::Input::Gamepad}};
};
}  // namespace uv
