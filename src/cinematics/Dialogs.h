#pragma once
// A cinematic behaviour that shows a dialog: the interface becomes the dialog canvas
// ("CineamaticDialogCanvas") and its lines run there. With endCinematic (the default) passing the
// last line fires the cinematic's observer and so ends the cinematic; without it the dialog raises
// OnFinishDialog instead and the cinematic goes on. The cinematic's finish stops a dialog still
// running.
#include <vector>

#include "cinematics/CinematicBehaviour.h"
#include "cinematics/Dialog.h"
#include "platform/core/event.h"

class Dialogs : public BehaviourFields<Dialogs> {
public:
    static constexpr const char* kTypeName = "Dialogs";
    bool endCinematic = true;
    uv::EventHook OnFinishDialog;
    std::vector<dialog> CinematicDialogs;

    template <class V>
    void fields(V& v)
    {
        v("endCinematic", endCinematic);
        v("OnFinishDialog", OnFinishDialog);
        v("CinematicDialogs", CinematicDialogs);
    }

    const char* TypeName() const override { return kTypeName; }
    void StartBehavior(CinematicController& controller) override;
    void FinishBehavior() override;
};
