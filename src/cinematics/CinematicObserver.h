#pragma once
// The finishing signal of a cinematic: a small shared data asset that the cinematic's controller
// listens to while it runs, and that any number of places fire (an EndCinematic area, the end of a
// dialog, an event hook). Being an asset, every place that names the same path shares one observer;
// its listeners are added at run time, so the asset has no authored fields.
#include "platform/content/registry.h"
#include "platform/core/event.h"

/// The listeners of a finishing signal.
using FinishCinematic = uv::Event<>;

class CinematicObserver : public uv::Asset {
public:
    FinishCinematic OnFinish;

    template <class V>
    void fields(V&)
    {
    }

    /// Raises OnFinish; with no listener nothing happens.
    void TriggerFinish() const { OnFinish.Invoke(); }
};
