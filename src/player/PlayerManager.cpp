#include "player/PlayerManager.h"

#include <algorithm>

#include "platform/log.h"
#include "player/PlayerController.h"

UV_REGISTER_COMPONENT(PlayerManager);

void PlayerManager::operations(uv::Operations<PlayerManager>& ops)
{
    ops.Add("ApplyDamage", &PlayerManager::ApplyDamage);
    ops.Add("ReduceStamina", &PlayerManager::ReduceStamina);
    ops.Add("OpenMenu", &PlayerManager::OpenMenu);
    ops.Add("OpenPause", &PlayerManager::OpenPause);
    ops.Add("TriggerUlti", &PlayerManager::TriggerUlti);
}

void PlayerManager::Awake()
{
    init();
    if (current() != this) return;
    PC = GetComponent<PlayerController>();
    ActPlayerHealth(_playerHealth);
    ActPlayerStamina(_playerStamina);
}

void PlayerManager::ActPlayerHealth(int32_t value)
{
    if (value > MaxPlayerHealth) {
        _playerHealth = MaxPlayerHealth;
    } else if (value <= 0) {
        _playerHealth = 0;
        isDeath = true;
    } else {
        _playerHealth = value;
    }
}

void PlayerManager::ActPlayerStamina(int32_t value)
{
    _playerStamina = std::clamp(value, 0, std::max(MaxPlayerStamina, 0));
}

void PlayerManager::ApplyDamage(int points)
{
    if (isDeath) return;
    ActPlayerHealth(_playerHealth - points);
}

void PlayerManager::ReduceStamina(int amount)
{
    ActPlayerStamina(_playerStamina - amount);
}

void PlayerManager::OpenMenu()
{
    uv::log::Info("Open menu");
}

void PlayerManager::OpenPause()
{
    uv::log::Info("Open pause");
}

void PlayerManager::TriggerUlti()
{
    uv::log::Info("Trigger ulti");
}
