#include "settings/RebindingScreen.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "flow/Settings.h"
#include "input/InputManager.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

UV_REGISTER_COMPONENT(RebindingScreen);

namespace {

constexpr const char* kKeyboardCancel = "<Keyboard>/escape";
constexpr const char* kGamePadCancel = "<Gamepad>/select";

bool IsKeyboard(const std::string& path) { return path.rfind("<Keyboard>/", 0) == 0; }
bool IsGamePad(const std::string& path) { return path.rfind("<Gamepad>/", 0) == 0; }

std::string Capitalised(std::string s)
{
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

/// "leftShoulder" → "Left shoulder", "digit1" → "1".
std::string Words(const std::string& control)
{
    if (control.rfind("digit", 0) == 0 && control.size() == 6) return control.substr(5);
    std::string out;
    for (char c : control) {
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) {
            out += ' ';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return Capitalised(out);
}

}  // namespace

void RebindingScreen::operations(uv::Operations<RebindingScreen>& ops)
{
    ops.Add("ResetToDefaults", &RebindingScreen::ResetToDefaults);
    ops.Add("CancelRebind", &RebindingScreen::CancelRebind);
}

std::string RebindingScreen::DisplayName(const std::string& path)
{
    if (path.empty()) return "-";
    const size_t slash = path.find('/');
    const std::string control = slash == std::string::npos ? path : path.substr(slash + 1);
    if (IsKeyboard(path)) {
        if (control.size() == 1) return Capitalised(control);
        return Words(control);
    }
    if (IsGamePad(path)) {
        static const std::vector<std::pair<std::string, std::string>> names{
            {"buttonSouth", "South button"}, {"buttonEast", "East button"}, {"buttonWest", "West button"},
            {"buttonNorth", "North button"}, {"dpad/up", "D-pad up"},      {"dpad/down", "D-pad down"},
            {"dpad/left", "D-pad left"},     {"dpad/right", "D-pad right"}, {"leftStick", "Left stick"},
            {"rightStick", "Right stick"}};
        for (const auto& [name, shown] : names) {
            if (name == control) return shown;
        }
        return Words(control);
    }
    return path;
}

std::string RebindingScreen::ActionName(const InputMapping::Row& row)
{
    std::string name = Words(row.action);
    // "SwapWeapons" reads "Swap weapons"; a part names the direction.
    if (!row.part.empty()) name += " " + row.part;
    return name;
}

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
    if (lines_.empty()) BuildRows();
    ShowBindings();
    SetStatus(texts.choose);
}

void RebindingScreen::OnDisable() { CancelRebind(); }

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
        y -= rowSpacing;
        if (uv::Object* name = o->Find("Name"))
            if (auto* l = name->GetComponent<uv::Label>()) l->SetText(ActionName(row));
        Line line{row, {}, {}, {}, {}};
        auto wire = [this, o](const char* child, bool bindable, const InputMapping::Slot& slot, uv::Ref<uv::Button>& button,
                              uv::Ref<uv::Label>& label) {
            uv::Object* b = o->Find(child);
            if (b == nullptr) return;
            button = b->GetComponent<uv::Button>();
            if (uv::Object* l = b->Find("Label")) label = l->GetComponent<uv::Label>();
            if (uv::Button* btn = button.Get()) {
                btn->SetInteractable(bindable);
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

void RebindingScreen::ShowBindings()
{
    InputMapping* mapping = Mapping();
    if (mapping == nullptr) return;
    for (const Line& line : lines_) {
        auto show = [&](const uv::Ref<uv::Label>& label, bool bindable, const InputMapping::Slot& slot) {
            uv::Label* l = label.Get();
            if (l == nullptr) return;
            if (waiting_ && *waiting_ == slot)
                l->SetText(texts.waiting);
            else
                l->SetText(bindable ? DisplayName(mapping->BindingPath(slot)) : "-");
        };
        show(line.keyboardLabel, line.row.keyboard, line.row.KeyboardSlot());
        show(line.gamePadLabel, line.row.gamePad, line.row.GamePadSlot());
    }
}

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
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

void RebindingScreen::SetStatus(const std::string& text)
{
    statusText_ = text;
    if (uv::Label* l = status.Get()) l->SetText(text);
}

bool RebindingScreen::EndedThisFrame() const { return endedFrame_ == GetObject().GetWorld().time().frameCount; }

void RebindingScreen::StartRebind(const InputMapping::Slot& slot)
{
    // The Enter or south button that just bound a key also submits the focused line: no new wait.
    if (Waiting() || EndedThisFrame()) return;
    waiting_ = slot;
    heldAtStart_ = uv::input::ActuatedButtons(GetObject().GetWorld());
    const bool keyboard = slot.group == InputMapping::kKeyboardGroup;
    SetStatus(Fill(keyboard ? texts.pressKey : texts.pressButton, {{"action", ActionName({slot.action, slot.part})}}));
    ShowBindings();
}

void RebindingScreen::EndWait()
{
    waiting_.reset();
    heldAtStart_.clear();
    endedFrame_ = GetObject().GetWorld().time().frameCount;
}

void RebindingScreen::CancelRebind()
{
    if (!Waiting()) return;
    EndWait();
    SetStatus(texts.cancelled);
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
    const InputMapping::Slot slot = *waiting_;
    EndWait();
    const InputMapping::RebindResult result = mapping->Rebind(slot, path);
    const std::string name = ActionName({slot.action, slot.part});
    if (!result.changed) {
        SetStatus(Fill(texts.stays, {{"action", name}, {"binding", DisplayName(mapping->BindingPath(slot))}}));
    } else if (result.swapped) {
        SetStatus(Fill(texts.swapped, {{"action", name},
                                       {"binding", DisplayName(path)},
                                       {"other", ActionName({result.swapped->action, result.swapped->part})},
                                       {"previous", DisplayName(result.previousPath)}}));
    } else {
        SetStatus(Fill(texts.bound, {{"action", name}, {"binding", DisplayName(path)}}));
    }
    Store();
    ShowBindings();
}

void RebindingScreen::ResetToDefaults()
{
    if (EndedThisFrame()) return;
    CancelRebind();
    if (InputMapping* mapping = Mapping()) mapping->ResetBindings();
    Store();
    SetStatus(texts.reset);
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
        if (std::find(heldAtStart_.begin(), heldAtStart_.end(), path) != heldAtStart_.end()) continue;
        if (path == kKeyboardCancel || (!keyboard && path == kGamePadCancel)) {
            CancelRebind();
            return;
        }
        if (keyboard ? IsKeyboard(path) : IsGamePad(path)) {
            Bind(path);
            return;
        }
    }
}
