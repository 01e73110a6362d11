/*
 * Turns the object every frame, while a blink routine and a repeating tick, both started on
 * enable, run beside it.
 */
#include "demo/Spinner.h"

#include "flow/ScriptsTools.h"
#include "platform/core/world.h"

UV_REGISTER_ASSET(SpinSettings);
UV_REGISTER_COMPONENT(Spinner);

void Spinner::OnEnable()
{
    StartRoutine(BlinkLoop());
    InvokeRepeating(
        "Tick",
        [this] {
            ++Ticks;
            OnTick.Invoke();
        },
        TickSeconds, TickSeconds);
}

void Spinner::Update()
{
    float speed = Settings ? Settings->DegreesPerSecond : 0;
    auto& o = GetObject();
    // At 90 degrees per second, a frame of 0.1 s turns it by 9 degrees, or by -9 after Reverse.
    o.SetLocalRotation(o.LocalRotation() + direction_ * speed * o.GetWorld().time().deltaTime);
}

uv::Routine Spinner::BlinkLoop()
{
    // Read once, before the loop: a later change of the settings does not alter a running blink.
    float seconds = Settings ? Settings->BlinkSeconds : 0.5f;
    while (true) {
        co_await ScriptsTools::GetWait(seconds);
        if (uv::Object* b = Blink.Get()) {
            b->SetActive(!b->ActiveSelf());
            ++Blinks;
        }
    }
}
