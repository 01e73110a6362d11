#pragma once
// A question shown over the rest of its canvas (a confirmation, "Resume your run?") keeps the
// keyboard and gamepad focus on its own answers: while it is held, every interactable selectable
// of the canvas outside the question is made not interactable, so a direction key cannot take the
// focus onto a button hidden behind it; Release gives them back.
#include <vector>

#include "platform/core/handle.h"

namespace uv {

class Object;
class Selectable;

class FocusHold {
public:
    FocusHold() = default;
    FocusHold(const FocusHold&) = delete;
    FocusHold& operator=(const FocusHold&) = delete;
    ~FocusHold() { Release(); }

    /// Holds back the selectables of `panel`'s canvas (its outermost parent's tree) that are not
    /// under `panel`; a hold already taken is released first.
    void Hold(Object& panel);
    /// Makes the held-back selectables interactable again (those still alive).
    void Release();
    /// The question holding the focus, or none.
    const ObjectRef& Panel() const { return panel_; }

private:
    std::vector<Ref<Selectable>> held_;
    ObjectRef panel_;
};

}  // namespace uv
