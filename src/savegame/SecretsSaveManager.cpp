/*
 * Loads the settings asset on demand and looks up secret numbers in the shared list by linear
 * search.
 */
#include "savegame/SecretsSaveManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/content/resources.h"
#include "platform/core/log.h"

UV_REGISTER_ASSET(SecretsSaveManager);

const SecretsSaveManager& SecretsSaveManager::current()
{
    if (!current_) {
        try {
            current_ = uv::resources::LoadResource<SecretsSaveManager>(std::string(kResourcePath));
        } catch (const std::exception& e) {
            uv::log::Error(std::string("SecretsSaveManager: cannot load ") + std::string(kResourcePath) + " (" +
                           e.what() + "); using empty settings");
            // Kept in current_ like a loaded asset, so a load that throws is tried and logged
            // once, and later calls return this empty one.
            current_ = std::make_shared<SecretsSaveManager>();
        }
    }
    return *current_;
}

bool SecretsSaveManager::IsFound(int32_t secretID)
{
    return std::find(SecretsFounds.begin(), SecretsFounds.end(), secretID) != SecretsFounds.end();
}
