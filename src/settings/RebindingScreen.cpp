/*
 * Shows the bindings of an input map as rows of buttons and lets the player replace one binding at
 * a time. Enabling the screen builds the rows; a click on a binding starts a wait, and Update then
 * polls the pressed buttons until a fresh one is bound or cancels. A wait ends through EndWait,
 * which notes the frame so that the same press is not acted on twice. Changes are made in the map
 * first, then stored as overrides, then shown again. Status lines are kept as functions, so a
 * change of language can make them anew.
 */
#include "settings/RebindingScreen.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "flow/Settings.h"
#include "input/InputManager.h"
#include "localization/LocalizationManager.h"
#include "localization/Text.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

UV_REGISTER_COMPONENT(RebindingScreen);

namespace {

// Update tests these before binding, so a press of Escape never becomes a binding there. Select
// cancels a gamepad wait only; during a keyboard wait it is passed over like other gamepad
// buttons.
constexpr const char* kKeyboardCancel = "<Keyboard>/escape";
constexpr const char* kGamePadCancel = "<Gamepad>/select";

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool IsKeyboard(const std::string& path) { return path.rfind("<Keyboard>/", 0) == 0; }
bool IsGamePad(const std::string& path) { return path.rfind("<Gamepad>/", 0) == 0; }

std::string Capitalised(std::string s)
{
    // The cast matters: toupper is undefined for a negative char, which a byte of UTF-8 text can
    // be.
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

/// "leftShoulder" → "Left shoulder", "digit1" → "1".
std::string Words(const std::string& control)
{
    if (control.rfind("digit", 0) == 0 && control.size() == 6) return control.substr(5);
    std::string out;
    for (char c : control) {
        // A capital at the very start takes the other branch and gets no space: "SwapWeapons"
        // gives "Swap weapons". A slash is kept as it is.
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) {
            out += ' ';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return Capitalised(out);
}

/// "leftShoulder" → "left_shoulder", "dpad/up" → "dpad_up": a control or action as its key
/// spells it.
std::string Snake(const std::string& name)
{
    std::string out;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/') {
            out += '_';
        } else if (std::isupper(u)) {
            // No second underscore follows one already written, so a capital at the start or after
            // a slash adds none: "SwapWeapons" gives "swap_weapons".
            if (!out.empty() && out.back() != '_') out += '_';
            out += static_cast<char>(std::tolower(u));
        } else {
            out += c;
        }
    }
    return out;
}

/// The text of `key`, or `fallback` where the language has none.
std::string TextOr(const std::string& key, const std::string& fallback)
{
    return Corvanel::Localization::FindText(key).value_or(fallback);
}

/// "numpad7" → "Numpad 7", "numpadPlus" → "Numpad +", in the current language.
std::string NumpadName(const std::string& rest)
{
    static const std::vector<std::pair<std::string, std::string>> symbols{
        {"Divide", "/"}, {"Multiply", "*"}, {"Minus", "-"}, {"Plus", "+"}, {"Period", "."}, {"Equals", "="}};
    std::string shown = rest;
    // A name outside the table, such as the "7" of "numpad7", is shown as it stands.
    for (const auto& [name, symbol] : symbols) {
        if (name == rest) shown = symbol;
    }
    // Borrows the name of the main Enter key. The path passed has no "numpad" prefix, so
    // DisplayName does not come back here.
    if (rest == "Enter") shown = RebindingScreen::DisplayName("<Keyboard>/enter");
    return Corvanel::Localization::Format(TextOr("controls.key.numpad", "Numpad {0}"), {shown});
}

}  // namespace

void RebindingScreen::operations(uv::Operations<RebindingScreen>& ops)
{
    ops.Add("ResetToDefaults", &RebindingScreen::ResetToDefaults);
    ops.Add("CancelRebind", &RebindingScreen::CancelRebind);
}

