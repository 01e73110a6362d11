#pragma once
// The hold of the dialog button: a press hurries or moves on (the button's click), and holding it
// for HoldSeconds skips the cinematic or ends the conversation. It counts a press by pointer or
// touch on its button and the UI map's Submit held (Enter, the south face button), in unscaled
// time; the fill of HoldFill shows how far the hold has come. One hold skips once.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class DialogButton : public uv::Component {
public:
    /// Seconds of holding that skip.
    float HoldSeconds = 1;
    uv::Ref<uv::Button> Button;
    /// Filled as the hold goes on (optional).
    uv::Ref<uv::Image> HoldFill;

    template <class V>
    void fields(V& v)
    {
        v("HoldSeconds", HoldSeconds);
        v("Button", Button);
        v("HoldFill", HoldFill);
    }

    /// Seconds the present hold has lasted (0 while nothing holds the button).
    float HeldFor() const { return heldFor_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    /// True while a pointer or Submit holds the button.
    bool Held() const;
    void ShowFill();

    float heldFor_ = 0;
    bool skipped_ = false;
};
