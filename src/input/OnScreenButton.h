#pragma once
// An on-screen button that presses a button of the on-screen gamepad (`m_ControlPath`, e.g.
// "<Gamepad>/buttonSouth") while a finger holds it, so the action map sees it like a real pad.
#include <string>

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/ui/ui.h"

class OnScreenButton : public uv::Component, public uv::PointerDownHandler, public uv::PointerUpHandler {
public:
    /// The on-screen gamepad control pressed (1) while held and released (0) after.
    std::string m_ControlPath = "<Gamepad>/buttonSouth";

    template <class V>
    void fields(V& v)
    {
        v("m_ControlPath", m_ControlPath);
        if constexpr (std::is_same_v<V, uv::FieldReader>) Check(v);
    }

    bool IsHeld() const { return held_; }

    void OnPointerDown(uv::PointerEvent& event) override;
    void OnPointerUp(uv::PointerEvent& event) override;

    /// Fails naming the field when the path names no control of the on-screen gamepad.
    void Check(uv::FieldReader& r) const;

protected:
    void OnDisable() override;

private:
    void Send(bool down);
    bool held_ = false;
};
