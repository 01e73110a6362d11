/*
 * Connects a trigger area to the player's use hook. Entering calls UseButton(true), which shows
 * the button and registers a callback; leaving the area or destroying the element removes that
 * callback.
 */
#include "world/InteractuableElement.h"

#include "platform/physics/physics.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(InteractuableElement);

void InteractuableElement::operations(uv::Operations<InteractuableElement>& ops)
{
    ops.Add("UseButton", &InteractuableElement::UseButton);
}

void InteractuableElement::UseButton(bool b)
{
    PlayerUse::ShowButton(b);
    if (b) {
        // The callback holds a reference that is checked on each call, not a bare pointer, so it
        // does nothing once the element is gone.
        uv::Ref<InteractuableElement> self = this;
        use_.Add([self] {
            if (InteractuableElement* element = self.Get()) element->OnUse.Invoke();
        });
    } else {
        use_.Remove();
    }
}

void InteractuableElement::OnTriggerEnter(uv::Collider& other)
{
    if (other.Tag() == Tags::PlayerHitBox && isActive) UseButton(true);
}

void InteractuableElement::OnTriggerExit(uv::Collider& other)
{
    if (other.Tag() == Tags::PlayerHitBox && isActive) UseButton(false);
}

void InteractuableElement::OnDestroy()
{
    use_.Remove();
}
