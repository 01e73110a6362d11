#pragma once
// A row widget that steps through a short list of choices shown one at a time (the language):
// "<  Deutsch  >". A click or tap on its left half steps back, on its right half forward; with the
// keyboard or gamepad focus, Left and Right step (and keep the focus) and Submit steps forward.
// It only reports the steps; its owner changes the choice and shows it in the `value` label.
#include "platform/content/registry.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class StepChooser : public uv::Selectable, public uv::PointerClickHandler {
public:
    /// Shows the current choice; its owner sets the text.
    uv::Ref<uv::Label> value;
    /// Raised with -1 (back) or +1 (forward) for every step.
    uv::ValueHook<int> onStep;

    template <class V>
    void fields(V& v)
    {
        selectableFields(v);
        v("value", value);
        v("onStep", onStep);
    }

    void OnPointerClick(uv::PointerEvent& event) override;
    void OnSubmit() override;
    bool OnMove(uv::ui::MoveDirection direction) override;

private:
    void Step(int by);
};
