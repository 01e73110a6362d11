/*
 * Keeps the player's settings as clamped integers in the shared preferences, with one table
 * supplying names, ranges and fallbacks. Set saves before it notifies, so a listener that calls
 * Get reads the new value. Input overrides are text under a key of their own, with a separate
 * event.
 */
#include "flow/Settings.h"

#include <algorithm>

#include "platform/content/prefs.h"
#include "platform/core/log.h"

namespace {
struct Info {
    std::string_view name;
    Settings::Range range;
};
// Indexed by the numeric value of Setting, so the rows must stay in the enum's order; each range
// is minimum, maximum, fallback.
constexpr std::array<Info, Settings::kCount> kInfo{{
    {"MusicVolume", {0, 100, 100}},
    {"EffectsVolume", {0, 100, 100}},
    {"Zoom", {0, 64, 0}},
    {"Quality", {0, 2, 2}},
    {"Fullscreen", {0, 1, 0}},
    {"ScreenShake", {0, 1, 1}},
    {"Rumble", {0, 1, 1}},
    {"TouchControlsSize", {50, 150, 100}},
    {"TouchControlsOpacity", {20, 100, 100}},
    {"InterfaceScale", {100, 200, 100}},
    {"AttackHold", {0, 1, 1}},
    {"MineHold", {0, 1, 1}},
    {"ShowFps", {0, 1, 0}},
}};
constexpr std::string_view kOverridesKey = "Settings.InputOverrides";

const Info& InfoOf(Setting s)
{
    return kInfo[static_cast<std::size_t>(s)];
}

// A failed save is only logged; the caller carries on and still raises its event.
void SaveStore()
{
    const uv::files::WriteResult r = uv::Prefs::Shared().Save();
    if (!r.ok) uv::log::Warn("Settings: could not save the preferences: " + r.reason);
}
}  // namespace

int Settings::Get(Setting setting)
{
    const Range r = RangeOf(setting);
    // Clamping on read too keeps an out-of-range stored number from callers: a Quality of 7 reads
    // as 2.
    return std::clamp(uv::Prefs::Shared().GetInt(Key(setting), r.fallback), r.min, r.max);
}

void Settings::Set(Setting setting, int value)
{
    const Range r = RangeOf(setting);
    value = std::clamp(value, r.min, r.max);
    uv::Prefs& prefs = uv::Prefs::Shared();
    const std::string key = Key(setting);
    // A setting without a key is written even when the value equals its fallback: the first
    // MusicVolume of 100 is saved but raises no event.
    if (prefs.HasKey(key) && Get(setting) == value) return;
    // Must be read before SetInt, which replaces the value Get compares.
    const bool changed = Get(setting) != value;
    prefs.SetInt(key, value);
    SaveStore();
    if (changed) Changed().Invoke(setting);
}

void Settings::ResetAll()
{
    for (std::size_t i = 0; i < kCount; ++i) {
        const auto s = static_cast<Setting>(i);
        // Going through Set notifies listeners of each setting that really changes; input
        // overrides are left alone.
        Set(s, RangeOf(s).fallback);
    }
}

std::string_view Settings::Name(Setting setting)
{
    return InfoOf(setting).name;
}

std::optional<Setting> Settings::FromName(std::string_view name)
{
    for (std::size_t i = 0; i < kCount; ++i) {
        if (kInfo[i].name == name) return static_cast<Setting>(i);
    }
    return std::nullopt;
}

Settings::Range Settings::RangeOf(Setting setting)
{
    return InfoOf(setting).range;
}

std::string Settings::Key(Setting setting)
{
    return "Settings." + std::string(Name(setting));
}

std::string Settings::InputOverrides()
{
    return uv::Prefs::Shared().GetString(kOverridesKey);
}

void Settings::SetInputOverrides(std::string_view json)
{
    uv::Prefs& prefs = uv::Prefs::Shared();
    // Nothing to do only if the text matches and a key exists just for non-empty text; a stored
    // empty string is still deleted.
    if (prefs.GetString(kOverridesKey) == json && prefs.HasKey(kOverridesKey) == !json.empty()) return;
    if (json.empty())
        prefs.DeleteKey(kOverridesKey);
    else
        prefs.SetString(kOverridesKey, json);
    SaveStore();
    InputOverridesChanged().Invoke();
}

uv::Event<Setting>& Settings::Changed()
{
    static uv::Event<Setting> event;
    return event;
}

uv::Event<>& Settings::InputOverridesChanged()
{
    static uv::Event<> event;
    return event;
}
