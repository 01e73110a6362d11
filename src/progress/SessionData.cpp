/*
 * Registers SessionData as a component; its other code is in the header.
 */
#include "progress/SessionData.h"

UV_REGISTER_COMPONENT(SessionData);
