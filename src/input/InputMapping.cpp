/*
 * Ties the action asset to typed pointers for its maps and actions, passes their started,
 * performed and canceled phases to one receiver per map, and applies the player's rebinding.
 * Rebinding rests on one index: a slot is resolved to its position among the Player map's
 * bindings, and the same position in shippedPaths_ gives the path to fall back to. The constructor
 * must therefore record the shipped paths before it applies any override. Stored overrides go
 * through a reset first and are written over the shipped paths, at construction and on each change
 * event from Settings. Dispose undoes this in reverse, taking listeners off while the asset still
 * exists.
 */
#include "input/InputMapping.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "flow/Settings.h"
#include "platform/content/content_error.h"
#include "platform/core/log.h"

namespace {

using uv::input::Action;
using uv::input::ActionMap;
using uv::input::CallbackContext;

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The size test comes first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold for
               // non-ASCII bytes, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

/// Adds `handler` of `receiver` to the three phases of `action`, keeping the listener ids.
template <class R>
void Subscribe(Action& action, R* receiver, void (R::*handler)(const CallbackContext&), std::vector<uv::ListenerId>& ids)
{
    // The listener holds the bare receiver pointer, so a receiver must be taken off with
    // SetCallbacks before it is destroyed.
    auto fn = [receiver, handler](const CallbackContext& c) { (receiver->*handler)(c); };
    // Ids go in as started, performed, canceled; Unsubscribe finds them again by this position
    // alone.
    ids.push_back(action.started.Add(fn));
    ids.push_back(action.performed.Add(fn));
    ids.push_back(action.canceled.Add(fn));
}

/// Removes the listeners of SetCallbacks, in the order they were added.
void Unsubscribe(const std::vector<Action*>& actions, std::vector<uv::ListenerId>& ids)
{
    // Each action owns three consecutive ids, so the second action's are 3, 4 and 5. The actions
    // must come in the order in which they were subscribed.
    size_t i = 0;
    for (Action* a : actions) {
        if (i + 3 > ids.size()) break;
        a->started.Remove(ids[i]);
        a->performed.Remove(ids[i + 1]);
        a->canceled.Remove(ids[i + 2]);
        i += 3;
    }
    // Without the clear, the next subscription would append behind stale ids and the positions
    // would no longer match.
    ids.clear();
}

bool HasGroup(const uv::input::Binding& b, std::string_view group)
{
    return std::any_of(b.groupList.begin(), b.groupList.end(),
                       [group](const std::string& g) { return SameIgnoringCase(g, group); });
}

/// A keyboard key or a gamepad button (or trigger, or d-pad direction): what a player can press
/// to rebind. Sticks, the mouse and the pointer controls are not.
bool IsButtonPath(std::string_view path)
{
    constexpr std::string_view keyboard = "<Keyboard>/";
    constexpr std::string_view gamepad = "<Gamepad>/";
    auto starts = [&path](std::string_view prefix) {
        // The path must be longer than the prefix, so "<Keyboard>/" with no key after it is
        // refused.
        return path.size() > prefix.size() && SameIgnoringCase(path.substr(0, prefix.size()), prefix);
    };
    if (starts(keyboard)) return path.find('*') == std::string_view::npos;
    if (!starts(gamepad)) return false;
    const std::string_view control = path.substr(gamepad.size());
    // Wildcards and usages in braces can stand for several controls, so they do not count as one
    // button.
    if (control.find('*') != std::string_view::npos || control.find('{') != std::string_view::npos) return false;
    // A stick is refused as a whole and by its directions ("leftStick", "leftStick/up"), while
    // "leftStickPress" passes because the character after the stick's name is neither the end nor
    // a slash.
    for (std::string_view stick : {"leftStick", "rightStick"}) {
        if (control.size() >= stick.size() && SameIgnoringCase(control.substr(0, stick.size()), stick) &&
            (control.size() == stick.size() || control[stick.size()] == '/'))
            return false;
    }
    // The whole d-pad and its two axes are refused; a single direction such as "dpad/up" is a
    // button and passes.
    return !SameIgnoringCase(control, "dpad") && !SameIgnoringCase(control, "dpad/x") &&
           !SameIgnoringCase(control, "dpad/y");
}

}  // namespace