std::string RebindingScreen::DisplayName(const std::string& path)
{
    // An empty path reads the same as a slot that cannot be bound, which ShowBindings also shows
    // as "-".
    if (path.empty()) return "-";
    const size_t slash = path.find('/');
    // Cuts at the first slash only: "<Gamepad>/leftStick/up" leaves "leftStick/up", looked up as
    // "controls.pad.left_stick_up".
    const std::string control = slash == std::string::npos ? path : path.substr(slash + 1);
    if (IsKeyboard(path)) {
        // Letters, digits and F1 to F12 read the same in every language.
        if (control.size() == 1) return Capitalised(control);
        if (control.rfind("digit", 0) == 0 && control.size() == 6) return control.substr(5);
        if (control.size() <= 3 && control[0] == 'f') return Capitalised(control);
        // The size test leaves at least one character after the prefix for NumpadName to work on.
        if (control.rfind("numpad", 0) == 0 && control.size() > 6) return NumpadName(control.substr(6));
        return TextOr("controls.key." + Snake(control), Words(control));
    }
    if (IsGamePad(path)) return TextOr("controls.pad." + Snake(control), Words(control));
    // A path of another device has no key to look up and is shown raw.
    return path;
}

std::string RebindingScreen::ActionName(const InputMapping::Row& row)
{
    // "SwapWeapons" reads "Swap weapons"; a part names the direction.
    std::string english = Words(row.action);
    // Action "Movement" with part "up" falls back to "Movement up" and is looked up as
    // "controls.action.movement_up".
    if (!row.part.empty()) english += " " + row.part;
    return TextOr("controls.action." + Snake(row.action) + (row.part.empty() ? "" : "_" + Snake(row.part)), english);
}

// Chosen afresh on each call, so the screen moves to the run's map once there is one. The caller
// does not own the result and must expect null: a failed construction is logged, leaves own_ empty
// and is tried again on the next call.
InputMapping* RebindingScreen::Mapping()
{
    if (InputManager* m = InputManager::current(); m != nullptr && m->PlayerInput) return m->PlayerInput.get();
    if (!own_) {
        try {
            own_ = std::make_unique<InputMapping>(GetObject().GetWorld());
        } catch (const std::exception& e) {
            uv::log::Error(std::string("RebindingScreen: no input map to rebind: ") + e.what());
            return nullptr;
        }
    }
    return own_.get();
}

void RebindingScreen::OnEnable()
{
    // Rows are made once and kept over later enables. If there was no map or parent object, lines_
    // is still empty and the next enable tries again.
    if (lines_.empty()) BuildRows();
    ShowBindings();
    SetStatus([] { return Corvanel::Localization::Text(Keys::choose); });
    uv::Ref<RebindingScreen> self(this);
    languageListener_ = Corvanel::Localization::LocalizationManager::LanguageChanged().Add([self] {
        if (RebindingScreen* screen = self.Get()) screen->ShowTexts();
    });
}

void RebindingScreen::OnDisable()
{
    // waiting_ is a member and would outlast the disabling, leaving the panel waiting for a key
    // when it is next enabled.
    CancelRebind();
    Corvanel::Localization::LocalizationManager::LanguageChanged().Remove(languageListener_);
}

void RebindingScreen::ShowTexts()
{
    for (const Line& line : lines_) {
        if (uv::Label* l = line.name.Get()) l->SetText(ActionName(line.row));
    }
    ShowBindings();
    // SetStatus takes the function over, stores it back in statusLine_ and calls it, which gives
    // the same message in the new language.
    SetStatus(std::move(statusLine_));
}

