#pragma once
// The game's input action map: the action asset content/input/InputMapping.json with its maps
// "Player" (gameplay) and "UI" (menus and screens), one accessor per action, and the control
// schemes "Keyboard", "GamePad" and "Touch".
//
// Nobody polls these actions: a state, a screen or a component adds its handlers to an action's
// started / performed / canceled events when it becomes active and removes them when it stops.
// The one instance of the run lives in InputManager::current()->PlayerInput.
//
// Rebinding: the player's key and button choices for the "Player" map are stored as overrides of
// the shipped asset (Settings::InputOverrides), applied when the mapping is made and again whenever
// the stored overrides change, always over the shipped bindings: an updated asset still reaches
// every control the player did not rebind. The overrides text is a JSON object:
//   {"Player/Attack": {"Keyboard": "<Keyboard>/space", "GamePad": "<Gamepad>/buttonNorth"},
//    "Player/Movement/up": {"Keyboard": "<Keyboard>/t"}}
// keyed by "Player/<action>" or "Player/<action>/<composite part>", each naming the binding group
// ("Keyboard" or "GamePad") and the new path of the action's first binding in that group (of a
// part: the first such part of its composites). A damaged text is logged and ignored as a whole; an
// entry naming no rebindable control, or a path that does not parse, is logged and skipped.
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

    // ---- Rebinding of the "Player" map ----

    static constexpr const char* kKeyboardGroup = "Keyboard";
    static constexpr const char* kGamePadGroup = "GamePad";
    /// One control the player can rebind: an action, or one part of its composite ("up"), under
    /// one binding group.
    struct Slot {
        std::string action;
        std::string part;
        std::string group;
        bool operator==(const Slot&) const = default;
        /// "Player/<action>[/<part>]", the key of the overrides text.
        std::string Key() const;
    };
    /// One line of a rebinding screen: an action (or part) with its keyboard and gamepad slots.
    /// `keyboard` / `gamePad` are false when that group has no key or button to rebind there (the
    /// gamepad's stick of Movement, the mouse of Click).
    struct Row {
        std::string action;
        std::string part;
        bool keyboard = false;
        bool gamePad = false;
        Slot KeyboardSlot() const { return {action, part, kKeyboardGroup}; }
        Slot GamePadSlot() const { return {action, part, kGamePadGroup}; }
    };
    /// Every action of "Player" bound to a key or a gamepad button, in the asset's order; an action
    /// bound through a composite gets one row per part.
    std::vector<Row> RebindRows() const;
    /// The path bound to a slot now, and the one the shipped asset gives it; empty for no slot.
    std::string BindingPath(const Slot& slot) const;
    std::string ShippedPath(const Slot& slot) const;
    /// What Rebind did.
    struct RebindResult {
        bool changed = false;
        /// The slot of the same group that had the new path and took the old one instead.
        std::optional<Slot> swapped;
        std::string previousPath;
    };
    /// Binds a slot to `path` ("<Keyboard>/space"). A path bound to another slot of the same group
    /// is a conflict, resolved by swapping: that slot gets this one's previous path. Not saved:
    /// store OverridesJson() for that. A slot or path that is not valid is logged; nothing changes.
    RebindResult Rebind(const Slot& slot, const std::string& path);
    /// Every rebindable binding back to its shipped path.
    void ResetBindings();
    /// The overrides text of the slots whose path differs from the shipped one ("" when none).
    std::string OverridesJson() const;
    /// Resets the bindings, then applies an overrides text over them. False (logged, shipped
    /// bindings kept) when the text is damaged.
    bool ApplyOverrides(std::string_view json);

    const uv::input::ControlScheme& KeyboardScheme();
    const uv::input::ControlScheme& GamePadScheme();
    const uv::input::ControlScheme& TouchScheme();

private:
    const uv::input::ControlScheme& Scheme(int& cachedIndex, const char* name);
    /// Index among the "Player" map's bindings of a slot's binding; -1 when none.
    int SlotIndex(const Slot& slot) const;
    bool SetPath(size_t index, const std::string& path);
    std::vector<Slot> Slots() const;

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
    /// The "Player" map's binding paths as shipped, by index.
    std::vector<std::string> shippedPaths_;
    uv::ListenerId overridesChanged_;
};
