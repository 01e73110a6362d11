/*
 * Holds the values of a mine run as plain data, apart from the live component, and passes them by
 * name to a visitor.
 */
#pragma once
// The saved snapshot of the mine run: the same eight values as MineProgressState.
#include <cstdint>

#include "platform/core/math.h"
#include "vocabulary/GameVocabulary.h"

struct MineState {
    int32_t Floor = 0;
    ScenesIndex BiomeScene = ScenesIndex::GameInit;
    uv::Vec2 PlayerPosition;
    bool UseMineProgress = false;
    int32_t PlayerCoins = 0;
    int32_t PlayerGalactics = 0;
    int32_t PlayerHealth = 0;
    int32_t PlayerMunition = 0;

    // SaveGameManager copies these members one by one, so a new field also needs a line in its
    // GetMineState and LoadMineState.
    template <class V>
    void fields(V& v)
    {
        v("Floor", Floor);
        v("BiomeScene", BiomeScene);
        v("PlayerPosition", PlayerPosition);
        v("UseMineProgress", UseMineProgress);
        v("PlayerCoins", PlayerCoins);
        v("PlayerGalactics", PlayerGalactics);
        v("PlayerHealth", PlayerHealth);
        v("PlayerMunition", PlayerMunition);
    }
};
