#pragma once
// Starts a scene's music when first run: its feedback (a sound step that plays the music) is
// initialised and played.
#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"

class BackgroundMusic : public uv::Component {
public:
    uv::Ref<uv::FeedbackPlayer> MusicFeedback;

    template <class V>
    void fields(V& v)
    {
        v("MusicFeedback", MusicFeedback);
    }

protected:
    void Start() override;
};
