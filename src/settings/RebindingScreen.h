#pragma once
// The rebinding panel of the settings screen: one line per action of the "Player" map that has a
// key or gamepad button (InputMapping::RebindRows), with its keyboard and its gamepad binding.
// Choosing a binding waits for a key (or a gamepad button); the next one pressed is bound. A key
// already bound to another action is a conflict resolved by swapping the two bindings, and the
// status line says so. While waiting, Escape (and, for a gamepad binding, the Select button)
// cancels and keeps the binding. "Reset to defaults" restores the shipped bindings. Every change is
// stored at once as the overrides of the action asset (Settings::SetInputOverrides).
//
// Every text it shows (the actions, the keys and buttons, the status line) is in the player's
// language, and follows a change of language at once while the panel is open.
//
// It works on the run's input map (InputManager::current()->PlayerInput), or, where there is none
// (the main menu in tests), on a map of its own read with the stored overrides.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/InputMapping.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class RebindingScreen : public uv::Component {
public:
    /// The object the lines are spawned under, top to bottom.
    uv::ObjectRef list;
    /// The template of one line: children "Name" (a Label), "Keyboard" and "GamePad" (Buttons, each
    /// with a child "Label").
    std::string rowTemplate = "UICanvas/parts/RebindRow";
    /// Canvas units from one line to the next.
    float rowSpacing = 30;
    /// Says what to press, what was bound and what was swapped.
    uv::Ref<uv::Label> status;

    /// The keys of the status line. In their texts {action} is the chosen line's action, {binding}
    /// the key or button it shows or was given, {other} the action a conflict swapped with and
    /// {previous} what that action is on now.
    struct Keys {
        static constexpr const char* choose = "controls.choose";
        static constexpr const char* pressKey = "controls.press_key";
        static constexpr const char* pressButton = "controls.press_button";
        static constexpr const char* waiting = "controls.waiting";
        static constexpr const char* cancelled = "controls.cancelled";
        static constexpr const char* stays = "controls.stays";
        static constexpr const char* bound = "controls.bound";
        static constexpr const char* swapped = "controls.swapped";
        static constexpr const char* reset = "controls.reset_done";
    };

    template <class V>
    void fields(V& v)
    {
        v("list", list);
        v("rowTemplate", rowTemplate);
        v("rowSpacing", rowSpacing);
        v("status", status);
    }

    /// `text` with every {name} of `values` replaced; other braces stay as written.
    static std::string Fill(std::string text, std::initializer_list<std::pair<std::string_view, std::string>> values);
    static void operations(uv::Operations<RebindingScreen>& ops);

    /// Waits for a key or button for one binding.
    void StartRebind(const InputMapping::Slot& slot);
    /// Stops waiting; the binding stays.
    void CancelRebind();
    /// Binds the waited-for slot to `path` as if it had been pressed (swapping on a conflict) and
    /// stores the overrides.
    void Bind(const std::string& path);
    /// Every binding back to the shipped one, stored.
    void ResetToDefaults();

    bool Waiting() const { return waiting_.has_value(); }
    /// True when a wait ended (bound or cancelled) during this frame: the same key's menu action
    /// (Enter, Escape) must not act on the screen too.
    bool EndedThisFrame() const;
    const std::string& StatusText() const { return statusText_; }
    /// The button showing a slot's binding, or none.
    uv::Button* ButtonOf(const InputMapping::Slot& slot) const;
    /// The map the screen works on.
    InputMapping* Mapping();

    /// A binding path as the player reads it, in the current language: "<Keyboard>/space" →
    /// "Space", "<Gamepad>/buttonSouth" → "South button", "<Keyboard>/k" → "K". A control the
    /// language has no name for is spelt out from its path ("<Gamepad>/leftStick/up" → "Left stick/up").
    static std::string DisplayName(const std::string& path);
    /// "Attack", "Movement up", in the current language.
    static std::string ActionName(const InputMapping::Row& row);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Line {
        InputMapping::Row row;
        uv::Ref<uv::Label> name;
        uv::Ref<uv::Button> keyboard;
        uv::Ref<uv::Label> keyboardLabel;
        uv::Ref<uv::Button> gamePad;
        uv::Ref<uv::Label> gamePadLabel;
    };
    void BuildRows();
    void ShowBindings();
    /// Shows a status line made by `line`, made again when the language changes.
    void SetStatus(std::function<std::string()> line);
    /// The action names, the bindings and the status line in the current language.
    void ShowTexts();
    void EndWait();
    void Store();

    std::unique_ptr<InputMapping> own_;
    std::vector<Line> lines_;
    std::optional<InputMapping::Slot> waiting_;
    std::vector<std::string> heldAtStart_;
    long endedFrame_ = -1;
    std::string statusText_;
    std::function<std::string()> statusLine_;
    uv::ListenerId languageListener_;
};