void RebindingScreen::BuildRows()
{
    InputMapping* mapping = Mapping();
    uv::Object* parent = list.Get();
    if (mapping == nullptr || parent == nullptr) return;
    float y = 0;
    for (const InputMapping::Row& row : mapping->RebindRows()) {
        uv::SpawnOptions options;
        options.parent = parent;
        uv::Object* o = nullptr;
        try {
            o = uv::Spawn(rowTemplate, options);
        } catch (const std::exception& e) {
            uv::log::Error(std::string("RebindingScreen: cannot show the bindings: ") + e.what());
            return;
        }
        o->SetName(row.action + (row.part.empty() ? "" : "_" + row.part));
        if (auto* rt = o->GetComponent<uv::RectTransform>()) rt->anchoredPosition.y = y;
        // Rows go downwards: with a spacing of 30 they stand at 0, -30, -60.
        y -= rowSpacing;
        // The line holds its own copy of the row, so it does not depend on the list being walked
        // here.
        Line line{row, {}, {}, {}, {}, {}};
        if (uv::Object* name = o->Find("Name")) {
            line.name = name->GetComponent<uv::Label>();
            if (uv::Label* l = line.name.Get()) l->SetText(ActionName(row));
        }
        // Fills the button and label handles of one binding. A child missing from the template
        // leaves its handle empty, and later uses check for that.
        auto wire = [this, o](const char* child, bool bindable, const InputMapping::Slot& slot, uv::Ref<uv::Button>& button,
                              uv::Ref<uv::Label>& label) {
            uv::Object* b = o->Find(child);
            if (b == nullptr) return;
            button = b->GetComponent<uv::Button>();
            if (uv::Object* l = b->Find("Label")) label = l->GetComponent<uv::Label>();
            if (uv::Button* btn = button.Get()) {
                btn->SetInteractable(bindable);
                // The slot is copied into the listener because a click comes long after this loop
                // has ended.
                btn->onClick.AddListener([self = uv::Ref<RebindingScreen>(this), slot] {
                    if (RebindingScreen* s = self.Get()) s->StartRebind(slot);
                });
            }
        };
        wire("Keyboard", row.keyboard, row.KeyboardSlot(), line.keyboard, line.keyboardLabel);
        wire("GamePad", row.gamePad, row.GamePadSlot(), line.gamePad, line.gamePadLabel);
        lines_.push_back(std::move(line));
    }
}

// Refreshes all lines from the map, not just the one touched, because a swap changes a second line
// as well.
void RebindingScreen::ShowBindings()
{
    InputMapping* mapping = Mapping();
    if (mapping == nullptr) return;
    for (const Line& line : lines_) {
        auto show = [&](const uv::Ref<uv::Label>& label, bool bindable, const InputMapping::Slot& slot) {
            uv::Label* l = label.Get();
            if (l == nullptr) return;
            // The awaited slot shows the waiting text in place of its binding, so waiting_ has to
            // be up to date before this runs.
            if (waiting_ && *waiting_ == slot)
                l->SetText(Corvanel::Localization::Text(Keys::waiting));
            else
                l->SetText(bindable ? DisplayName(mapping->BindingPath(slot)) : "-");
        };
        show(line.keyboardLabel, line.row.keyboard, line.row.KeyboardSlot());
        show(line.gamePadLabel, line.row.gamePad, line.row.GamePadSlot());
    }
}

// Gives null both for a slot that has no line and for a line whose template lacked the button.
uv::Button* RebindingScreen::ButtonOf(const InputMapping::Slot& slot) const
{
    for (const Line& line : lines_) {
        if (line.row.KeyboardSlot() == slot) return line.keyboard.Get();
        if (line.row.GamePadSlot() == slot) return line.gamePad.Get();
    }
    return nullptr;
}

