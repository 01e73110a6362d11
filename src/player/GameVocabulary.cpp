// The vocabulary is header-only; this file keeps the library non-empty until the player code lands.
#include "player/GameVocabulary.h"
