#pragma once
// The lift at the base: while the player's hit box is inside its area the use button is offered,
// and using it opens the biome selection.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "world/PlayerUse.h"

class LiftTrigger : public uv::Component {
public:
    static void operations(uv::Operations<LiftTrigger>& ops);

    /// Offers (true) or withdraws (false) the use button that opens the biome selection.
    void EnterZone(bool b);
    /// Shows the biome-selection canvas, puts the player into the biome-selection state and
    /// withdraws the use button.
    void ActiveCanvas();

    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerExit(uv::Collider& other) override;

protected:
    void OnDestroy() override;

private:
    UseListener use_;
};
