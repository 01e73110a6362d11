#pragma once
// A prop the player can use: while the player's hit box is inside its area (and the element is
// active), the use button is offered and using it raises OnUse.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "world/PlayerUse.h"

class InteractuableElement : public uv::Component {
public:
    /// What using the element does.
    uv::EventHook OnUse;
    bool isActive = true;

    template <class V>
    void fields(V& v)
    {
        v("OnUse", OnUse);
        v("isActive", isActive);
    }
    static void operations(uv::Operations<InteractuableElement>& ops);

    /// Offers (true) or withdraws (false) the use button with OnUse on the player's use hook.
    void UseButton(bool b);

    void OnTriggerEnter(uv::Collider& other) override;
    void OnTriggerExit(uv::Collider& other) override;

protected:
    void OnDestroy() override;

private:
    UseListener use_;
};
