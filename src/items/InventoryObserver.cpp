/*
 * Makes the loot notifier a record kind content can name.
 */
#include "items/InventoryObserver.h"

UV_REGISTER_ASSET(InventoryObserver);
