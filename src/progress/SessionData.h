#pragma once
// The player's lasting numbers between scenes: maximum health and stamina, movement and dash
// settings, the store tax level, the purse, the ammunition capacity, luck and the cinematics that
// play once per game and were seen. The player's stats
// copy them in when a player object is created and back when it is destroyed; the save file
// stores this record as it stands. Placed on a persistent object (the game manager's template), so
// one instance lives for the whole run.
#include <cstdint>
#include <string>
#include <vector>

#include "flow/SingletonManager.h"
#include "platform/content/registry.h"

class SessionData : public SingletonManager<SessionData> {
public:
    int32_t BasePlayerHealth = 6;
    float MovementSpeed = 8;
    int32_t BasePlayerStamina = 100;
    float DashTime = 0.2f;
    int32_t StoreTaxLv = 0;
    int32_t GoldCoins = 0;
    int32_t GalacticCoins = 0;
    int32_t MaxGlobalAmmo = 100;
    int32_t Luck = 0;
    float LuckChance = 0;
    /// The keys of the once-only cinematics seen (an older save has none: all unseen).
    std::vector<std::string> SeenCinematics;

    template <class V>
    void fields(V& v)
    {
        v("BasePlayerHealth", BasePlayerHealth);
        v("MovementSpeed", MovementSpeed);
        v("BasePlayerStamina", BasePlayerStamina);
        v("DashTime", DashTime);
        v("StoreTaxLv", StoreTaxLv);
        v("GoldCoins", GoldCoins);
        v("GalacticCoins", GalacticCoins);
        v("MaxGlobalAmmo", MaxGlobalAmmo);
        v("Luck", Luck);
        v("LuckChance", LuckChance);
        v("SeenCinematics", SeenCinematics);
    }

protected:
    void Awake() override { init(); }
};
