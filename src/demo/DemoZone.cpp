/*
 * Counts each entering collider that carries the wanted tag, then plays the feedback player on the
 * same object, if any.
 */
#include "demo/DemoZone.h"

#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/physics/physics.h"

UV_REGISTER_COMPONENT(DemoZone);

void DemoZone::OnTriggerEnter(uv::Collider& other)
{
    if (!other.CompareTag(tag)) return;
    ++Visits;
    if (auto* player = GetComponent<uv::FeedbackPlayer>()) player->PlayFeedbacks();
}
