#pragma once
// A trigger area that ends a cinematic: the player's hit box (or, when allowed, an enemy's) entering
// it fires its observer, once.
#include "cinematics/CinematicObserver.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"

class EndCinematic : public uv::Component {
public:
    uv::AssetRef<CinematicObserver> _observer;
    bool OnlyTriggerByPlayer = true;
    /// Set when fired.
    bool hasFinish = false;

    template <class V>
    void fields(V& v)
    {
        v("_observer", _observer);
        v("OnlyTriggerByPlayer", OnlyTriggerByPlayer);
    }
    static void operations(uv::Operations<EndCinematic>& ops);

    /// Fires the observer (once).
    void EndTrigger();

    void OnTriggerEnter(uv::Collider& other) override;
};
