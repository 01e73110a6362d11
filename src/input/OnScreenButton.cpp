/*
 * Turns finger presses into writes to a virtual gamepad control: pointer down, pointer up and
 * OnDisable all go through Send, which also notes the write with InputManager.
 */
#include "input/OnScreenButton.h"

#include "input/InputManager.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

UV_REGISTER_COMPONENT(OnScreenButton);

void OnScreenButton::Check(uv::FieldReader& r) const
{
    uv::input::CheckVirtualControlPath(m_ControlPath, r.Context().file, r.Path() + "/m_ControlPath");
}

void OnScreenButton::OnPointerDown(uv::PointerEvent&) { Send(true); }

void OnScreenButton::OnPointerUp(uv::PointerEvent&) { Send(false); }

void OnScreenButton::OnDisable()
{
    // A canvas replaced under a held finger releases its button.
    if (held_) Send(false);
}

void OnScreenButton::Send(bool down)
{
    // Remembered so that OnDisable sends a release only for a button still down.
    held_ = down;
    uv::input::WriteVirtual(GetObject().GetWorld(), m_ControlPath, down ? 1.0f : 0.0f);
    InputManager::NoteOnScreenWrite(GetObject().GetWorld());
}
