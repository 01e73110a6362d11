// Rebinding: pointing a binding at another control, and the buttons a rebinding screen waits for.
#include <algorithm>

#include "platform/input/input.h"

namespace uv::input {

// Composites count towards index but are refused themselves, so a caller must pass the index of a
// binding that has its own path.
bool ActionMap::SetBindingPath(size_t index, std::string_view path, std::string& error)
{
    if (index >= bindings_.size()) {
        error = "no binding " + std::to_string(index) + " in map '" + name_ + "'";
        return false;
    }
    Binding& b = bindings_[index];
    if (b.isComposite) {
        error = "binding " + std::to_string(index) + " of map '" + name_ + "' is a composite";
        return false;
    }
    detail::ControlPattern controls;
    // Parsing into a local keeps the old path and controls intact when the text is bad; both are
    // replaced together only after a successful parse.
    if (!detail::ParseControlPath(path, controls, error)) return false;
    b.path = std::string(path);
    b.controls = std::move(controls);
    detail::BindingsChanged(*this);
    return true;
}

std::vector<std::string> ActuatedButtons(World& world)
{
    // The paths are constant, so they are parsed once, on the first call. One that fails to parse
    // is left out and the others still work.
    static const std::vector<detail::ControlPattern> patterns = [] {
        std::vector<detail::ControlPattern> out;
        for (const char* p : {"<Keyboard>/*", "<Gamepad>/*", "<Gamepad>/dpad/*"}) {
            detail::ControlPattern pattern;
            std::string error;
            if (detail::ParseControlPath(p, pattern, error)) out.push_back(std::move(pattern));
        }
        return out;
    }();
    std::vector<std::string> out;
    std::vector<detail::ControlReading> readings;
    for (const auto& pattern : patterns) {
        readings.clear();
        detail::ReadControls(world, pattern, readings);
        for (const auto& r : readings) {
            // Only single-value controls can count as buttons, and a magnitude of exactly 0.5 is
            // enough.
            if (r.value.size != 1 || r.value.Magnitude() < 0.5f) continue;
            std::string name = detail::ControlName(r.layout, r.control);
            // The d-pad's axes repeat its four directions.
            if (name.ends_with("/x") || name.ends_with("/y") || name.ends_with("/anyKey")) continue;
            // Names come from layout and control, so two devices of one layout holding the same
            // button give one entry. Order follows the patterns, keyboard first.
            if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
        }
    }
    return out;
}

}  // namespace uv::input
