/*
 * Passes trigger contacts on as events, but only those that Matches accepts, so enter, stay and
 * exit share one filter.
 */
#include "enemies/EnemyTriggers.h"

#include "enemies/EnemyController.h"
#include "platform/physics/physics.h"
#include "vocabulary/GameVocabulary.h"

UV_REGISTER_COMPONENT(EnemyTriggers);

bool EnemyTriggers::Matches(const uv::Collider& other) const
{
    // An ordinary range looks at the tag alone; only the maximum-follow range goes on to compare
    // owners.
    if (!isMaxRange) return other.Tag() == Tags::PlayerHitBox;
    if (other.Tag() != Tags::EnemyHitBox) return false;
    // Only this enemy's own body leaving its chase area sends it home, not another enemy passing.
    const auto* mine = GetComponentInParent<EnemyController>(true);
    // Without a controller above this trigger there is no owner to compare, so every enemy hit box
    // matches.
    return mine == nullptr || other.GetComponentInParent<EnemyController>(true) == mine;
}

void EnemyTriggers::OnTriggerEnter(uv::Collider& other)
{
    if (Matches(other)) OnEnter.Invoke();
}

void EnemyTriggers::OnTriggerStay(uv::Collider& other)
{
    if (Matches(other)) OnStay.Invoke();
}

void EnemyTriggers::OnTriggerExit(uv::Collider& other)
{
    if (Matches(other)) OnExit.Invoke();
}
