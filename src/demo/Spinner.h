#pragma once
// The test room's marker: turns at the speed of its settings, blinks its child with a routine and
// counts ticks with a repeated invocation, raising its hook on every tick.
#include "demo/SpinSettings.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class Spinner : public uv::Component {
public:
    uv::AssetRef<SpinSettings> Settings;
    uv::ObjectRef Blink;
    float TickSeconds = 1;
    uv::EventHook OnTick;

    int Ticks = 0;
    int Blinks = 0;

    template <class V>
    void fields(V& v)
    {
        v("Settings", Settings);
        v("Blink", Blink);
        v("TickSeconds", TickSeconds);
        v("OnTick", OnTick);
    }
    static void operations(uv::Operations<Spinner>& ops)
    {
        ops.Add("Reverse", &Spinner::Reverse);
        ops.Add("SetTickSeconds", &Spinner::SetTickSeconds);
    }

    void Reverse() { direction_ = -direction_; }
    void SetTickSeconds(float seconds) { TickSeconds = seconds; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    uv::Routine BlinkLoop();
    float direction_ = 1;
};
