// The vocabulary is header-only; this file gives the library something to build.
#include "vocabulary/GameVocabulary.h"
