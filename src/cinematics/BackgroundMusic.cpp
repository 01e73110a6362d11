/*
 * Sets the feedback up before playing it; where none is assigned, it logs a warning and plays
 * nothing.
 */
#include "cinematics/BackgroundMusic.h"

#include "platform/core/log.h"

UV_REGISTER_COMPONENT(BackgroundMusic);

void BackgroundMusic::Start()
{
    uv::FeedbackPlayer* music = MusicFeedback.Get();
    if (music == nullptr) {
        uv::log::Warn("BackgroundMusic on " + GetObject().Name() + ": no music feedback");
        return;
    }
    music->Initialization();
    music->PlayFeedbacks();
}
