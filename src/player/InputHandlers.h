#pragma once
// The input handlers a player state adds to the game's action map while it is current, kept so
// that the state can take them all off again when it is left.
#include <functional>
#include <vector>

#include "platform/core/event.h"
#include "platform/input/input.h"

class InputMapping;

class InputHandlers {
public:
    using Callback = std::function<void(const uv::input::CallbackContext&)>;
    using ActionEvent = uv::Event<const uv::input::CallbackContext&>;

    InputHandlers() = default;
    InputHandlers(const InputHandlers&) = delete;
    InputHandlers& operator=(const InputHandlers&) = delete;
    ~InputHandlers() { Clear(); }

    /// Adds `fn` to `event` of the current action map.
    void Add(ActionEvent& event, Callback fn);
    /// Takes every handler off again. Handlers of an action map that is gone went with it.
    void Clear();
    bool Empty() const { return handlers_.empty(); }

private:
    struct Handler {
        ActionEvent* event;
        uv::ListenerId id;
    };
    std::vector<Handler> handlers_;
    const InputMapping* mapping_ = nullptr;
};
