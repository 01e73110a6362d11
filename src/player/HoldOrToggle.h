#pragma once
// Whether an action button (Attack, Mine) acts while it is held or is switched on by one press and
// off by the next, as the player's settings say. It reads the setting when made and follows every
// later change of it; the owner may listen too, to settle a state that the change leaves open.
#include <functional>

#include "flow/Settings.h"
#include "platform/core/event.h"

class HoldOrToggle {
public:
    /// `setting` is Setting::AttackHold or Setting::MineHold: 1 acts while held, 0 toggles.
    explicit HoldOrToggle(Setting setting);
    ~HoldOrToggle();
    HoldOrToggle(const HoldOrToggle&) = delete;
    HoldOrToggle& operator=(const HoldOrToggle&) = delete;

    /// True while the button acts only as long as it is held.
    bool Holds() const { return holds_; }
    /// Called after the setting changed, with the new mode.
    std::function<void(bool holds)> OnChanged;

private:
    Setting setting_;
    bool holds_ = true;
    uv::ListenerId listener_;
};
