#include "input/InputMapping.h"

#include <algorithm>
#include <cctype>

#include "platform/content/content_error.h"

namespace {

using uv::input::Action;
using uv::input::ActionMap;
using uv::input::CallbackContext;

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

/// Adds `handler` of `receiver` to the three phases of `action`, keeping the listener ids.
template <class R>
void Subscribe(Action& action, R* receiver, void (R::*handler)(const CallbackContext&), std::vector<uv::ListenerId>& ids)
{
    auto fn = [receiver, handler](const CallbackContext& c) { (receiver->*handler)(c); };
    ids.push_back(action.started.Add(fn));
    ids.push_back(action.performed.Add(fn));
    ids.push_back(action.canceled.Add(fn));
}

/// Removes the listeners of SetCallbacks, in the order they were added.
void Unsubscribe(const std::vector<Action*>& actions, std::vector<uv::ListenerId>& ids)
{
    size_t i = 0;
    for (Action* a : actions) {
        if (i + 3 > ids.size()) break;
        a->started.Remove(ids[i]);
        a->performed.Remove(ids[i + 1]);
        a->canceled.Remove(ids[i + 2]);
        i += 3;
    }
    ids.clear();
}

}  // namespace

InputMapping::InputMapping(uv::World& world, const std::string& assetPath)
{
    m_KeyboardSchemeIndex = -1;
    m_GamePadSchemeIndex = -1;
    m_TouchSchemeIndex = -1;
    asset_ = uv::input::ActionAsset::Load(world, assetPath);

    m_Player = asset_->FindActionMap("Player", true);
#define INPUTMAPPING_FIND_PLAYER(n) m_Player_##n = m_Player->FindAction(#n, true);
    INPUTMAPPING_PLAYER_ACTIONS(INPUTMAPPING_FIND_PLAYER)
#undef INPUTMAPPING_FIND_PLAYER

    m_UI = asset_->FindActionMap("UI", true);
#define INPUTMAPPING_FIND_UI(n) m_UI_##n = m_UI->FindAction(#n, true);
    INPUTMAPPING_UI_ACTIONS(INPUTMAPPING_FIND_UI)
#undef INPUTMAPPING_FIND_UI
}

InputMapping::~InputMapping() { Dispose(); }

void InputMapping::Dispose()
{
    if (!asset_) return;
    Player().SetCallbacks(nullptr);
    UI().SetCallbacks(nullptr);
    asset_.reset();
    m_Player = nullptr;
    m_UI = nullptr;
#define INPUTMAPPING_CLEAR_PLAYER(n) m_Player_##n = nullptr;
    INPUTMAPPING_PLAYER_ACTIONS(INPUTMAPPING_CLEAR_PLAYER)
#undef INPUTMAPPING_CLEAR_PLAYER
#define INPUTMAPPING_CLEAR_UI(n) m_UI_##n = nullptr;
    INPUTMAPPING_UI_ACTIONS(INPUTMAPPING_CLEAR_UI)
#undef INPUTMAPPING_CLEAR_UI
}

void InputMapping::PlayerActions::SetCallbacks(IPlayerActions* instance) const
{
    InputMapping& w = *m_Wrapper;
    std::vector<Action*> actions{
#define INPUTMAPPING_LIST(n) w.m_Player_##n,
        INPUTMAPPING_PLAYER_ACTIONS(INPUTMAPPING_LIST)
#undef INPUTMAPPING_LIST
    };
    if (w.m_PlayerActionsCallbackInterface != nullptr) Unsubscribe(actions, w.playerCallbacks_);
    w.m_PlayerActionsCallbackInterface = instance;
    if (instance == nullptr) return;
#define INPUTMAPPING_SUBSCRIBE(n) Subscribe(*w.m_Player_##n, instance, &IPlayerActions::On##n, w.playerCallbacks_);
    INPUTMAPPING_PLAYER_ACTIONS(INPUTMAPPING_SUBSCRIBE)
#undef INPUTMAPPING_SUBSCRIBE
}

