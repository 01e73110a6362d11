/*
 * Registers the observer as an asset type under its class name.
 */
#include "cinematics/CinematicObserver.h"

UV_REGISTER_ASSET(CinematicObserver);
