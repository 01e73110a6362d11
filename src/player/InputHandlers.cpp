/*
 * Records each added handler with its event, so that Clear can undo them together.
 */
#include "player/InputHandlers.h"

#include "input/InputManager.h"

void InputHandlers::Add(ActionEvent& event, Callback fn)
{
    if (InputManager* input = InputManager::current()) mapping_ = input->PlayerInput.get();
    handlers_.push_back({&event, event.Add(std::move(fn))});
}

void InputHandlers::Clear()
{
    // The stored event pointers are used only while the recorded mapping is still the current one;
    // otherwise they are dropped untouched.
    InputManager* input = InputManager::current();
    if (input != nullptr && mapping_ != nullptr && input->PlayerInput.get() == mapping_ &&
        mapping_->asset() != nullptr) {
        for (auto& h : handlers_) h.event->Remove(h.id);
    }
    handlers_.clear();
    mapping_ = nullptr;
}