void InputMapping::UIActions::SetCallbacks(IUIActions* instance) const
{
    InputMapping& w = *m_Wrapper;
    std::vector<Action*> actions{
#define INPUTMAPPING_LIST(n) w.m_UI_##n,
        INPUTMAPPING_UI_ACTIONS(INPUTMAPPING_LIST)
#undef INPUTMAPPING_LIST
    };
    if (w.m_UIActionsCallbackInterface != nullptr) Unsubscribe(actions, w.uiCallbacks_);
    w.m_UIActionsCallbackInterface = instance;
    if (instance == nullptr) return;
#define INPUTMAPPING_SUBSCRIBE(n) Subscribe(*w.m_UI_##n, instance, &IUIActions::On##n, w.uiCallbacks_);
    INPUTMAPPING_UI_ACTIONS(INPUTMAPPING_SUBSCRIBE)
#undef INPUTMAPPING_SUBSCRIBE
}

const std::optional<uv::input::BindingMask>& InputMapping::bindingMask() const { return asset_->GetBindingMask(); }

void InputMapping::bindingMask(std::optional<uv::input::BindingMask> mask) { asset_->SetBindingMask(std::move(mask)); }

const std::vector<uv::input::ControlScheme>& InputMapping::controlSchemes() const { return asset_->ControlSchemes(); }

bool InputMapping::Contains(const Action* action) const { return asset_->Contains(action); }

std::vector<Action*> InputMapping::GetEnumerator() const { return asset_->AllActions(); }

void InputMapping::Enable() { asset_->Enable(); }

void InputMapping::Disable() { asset_->Disable(); }

std::vector<const uv::input::Binding*> InputMapping::bindings() const { return asset_->AllBindings(); }

Action* InputMapping::FindAction(std::string_view nameOrId, bool throwIfNotFound) const
{
    return asset_->FindAction(nameOrId, throwIfNotFound);
}

std::pair<int, Action*> InputMapping::FindBinding(const uv::input::Binding& pattern) const
{
    std::vector<std::string> wantedGroups = pattern.groupList;
    if (wantedGroups.empty() && !pattern.groups.empty()) {
        wantedGroups = uv::input::BindingMask::FromGroups(pattern.groups).groups;
    }
    int index = 0;
    for (const auto& map : asset_->Maps()) {
        for (const uv::input::Binding& b : map->Bindings()) {
            bool match = (pattern.name.empty() || SameIgnoringCase(pattern.name, b.name)) &&
                         (pattern.path.empty() || SameIgnoringCase(pattern.path, b.path)) &&
                         (pattern.action.empty() || SameIgnoringCase(pattern.action, b.action));
            for (const std::string& g : wantedGroups) {
                if (!match) break;
                match = std::any_of(b.groupList.begin(), b.groupList.end(),
                                    [&g](const std::string& have) { return SameIgnoringCase(have, g); });
            }
            if (match) return {index, map->FindAction(b.action)};
            ++index;
        }
    }
    return {-1, nullptr};
}

const uv::input::ControlScheme& InputMapping::KeyboardScheme() { return Scheme(m_KeyboardSchemeIndex, "Keyboard"); }

const uv::input::ControlScheme& InputMapping::GamePadScheme() { return Scheme(m_GamePadSchemeIndex, "GamePad"); }

const uv::input::ControlScheme& InputMapping::TouchScheme() { return Scheme(m_TouchSchemeIndex, "Touch"); }

const uv::input::ControlScheme& InputMapping::Scheme(int& cachedIndex, const char* name)
{
    if (cachedIndex == -1) cachedIndex = asset_->FindControlSchemeIndex(name);
    const auto& schemes = asset_->ControlSchemes();
    if (cachedIndex < 0 || static_cast<size_t>(cachedIndex) >= schemes.size()) {
        int missing = cachedIndex;
        cachedIndex = -1;
        throw uv::ContentError(asset_->File(), "/controlSchemes",
                               std::string("no control scheme named '") + name + "' (index " + std::to_string(missing) + ")");
    }
    return schemes[static_cast<size_t>(cachedIndex)];
}
