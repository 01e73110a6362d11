/*
 * Records a secret's number in the shared list when it is found, and checks that list on enabling
 * to invoke the level's hook.
 */
#include "savegame/SecretsController.h"

#include <string>

#include "platform/core/log.h"
#include "savegame/SecretsSaveManager.h"

UV_REGISTER_COMPONENT(SecretsController);

void SecretsController::operations(uv::Operations<SecretsController>& ops)
{
    ops.Add("OnSecretFound", &SecretsController::OnSecretFound);
}

void SecretsController::OnEnable()
{
    if (SecretsSaveManager::IsFound(SecretID)) IfSecretFound.Invoke();
}

void SecretsController::OnSecretFound()
{
    // Keeps each number from being added twice through here.
    if (SecretsSaveManager::IsFound(SecretID)) return;
    uv::log::Info("Secret found: " + std::to_string(SecretID));
    SecretsSaveManager::SecretsFounds.push_back(SecretID);
}
