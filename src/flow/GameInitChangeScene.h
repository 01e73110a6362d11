#pragma once
// The first scene change of the game: when first run it starts its scene changer.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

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
