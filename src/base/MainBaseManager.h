#pragma once
// The manager of the main base scene. When the base loads it shows the base's touch controls,
// puts the player into walking in the base, marks it as out of the mine and forgets the run it
// left, so that the main menu no longer offers to resume it.
//
// It must come after the player in the scene.
#include "flow/SingletonManager.h"
#include "platform/registry.h"

class MainBaseManager : public SingletonManager<MainBaseManager> {
public:
    template <class V>
    void fields(V&)
    {
    }

protected:
    void Awake() override;
};
