// Selectables and their colour states, buttons and toggles (clicked or submitted).
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace uv {
UV_REGISTER_COMPONENT(Button);
UV_REGISTER_COMPONENT(Toggle);
UV_REGISTER_COMPONENT(CanvasNavigation);


// ---- Selectable ----

SelectionState Selectable::State() const
{
    // The order sets the priority: disabled hides a press, and a press hides hovering.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool Selectable::IsInteractable() const { return interactable && IsActiveAndEnabled(); }

void Selectable::ApplyTint()
{
    Graphic* g = targetGraphic.Get();
    // The target is optional. Without one, the state is still tracked but not shown.
    if (g == nullptr) return;
    switch (State()) {
        case SelectionState::Normal: g->SetTint(colors.normal); break;
        case SelectionState::Highlighted: g->SetTint(colors.highlighted); break;
        case SelectionState::Pressed: g->SetTint(colors.pressed); break;
        case SelectionState::Disabled: g->SetTint(colors.disabled); break;
    }
}

void Selectable::OnPointerDown(PointerEvent& event)
{
    if (event.button != 0) return;
    // Recorded even when not interactable. State() checks that first and keeps reporting Disabled.
    pointerDown_ = true;
    ApplyTint();
    ui::SetFocus(GetObject().GetWorld(), this);
}

void Selectable::OnPointerUp(PointerEvent& event)
{
    // Releasing another button does not end a press of button 0.
    if (event.button != 0) return;
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEvent&)
{
    pointerInside_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEvent&)
{
    pointerInside_ = false;
    ApplyTint();
}

void Selectable::Awake()
{
    // Falls back to the graphic on the same object, and a target that is already set is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    // Listed only while enabled. OnDisable takes the same id out again.
    ui::detail::AddSelectable(GetObject().GetWorld(), Id());
    ApplyTint();
}

void Selectable::OnDisable()
{
    // Cleared here so that a press or hover from before does not show when the object is enabled
    // again. The tint is applied after both flags, because State() reads them.
    pointerInside_ = false;
    pointerDown_ = false;
    ui::detail::RemoveSelectable(GetObject().GetWorld(), Id());
    ApplyTint();
}

// ---- Button ----

void Button::operations(Operations<Button>& ops) { ops.Add("SetInteractable", &Button::SetInteractable); }

void Button::OnPointerClick(PointerEvent& event)
{
    // Interactability is tested at the click itself, so a button disabled after the press does not
    // fire.
    if (event.button != 0 || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnSubmit()
{
    if (IsInteractable()) onClick.Invoke();
}

// ---- Toggle ----

void Toggle::operations(Operations<Toggle>& ops)
{
    ops.Add("SetIsOn", &Toggle::SetIsOn);
    ops.Add("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
    ops.Add("SetInteractable", &Toggle::SetInteractable);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify)
{
    // Taken before the value is stored, or the comparison could never find a difference.
    const bool changed = isOn_ != on;
    isOn_ = on;
    // Value and graphic are updated before the event, so a listener reads the new state, and
    // setting the same value again from inside it does not notify.
    ShowGraphic();
    if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic()
{
    // Shows the state by enabling or disabling the graphic, which DrawCanvases checks before
    // drawing.
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEvent& event)
{
    if (event.button != 0 || !IsInteractable()) return;
    // Goes through SetIsOn, so a user's click notifies listeners.
    SetIsOn(!isOn_);
}

void Toggle::OnSubmit()
{
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    // Matches the graphic to the stored value without raising onValueChanged.
    ShowGraphic();
}

}  // namespace uv
