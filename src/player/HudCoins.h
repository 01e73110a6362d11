#pragma once
// The purse on the HUD: the player's gold and galactic coins, refreshed when they change.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class HudCoins : public uv::Component {
public:
    uv::Ref<uv::Label> GoldText;
    uv::Ref<uv::Label> GalacticText;

    template <class V>
    void fields(V& v)
    {
        v("GoldText", GoldText);
        v("GalacticText", GalacticText);
    }

protected:
    void Update() override;

private:
    int64_t shownGold_ = -1;
    int64_t shownGalactic_ = -1;
};
