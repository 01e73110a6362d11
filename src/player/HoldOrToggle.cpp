/*
 * Caches one setting as a flag, kept current by a listener that lasts as long as the object.
 */
#include "player/HoldOrToggle.h"

HoldOrToggle::HoldOrToggle(Setting setting) : setting_(setting), holds_(Settings::Get(setting) != 0)
{
    listener_ = Settings::Changed().Add([this](Setting changed) {
        if (changed != setting_) return;
        const bool holds = Settings::Get(setting_) != 0;
        // OnChanged fires only when the mode really flips.
        if (holds == holds_) return;
        holds_ = holds;
        if (OnChanged) OnChanged(holds_);
    });
}

HoldOrToggle::~HoldOrToggle()
{
    Settings::Changed().Remove(listener_);
}
