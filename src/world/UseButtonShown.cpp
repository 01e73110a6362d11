/*
 * Sets its object's active state once, on creation, from PlayerUse::Offered().
 */
#include "world/UseButtonShown.h"

#include "platform/core/object.h"
#include "world/PlayerUse.h"

UV_REGISTER_COMPONENT(UseButtonShown);

void UseButtonShown::Awake() { GetObject().SetActive(PlayerUse::Offered()); }