InputMapping::InputMapping(uv::World& world, const std::string& assetPath)
{
    // -1 means not looked up yet; Scheme fills each index on first use.
    m_KeyboardSchemeIndex = -1;
    m_GamePadSchemeIndex = -1;
    m_TouchSchemeIndex = -1;
    asset_ = uv::input::ActionAsset::Load(world, assetPath);

    m_Player = asset_->FindActionMap("Player", true);
// One list entry gives both the member and the name searched for: Attack becomes m_Player_Attack =
// m_Player->FindAction("Attack", true). An entry in the list therefore needs an action of the same
// name in the asset.
#define INPUTMAPPING_FIND_PLAYER(n) m_Player_##n = m_Player->FindAction(#n, true);
    INPUTMAPPING_PLAYER_ACTIONS(INPUTMAPPING_FIND_PLAYER)
#undef INPUTMAPPING_FIND_PLAYER

    m_UI = asset_->FindActionMap("UI", true);
#define INPUTMAPPING_FIND_UI(n) m_UI_##n = m_UI->FindAction(#n, true);
    INPUTMAPPING_UI_ACTIONS(INPUTMAPPING_FIND_UI)
#undef INPUTMAPPING_FIND_UI

    for (const uv::input::Binding& b : m_Player->Bindings()) shippedPaths_.push_back(b.path);
    // Must come after the copy of the shipped paths, since ApplyOverrides begins by resetting to
    // that copy.
    ApplyOverrides(Settings::InputOverrides());
    // The listener captures this, so Dispose has to remove it before the object goes away.
    overridesChanged_ = Settings::InputOverridesChanged().Add([this] {
        if (asset_) ApplyOverrides(Settings::InputOverrides());
    });
}

InputMapping::~InputMapping() { Dispose(); }

void InputMapping::Dispose()
{
    // An empty asset_ marks the mapping as disposed, so the destructor's call does nothing after
    // an explicit Dispose.
    if (!asset_) return;
    Settings::InputOverridesChanged().Remove(overridesChanged_);
    // Both receivers go before the asset is destroyed, because unsubscribing follows the action
    // pointers into it.
    Player().SetCallbacks(nullptr);
    UI().SetCallbacks(nullptr);
    asset_.reset();
    // Nulling the maps lets SlotIndex, RebindRows and ResetBindings notice the disposed state and
    // return early instead of following dangling pointers.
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
    // Expands the same macro list as the subscription below, so actions and stored ids line up in
    // Unsubscribe.
    std::vector<Action*> actions{
#define INPUTMAPPING_LIST(n) w.m_Player_##n,
        INPUTMAPPING_PLAYER_ACTIONS(INPUTMAPPING_LIST)
#undef INPUTMAPPING_LIST
    };
    // A non-null receiver means its listeners are registered. Setting the same receiver again
    // removes and adds them once, so no handler runs twice.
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
    // Works like the Player version but with its own receiver and id list, so replacing one map's
    // receiver leaves the other's alone.
    if (w.m_UIActionsCallbackInterface != nullptr) Unsubscribe(actions, w.uiCallbacks_);
    w.m_UIActionsCallbackInterface = instance;
    if (instance == nullptr) return;
#define INPUTMAPPING_SUBSCRIBE(n) Subscribe(*w.m_UI_##n, instance, &IUIActions::On##n, w.uiCallbacks_);
    INPUTMAPPING_UI_ACTIONS(INPUTMAPPING_SUBSCRIBE)
#undef INPUTMAPPING_SUBSCRIBE
}

