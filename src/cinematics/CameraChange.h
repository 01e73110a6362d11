#pragma once
// A cinematic behaviour that shows the view of another camera while the cinematic runs: it
// activates the object holding that camera (give it a higher priority than the scene's own) and
// deactivates it again at the finish.
#include "cinematics/CinematicBehaviour.h"
#include "platform/core/handle.h"

class CameraChange : public BehaviourFields<CameraChange> {
public:
    static constexpr const char* kTypeName = "CameraChange";
    /// The scene object holding the cinematic camera.
    uv::ObjectRef Camera;

    template <class V>
    void fields(V& v)
    {
        v("Camera", Camera);
    }

    const char* TypeName() const override { return kTypeName; }
    void StartBehavior(CinematicController& controller) override;
    void FinishBehavior() override;
};
