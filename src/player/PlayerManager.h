#pragma once
// The player's stats on the player's object, and the one live player of the scene (`current`).
// For now it holds what the controller and the movement state use: health, stamina and the
// movement speeds; the HUD, the stat modifiers and the context-state switches come with the stats
// work.
#include <cstdint>

#include "flow/SingletonManager.h"
#include "platform/handle.h"
#include "platform/registry.h"

class PlayerController;

class PlayerManager : public SingletonManager<PlayerManager> {
public:
    /// The controller on the same object, found on creation.
    PlayerController* PC = nullptr;
    int32_t MaxPlayerHealth = 10;
    /// Movement speed with stat modifiers, without the held tool's slowdown.
    float BaseMovementSpeed = 5;
    /// Movement speed in effect; each fixed step moves the body by direction × speed / 100.
    float ActMovementSpeed = 5;
    int32_t MaxPlayerStamina = 100;
    bool isDeath = false;
    /// The in-game HUD (none until the HUD exists).
    uv::ObjectRef HUDCanvas;

    template <class V>
    void fields(V& v)
    {
        v("MaxPlayerHealth", MaxPlayerHealth);
        v("_playerHealth", _playerHealth);
        v("BaseMovementSpeed", BaseMovementSpeed);
        v("ActMovementSpeed", ActMovementSpeed);
        v("MaxPlayerStamina", MaxPlayerStamina);
        v("_playerStamina", _playerStamina);
        v("HUDCanvas", HUDCanvas);
    }
    static void operations(uv::Operations<PlayerManager>& ops);

    int32_t ActPlayerHealth() const { return _playerHealth; }
    /// Clamped to the maximum; 0 or less marks the player dead at 0.
    void ActPlayerHealth(int32_t value);
    int32_t ActPlayerStamina() const { return _playerStamina; }
    /// Clamped to 0..MaxPlayerStamina.
    void ActPlayerStamina(int32_t value);

    /// Lowers health by `points` (ignored once dead); reaching 0 marks the player dead.
    void ApplyDamage(int points);
    /// Spends stamina, clamped to 0..MaxPlayerStamina.
    void ReduceStamina(int amount);

    /// Context-state switches: the inventory, the pause and the ultimate ability are not built yet,
    /// so these only log that they were asked for.
    void OpenMenu();
    void OpenPause();
    void TriggerUlti();

protected:
    void Awake() override;

private:
    int32_t _playerHealth = 10;
    int32_t _playerStamina = 100;
};
