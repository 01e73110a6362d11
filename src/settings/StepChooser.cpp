/*
 * Turns clicks, submits and sideways moves into steps of -1 or +1, which all pass through Step, so
 * a widget that is not interactable raises no onStep.
 */
#include "settings/StepChooser.h"

UV_REGISTER_COMPONENT(StepChooser);

void StepChooser::Step(int by)
{
    if (IsInteractable()) onStep.Invoke(by);
}

void StepChooser::OnPointerClick(uv::PointerEvent& event)
{
    if (event.button != 0) return;
    const auto* rect = GetComponent<uv::RectTransform>();
    const auto local = rect != nullptr ? uv::ui::ScreenPointToLocal(*rect, event.position) : std::nullopt;
    if (!local) return;
    const uv::UiRect r = rect->Rect();
    // A click exactly on the centre line counts as forward.
    Step(local->x < r.Center().x ? -1 : 1);
}

void StepChooser::OnSubmit() { Step(1); }

bool StepChooser::OnMove(uv::ui::MoveDirection direction)
{
    // Only a sideways move on an interactable widget is consumed.
    if (direction != uv::ui::MoveDirection::Left && direction != uv::ui::MoveDirection::Right) return false;
    if (!IsInteractable()) return false;
    Step(direction == uv::ui::MoveDirection::Left ? -1 : 1);
    return true;
}
