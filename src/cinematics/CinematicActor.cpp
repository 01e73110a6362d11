/*
 * Shows and hides its object through the active flag. Appear moves it to the entrance before
 * activating it, so it becomes active already in place.
 */
#include "cinematics/CinematicActor.h"

#include "platform/core/object.h"

UV_REGISTER_COMPONENT(CinematicActor);

void CinematicActor::operations(uv::Operations<CinematicActor>& ops)
{
    ops.Add("Appear", &CinematicActor::Appear);
    ops.Add("Leave", &CinematicActor::Leave);
}

void CinematicActor::Appear()
{
    if (const uv::Object* entrance = Entrance.Get()) GetObject().SetPosition(entrance->Position());
    GetObject().SetActive(true);
}

void CinematicActor::Leave() { GetObject().SetActive(false); }
