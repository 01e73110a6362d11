#pragma once
// Debug keys for screenshots and videos: F1 hides the touch controls (and stops the interface
// from showing other layouts), F2 the whole interface with the player's HUD; pressed again they
// bring back the layout that was shown. Its object survives scene changes; the one of a scene
// opened again finds it there and removes its own object, so each key acts once.
#include <string>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

class TurnOffUIController : public uv::Component {
public:
    bool OffControls = false;
    bool OffUI = false;
    /// The layout to show again.
    std::string PrevControls;

    template <class V>
    void fields(V& v)
    {
        v("OffControls", OffControls);
        v("OffUI", OffUI);
        v("PrevControls", PrevControls);
    }

    /// The controller that answers the keys, or none.
    static TurnOffUIController* current() { return current_.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void ToggleControls();
    void ToggleInterface();
    static inline uv::Ref<TurnOffUIController> current_;
};
