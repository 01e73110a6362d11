#pragma once
// A cinematic behaviour that raises an event hook when it starts (a door opens, a character
// appears, a fight is armed). Its finish does nothing.
#include "cinematics/CinematicBehaviour.h"
#include "platform/core/event.h"

class ActiveEvent : public BehaviourFields<ActiveEvent> {
public:
    static constexpr const char* kTypeName = "ActiveEvent";
    uv::EventHook OnCinematicStart;

    template <class V>
    void fields(V& v)
    {
        v("OnCinematicStart", OnCinematicStart);
    }

    const char* TypeName() const override { return kTypeName; }
    void StartBehavior(CinematicController& controller) override
    {
        CC = &controller;
        OnCinematicStart.Invoke();
    }
    void FinishBehavior() override {}
};
