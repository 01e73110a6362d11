#pragma once
// The first scene change of the game: when first run it starts its scene changer.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/content/registry.h"

class ChangeScene;

class GameInitChangeScene : public uv::Component {
public:
    uv::Ref<ChangeScene> cs;

    template <class V>
    void fields(V& v)
    {
        v("cs", cs);
    }

protected:
    void Start() override;
};
