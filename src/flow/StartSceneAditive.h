#pragma once
// Makes sure a scene this one needs (the one with the scene controller and the lasting services)
// is loaded beside it: when created it loads that scene at once, additively, unless it is loaded.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "vocabulary/GameVocabulary.h"

class StartSceneAditive : public uv::Component {
public:
    ScenesIndex AditiveToOpen = ScenesIndex::LoadinScene;

    template <class V>
    void fields(V& v)
    {
        v("AditiveToOpen", AditiveToOpen);
    }

protected:
    void Awake() override;
};
