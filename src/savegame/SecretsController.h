#pragma once
// A secret of a level. The level's own hook calls OnSecretFound when the player finds it; whenever
// the secret's object becomes active again and its number is among the secrets found (this run, or
// loaded from the save), IfSecretFound runs, so the level can show it as already found.
#include <cstdint>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class SecretsController : public uv::Component {
public:
    /// The secret's number, unique among all secrets of the game.
    int32_t SecretID = 0;
    uv::EventHook IfSecretFound;

    template <class V>
    void fields(V& v)
    {
        v("SecretID", SecretID);
        v("IfSecretFound", IfSecretFound);
    }
    static void operations(uv::Operations<SecretsController>& ops);

    /// Adds this secret to the secrets found (once, with a log line).
    void OnSecretFound();

protected:
    void OnEnable() override;
};
