/*
 * Passes one start or stop call on to each turret in the list and keeps no running state of its
 * own. A reference that gives no turret is skipped.
 */
#include "ulti/MultipleTurretsStarter.h"

UV_REGISTER_COMPONENT(MultipleTurretsStarter);

void MultipleTurretsStarter::operations(uv::Operations<MultipleTurretsStarter>& ops)
{
    ops.Add("StartTurrets", &MultipleTurretsStarter::StartTurrets);
    ops.Add("StopTurrets", &MultipleTurretsStarter::StopTurrets);
}

void MultipleTurretsStarter::StartTurrets()
{
    for (const auto& turret : Turrets) {
        if (Turret* t = turret.Get()) t->StartTurret();
    }
}

void MultipleTurretsStarter::StopTurrets()
{
    for (const auto& turret : Turrets) {
        if (Turret* t = turret.Get()) t->StopTurret();
    }
}
