/*
 * Both calls look the camera object up afresh: a missing one is logged at the start and passed
 * over at the finish.
 */
#include "cinematics/CameraChange.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

void CameraChange::StartBehavior(CinematicController& controller)
{
    CC = &controller;
    if (uv::Object* camera = Camera.Get())
        camera->SetActive(true);
    else
        uv::log::Warn("CameraChange '" + name + "': no camera object");
}

void CameraChange::FinishBehavior()
{
    if (uv::Object* camera = Camera.Get()) camera->SetActive(false);
}