// Like the other forwarding methods below, this dereferences asset_ unchecked and must not be
// called after Dispose.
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
    // A pattern built by hand may carry only the groups text, which is then split into single
    // group names here.
    if (wantedGroups.empty() && !pattern.groups.empty()) {
        wantedGroups = uv::input::BindingMask::FromGroups(pattern.groups).groups;
    }
    // Runs on across the maps without restarting: if the first map has 40 bindings, the second
    // map's first binding is 40.
    int index = 0;
    for (const auto& map : asset_->Maps()) {
        for (const uv::input::Binding& b : map->Bindings()) {
            // An empty field matches anything, so a pattern with no fields and no groups returns
            // the very first binding.
            bool match = (pattern.name.empty() || SameIgnoringCase(pattern.name, b.name)) &&
                         (pattern.path.empty() || SameIgnoringCase(pattern.path, b.path)) &&
                         (pattern.action.empty() || SameIgnoringCase(pattern.action, b.action));
            for (const std::string& g : wantedGroups) {
                if (!match) break;
                match = std::any_of(b.groupList.begin(), b.groupList.end(),
                                    [&g](const std::string& have) { return SameIgnoringCase(have, g); });
            }
            // The action is looked up in the binding's own map, since both maps have actions of
            // the same name, such as Pause.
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
    // The index is cached, not the scheme; the returned reference points into the asset's list and
    // is not to be kept past Dispose.
    if (cachedIndex == -1) cachedIndex = asset_->FindControlSchemeIndex(name);
    const auto& schemes = asset_->ControlSchemes();
    if (cachedIndex < 0 || static_cast<size_t>(cachedIndex) >= schemes.size()) {
        // Kept for the message, because the cache is set back to -1 so that a later call searches
        // again.
        int missing = cachedIndex;
        cachedIndex = -1;
        throw uv::ContentError(asset_->File(), "/controlSchemes",
                               std::string("no control scheme named '") + name + "' (index " + std::to_string(missing) + ")");
    }
    return schemes[static_cast<size_t>(cachedIndex)];
}

// ---- Rebinding ----

std::string InputMapping::Slot::Key() const { return "Player/" + action + (part.empty() ? "" : "/" + part); }

int InputMapping::SlotIndex(const Slot& slot) const
{
    if (m_Player == nullptr || slot.action.empty()) return -1;
    const auto& bindings = m_Player->Bindings();
    for (size_t i = 0; i < bindings.size(); ++i) {
        const uv::input::Binding& b = bindings[i];
        // The composite's own entry is skipped: it only heads its parts and has no key of its own
        // to change.
        if (b.isComposite || !SameIgnoringCase(b.action, slot.action) || !HasGroup(b, slot.group)) continue;
        // Without a part only plain bindings count, with one only composite parts of that name.
        // The first match wins, so of two keyboard composites with an "up" part, the earlier one's
        // is the slot.
        if (slot.part.empty() ? !b.isPartOfComposite : b.isPartOfComposite && SameIgnoringCase(b.name, slot.part))
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<InputMapping::Row> InputMapping::RebindRows() const
{
    std::vector<Row> rows;
    if (m_Player == nullptr) return rows;
    // Judged by the shipped path, not the current one, so the set of rows stays the same whatever
    // the player binds.
    auto rebindable = [this](const Slot& slot) {
        const int i = SlotIndex(slot);
        return i >= 0 && IsButtonPath(shippedPaths_[static_cast<size_t>(i)]);
    };
    for (const auto& action : m_Player->Actions()) {
        std::vector<std::string> parts;
        for (const uv::input::Binding* b : action->Bindings()) {
            if (!b->isPartOfComposite || b->name.empty()) continue;
            if (!HasGroup(*b, kKeyboardGroup) && !HasGroup(*b, kGamePadGroup)) continue;
            // Parts are gathered once per name: two composites with up, down, left and right still
            // give four rows.
            if (std::none_of(parts.begin(), parts.end(), [b](const std::string& p) { return SameIgnoringCase(p, b->name); }))
                parts.push_back(b->name);
        }
        // An action without parts gets one empty part, so the loop below runs once and makes its
        // plain row.
        if (parts.empty()) parts.emplace_back();
        for (const std::string& part : parts) {
            Row row{action->Name(), part};
            row.keyboard = rebindable(row.KeyboardSlot());
            row.gamePad = rebindable(row.GamePadSlot());
            if (row.keyboard || row.gamePad) rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<InputMapping::Slot> InputMapping::Slots() const
{
    // Follows row order, keyboard before gamepad. Rebind, OverridesJson and ApplyOverrides all
    // take this list as the set of slots that may change.
    std::vector<Slot> slots;
    for (const Row& row : RebindRows()) {
        if (row.keyboard) slots.push_back(row.KeyboardSlot());
        if (row.gamePad) slots.push_back(row.GamePadSlot());
    }
    return slots;
}

std::string InputMapping::BindingPath(const Slot& slot) const
{
    const int i = SlotIndex(slot);
    return i < 0 ? std::string() : m_Player->Bindings()[static_cast<size_t>(i)].path;
}

std::string InputMapping::ShippedPath(const Slot& slot) const
{
    const int i = SlotIndex(slot);
    return i < 0 ? std::string() : shippedPaths_[static_cast<size_t>(i)];
}

bool InputMapping::SetPath(size_t index, const std::string& path)
{
    // Filled in by the map when it refuses the path; the refusal is logged here, so callers need
    // only the result.
    std::string error;
    if (m_Player->SetBindingPath(index, path, error)) return true;
    uv::log::Warn("InputMapping: cannot bind '" + path + "': " + error);
    return false;
}

InputMapping::RebindResult InputMapping::Rebind(const Slot& slot, const std::string& path)
{
    RebindResult result;
    const std::vector<Slot> slots = Slots();
    const int index = SlotIndex(slot);
    // SlotIndex ignores case but the slot comparison is exact, so a slot should be taken from
    // RebindRows with its spelling unchanged.
    if (index < 0 || std::find(slots.begin(), slots.end(), slot) == slots.end()) {
        uv::log::Warn("InputMapping: " + slot.Key() + " has no " + slot.group + " binding to change");
        return result;
    }
    if (!IsButtonPath(path)) {
        uv::log::Warn("InputMapping: '" + path + "' is not a key or gamepad button; " + slot.Key() + " keeps its binding");
        return result;
    }
    // Recorded before the early return below, so the caller also gets the current path when
    // nothing needs changing.
    result.previousPath = BindingPath(slot);
    if (SameIgnoringCase(result.previousPath, path)) return result;
    // With Attack on space and Dash on shift, binding Attack to shift first gives Dash space, then
    // gives Attack shift.
    for (const Slot& other : slots) {
        if (other == slot || !SameIgnoringCase(other.group, slot.group)) continue;
        if (!SameIgnoringCase(BindingPath(other), path)) continue;
        // The other slot is written first; if that is refused, this slot has not been touched and
        // changed stays false.
        if (!SetPath(static_cast<size_t>(SlotIndex(other)), result.previousPath)) return result;
        result.swapped = other;
        break;
    }
    result.changed = SetPath(static_cast<size_t>(index), path);
    return result;
}

void InputMapping::ResetBindings()
{
    if (m_Player == nullptr) return;
    // Goes over every binding of the map, not just the slots, and writes only those whose path
    // differs.
    for (size_t i = 0; i < shippedPaths_.size() && i < m_Player->Bindings().size(); ++i) {
        if (m_Player->Bindings()[i].path != shippedPaths_[i]) SetPath(i, shippedPaths_[i]);
    }
}

std::string InputMapping::OverridesJson() const
{
    // The ordered variant keeps insertion order, so entries appear in the order of the rows rather
    // than by name.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Slot& slot : Slots()) {
        const std::string now = BindingPath(slot);
        // Indexing creates the inner object on demand, so an action changed on both devices gets
        // one key with two groups.
        if (now != ShippedPath(slot)) out[slot.Key()][slot.group] = now;
    }
    // The empty text reads back in ApplyOverrides as a plain reset.
    return out.empty() ? std::string() : out.dump();
}

bool InputMapping::ApplyOverrides(std::string_view json)
{
    // Comes before any parsing, so a control absent from the new text returns to its shipped path
    // and a damaged text leaves the shipped bindings in place.
    ResetBindings();
    if (json.empty()) return true;
    // The false turns off exceptions; a syntax error yields a discarded value, tested next.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        uv::log::Warn("InputMapping: the stored key bindings are damaged and ignored; the shipped ones stay");
        return false;
    }
    const std::vector<Slot> slots = Slots();
    constexpr std::string_view prefix = "Player/";
    for (const auto& [key, groups] : parsed.items()) {
        if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0 || !groups.is_object()) {
            uv::log::Warn("InputMapping: stored binding '" + key + "' is not of the Player map; skipped");
            continue;
        }
        const std::string rest = key.substr(prefix.size());
        const size_t slash = rest.find('/');
        for (const auto& [group, path] : groups.items()) {
            // "Player/Movement/up" leaves "Movement/up", split at 8 into action "Movement" and
            // part "up". "Player/Attack" has no slash, so substr takes the whole rest and the part
            // is empty.
            Slot slot{rest.substr(0, slash), slash == std::string::npos ? "" : rest.substr(slash + 1), group};
            // Brings "keyboard" to the exact spelling "Keyboard", without which the exact slot
            // comparison below would reject the entry.
            for (const char* known : {kKeyboardGroup, kGamePadGroup}) {
                if (SameIgnoringCase(group, known)) slot.group = known;
            }
            const bool known = std::find(slots.begin(), slots.end(), slot) != slots.end();
            if (!known || !path.is_string() || !IsButtonPath(path.get<std::string>())) {
                uv::log::Warn("InputMapping: stored binding '" + key + "' / '" + group + "' names no key or button to rebind; skipped");
                continue;
            }
            // Written directly, with no swapping: a stored swap has an entry for each side, and
            // resolving conflicts midway would disturb the other one. The index is valid because
            // the slot was found in the list.
            SetPath(static_cast<size_t>(SlotIndex(slot)), path.get<std::string>());
        }
    }
    // Skipped entries do not count as failure; false is kept for a text that cannot be read as an
    // object.
    return true;
}
