#pragma once
// The game's input action map: the action asset content/input/InputMapping.json with its maps
// "Player" (gameplay) and "UI" (menus and screens), one accessor per action, and the control
// schemes "Keyboard", "GamePad" and "Touch".
//
// Nobody polls these actions: a state, a screen or a component adds its handlers to an action's
// started / performed / canceled events when it becomes active and removes them when it stops.
// The one instance of the run lives in InputManager::current()->PlayerInput.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/input/input.h"

namespace uv {
class World;
}

// The actions of each map, in the asset's order.
#define INPUTMAPPING_PLAYER_ACTIONS(X)                                                                       \
    X(TrackedDeviceOrientation) X(TrackedDevicePosition) X(RightClick) X(MiddleClick) X(ScrollWheel)         \
    X(Cancel) X(Submit) X(Navigate) X(Click) X(Point) X(Movement) X(Attack) X(Mine) X(Dash) X(SwapWeapons)   \
    X(Menu) X(Pause) X(Use) X(Ulti)
#define INPUTMAPPING_UI_ACTIONS(X)                                                                           \
    X(TrackedDeviceOrientation) X(Pause) X(Menu) X(TrackedDevicePosition) X(RightClick) X(MiddleClick)       \
    X(ScrollWheel) X(Cancel) X(Submit) X(Navigate) X(Click) X(Point)

class InputMapping {
public:
    using Action = uv::input::Action;
    using ActionMap = uv::input::ActionMap;
    using CallbackContext = uv::input::CallbackContext;

    /// Content path of the asset.
    static constexpr const char* kAssetPath = "input/InputMapping";

    /// A receiver of every action of "Player", one handler per action.
    class IPlayerActions {
    public:
        virtual ~IPlayerActions() = default;
#define INPUTMAPPING_HANDLER(n) virtual void On##n(const CallbackContext& context) = 0;
        INPUTMAPPING_PLAYER_ACTIONS(INPUTMAPPING_HANDLER)
    };
    /// A receiver of every action of "UI".
    class IUIActions {
    public:
        virtual ~IUIActions() = default;
        INPUTMAPPING_UI_ACTIONS(INPUTMAPPING_HANDLER)
#undef INPUTMAPPING_HANDLER
    };

    /// A view on the "Player" map of a wrapper; owns nothing.
    struct PlayerActions {
        InputMapping* m_Wrapper = nullptr;
#define INPUTMAPPING_PLAYER_ACCESSOR(n) Action& n() const { return *m_Wrapper->m_Player_##n; }
        INPUTMAPPING_PLAYER_ACTIONS(INPUTMAPPING_PLAYER_ACCESSOR)
#undef INPUTMAPPING_PLAYER_ACCESSOR
        ActionMap& Get() const { return *m_Wrapper->m_Player; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }
        /// Replaces the receiver of every action's phases (none removes the old one only).
        void SetCallbacks(IPlayerActions* instance) const;
        operator ActionMap&() const { return Get(); }
    };
    /// A view on the "UI" map of a wrapper; owns nothing.
    struct UIActions {
        InputMapping* m_Wrapper = nullptr;
#define INPUTMAPPING_UI_ACCESSOR(n) Action& n() const { return *m_Wrapper->m_UI_##n; }
        INPUTMAPPING_UI_ACTIONS(INPUTMAPPING_UI_ACCESSOR)
#undef INPUTMAPPING_UI_ACCESSOR
        ActionMap& Get() const { return *m_Wrapper->m_UI; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }
        void SetCallbacks(IUIActions* instance) const;
        operator ActionMap&() const { return Get(); }
    };

    /// Reads the asset for `world` and finds every map and action by name. A missing file, map or
    /// action throws uv::ContentError naming the file. Maps start disabled.
    explicit InputMapping(uv::World& world, const std::string& assetPath = kAssetPath);
    InputMapping(const InputMapping&) = delete;
    InputMapping& operator=(const InputMapping&) = delete;
    ~InputMapping();

    /// The action asset (none once disposed).
    uv::input::ActionAsset* asset() const { return asset_.get(); }
    /// Removes the receivers and destroys the asset; the accessors must not be used afterwards.
    void Dispose();

    const std::optional<uv::input::BindingMask>& bindingMask() const;
    void bindingMask(std::optional<uv::input::BindingMask> mask);
    const std::vector<uv::input::ControlScheme>& controlSchemes() const;
    bool Contains(const Action* action) const;
    /// Every action of the asset, map by map, in order.
    std::vector<Action*> GetEnumerator() const;
    void Enable();
    void Disable();
    std::vector<const uv::input::Binding*> bindings() const;
    Action* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    /// The first binding (index among bindings()) whose non-empty name, path and action equal the
    /// pattern's and whose groups include each of the pattern's groups; (-1, none) when none does.
    std::pair<int, Action*> FindBinding(const uv::input::Binding& pattern) const;

    PlayerActions Player() { return PlayerActions{this}; }
    UIActions UI() { return UIActions{this}; }

    const uv::input::ControlScheme& KeyboardScheme();
    const uv::input::ControlScheme& GamePadScheme();
    const uv::input::ControlScheme& TouchScheme();

private:
    const uv::input::ControlScheme& Scheme(int& cachedIndex, const char* name);

    std::unique_ptr<uv::input::ActionAsset> asset_;

public:
    ActionMap* m_Player = nullptr;
    IPlayerActions* m_PlayerActionsCallbackInterface = nullptr;
#define INPUTMAPPING_PLAYER_FIELD(n) Action* m_Player_##n = nullptr;
    INPUTMAPPING_PLAYER_ACTIONS(INPUTMAPPING_PLAYER_FIELD)
#undef INPUTMAPPING_PLAYER_FIELD
    ActionMap* m_UI = nullptr;
    IUIActions* m_UIActionsCallbackInterface = nullptr;
#define INPUTMAPPING_UI_FIELD(n) Action* m_UI_##n = nullptr;
    INPUTMAPPING_UI_ACTIONS(INPUTMAPPING_UI_FIELD)
#undef INPUTMAPPING_UI_FIELD
    int m_KeyboardSchemeIndex = -1;
    int m_GamePadSchemeIndex = -1;
    int m_TouchSchemeIndex = -1;

private:
    // Listeners added by SetCallbacks: started, performed, canceled of each action in map order.
    std::vector<uv::ListenerId> playerCallbacks_;
    std::vector<uv::ListenerId> uiCallbacks_;
};
