/*
 * Plays the feedback, if one is set, each time the component is enabled.
 */
#include "ulti/BombsDamage.h"

UV_REGISTER_COMPONENT(BombsDamage);

void BombsDamage::OnEnable()
{
    if (auto* feedback = Feedback.Get()) feedback->PlayFeedbacks();
}
