/*
 * Switches the first child on and off as colliders tagged Tags::SpawnDeactive enter and leave the
 * trigger. The component sits on the parent, which stays active itself, so a later entry can bring
 * the child back. With isActive false, the child is left as it is throughout.
 */
#include "world/ActiveAndDeactiveObjects.h"

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "vocabulary/GameVocabulary.h"
#include "world/OreController.h"

UV_REGISTER_COMPONENT(ActiveAndDeactiveObjects);

void ActiveAndDeactiveObjects::OnEnable()
{
    object = GetObject().Child(0);
    if (isActive) {
        if (uv::Object* child = object.Get()) child->SetActive(false);
    }
}

void ActiveAndDeactiveObjects::OnTriggerEnter(uv::Collider& other)
{
    if (other.Tag() != Tags::SpawnDeactive || !isActive) return;
    uv::Object* child = object.Get();
    if (child == nullptr) return;
    // Children without an OreController pass this check and are shown; one whose isDestroyed is
    // set stays inactive.
    if (const auto* rock = child->GetComponentInChildren<OreController>(true); rock != nullptr && rock->isDestroyed) return;
    if (auto* sprite = child->GetComponentInChildren<uv::SpriteRenderer>(true)) sprite->SetEnabled(true);
    child->SetActive(true);
}

void ActiveAndDeactiveObjects::OnTriggerExit(uv::Collider& other)
{
    if (other.Tag() != Tags::SpawnDeactive || !isActive) return;
    if (uv::Object* child = object.Get()) child->SetActive(false);
}