std::string RebindingScreen::Fill(std::string text,
                                  std::initializer_list<std::pair<std::string_view, std::string>> values)
{
    for (const auto& [name, value] : values) {
        const std::string mark = "{" + std::string(name) + "}";
        // The search goes on behind the inserted value, so a value that contains its own mark is
        // not replaced again and the loop ends.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

void RebindingScreen::SetStatus(std::function<std::string()> line)
{
    statusLine_ = std::move(line);
    // An empty function would throw when called, so it stands for an empty line. The text is kept
    // for StatusText even when there is no label.
    statusText_ = statusLine_ ? statusLine_() : std::string();
    if (uv::Label* l = status.Get()) l->SetText(statusText_);
}

bool RebindingScreen::EndedThisFrame() const { return endedFrame_ == GetObject().GetWorld().time().frameCount; }

void RebindingScreen::StartRebind(const InputMapping::Slot& slot)
{
    // The Enter or south button that just bound a key also submits the focused line: no new wait.
    if (Waiting() || EndedThisFrame()) return;
    waiting_ = slot;
    // Records what is down at this moment. Without it, the press that chose the line would be
    // taken as the new binding by the next Update.
    heldAtStart_ = uv::input::ActuatedButtons(GetObject().GetWorld());
    const bool keyboard = slot.group == InputMapping::kKeyboardGroup;
    // Captures the slot, not its name, so that the action is named in the language in force at
    // each call.
    SetStatus([keyboard, slot] {
        return Fill(Corvanel::Localization::Text(keyboard ? Keys::pressKey : Keys::pressButton),
                    {{"action", ActionName({slot.action, slot.part})}});
    });
    ShowBindings();
}

void RebindingScreen::EndWait()
{
    waiting_.reset();
    heldAtStart_.clear();
    // Set for a binding and a cancel alike; EndedThisFrame compares against it.
    endedFrame_ = GetObject().GetWorld().time().frameCount;
}

void RebindingScreen::CancelRebind()
{
    // Callers need not check for a wait first: without one, neither the status line nor the noted
    // frame changes.
    if (!Waiting()) return;
    // Comes before ShowBindings, which would otherwise still show the waiting text.
    EndWait();
    SetStatus([] { return Corvanel::Localization::Text(Keys::cancelled); });
    ShowBindings();
}

void RebindingScreen::Store()
{
    if (InputMapping* mapping = Mapping()) Settings::SetInputOverrides(mapping->OverridesJson());
}

void RebindingScreen::Bind(const std::string& path)
{
    InputMapping* mapping = Mapping();
    if (!Waiting() || mapping == nullptr) return;
    // A copy, because EndWait empties waiting_ on the next line.
    const InputMapping::Slot slot = *waiting_;
    EndWait();
    const InputMapping::RebindResult result = mapping->Rebind(slot, path);
    // Each line is made again, with the words of the language in force, whenever it is shown.
    if (!result.changed) {
        // Read now and captured, so the message keeps naming this binding however the map changes
        // later.
        const std::string kept = mapping->BindingPath(slot);
        SetStatus([slot, kept] {
            return Fill(Corvanel::Localization::Text(Keys::stays),
                        {{"action", ActionName({slot.action, slot.part})}, {"binding", DisplayName(kept)}});
        });
    } else if (result.swapped) {
        // Copied out of the result, which is gone when the status line is made again. If Attack
        // moves from Space to K and K was another action's, {binding} is K and {previous} is
        // Space, now that action's key.
        const InputMapping::Slot other = *result.swapped;
        const std::string previous = result.previousPath;
        SetStatus([slot, path, other, previous] {
            return Fill(Corvanel::Localization::Text(Keys::swapped),
                        {{"action", ActionName({slot.action, slot.part})},
                         {"binding", DisplayName(path)},
                         {"other", ActionName({other.action, other.part})},
                         {"previous", DisplayName(previous)}});
        });
    } else {
        SetStatus([slot, path] {
            return Fill(Corvanel::Localization::Text(Keys::bound),
                        {{"action", ActionName({slot.action, slot.part})}, {"binding", DisplayName(path)}});
        });
    }
    Store();
    ShowBindings();
}

void RebindingScreen::ResetToDefaults()
{
    // Tested before CancelRebind, which may itself note this frame. A press that has just ended a
    // wait does not also reset the bindings.
    if (EndedThisFrame()) return;
    CancelRebind();
    if (InputMapping* mapping = Mapping()) mapping->ResetBindings();
    Store();
    // Replaces the "cancelled" line that CancelRebind sets if a wait was open.
    SetStatus([] { return Corvanel::Localization::Text(Keys::reset); });
    ShowBindings();
}

void RebindingScreen::Update()
{
    if (!Waiting()) return;
    const std::vector<std::string> now = uv::input::ActuatedButtons(GetObject().GetWorld());
    // Keys still held from before the wait (the Enter that chose the line) count once released.
    std::erase_if(heldAtStart_, [&now](const std::string& p) { return std::find(now.begin(), now.end(), p) == now.end(); });
    const bool keyboard = waiting_->group == InputMapping::kKeyboardGroup;
    for (const std::string& path : now) {
        // A held key is passed over until an Update finds it released. Enter held from the start
        // is ignored, drops out of heldAtStart_ on release, and counts when pressed again.
        if (std::find(heldAtStart_.begin(), heldAtStart_.end(), path) != heldAtStart_.end()) continue;
        // Comes before the device test, since Escape is itself a keyboard path and would be bound
        // there.
        if (path == kKeyboardCancel || (!keyboard && path == kGamePadCancel)) {
            CancelRebind();
            return;
        }
        // Presses on the other device are ignored and the wait goes on. After a binding the loop
        // must stop, or a second key pressed in the same frame would be looked at with no wait
        // open.
        if (keyboard ? IsKeyboard(path) : IsGamePad(path)) {
            Bind(path);
            return;
        }
    }
}
