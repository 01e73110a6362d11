#pragma once
// Starts and stops a group of fixed turrets together, from hooks in a floor (a trigger the player
// walks into, a cinematic).
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "ulti/Turret.h"

class MultipleTurretsStarter : public uv::Component {
public:
    std::vector<uv::Ref<Turret>> Turrets;

    template <class V>
    void fields(V& v)
    {
        v("Turrets", Turrets);
    }
    static void operations(uv::Operations<MultipleTurretsStarter>& ops);

    /// Each turret of the list, in order.
    void StartTurrets();
    void StopTurrets();
};
