#pragma once
// The on-screen ability button: its own image is the cooldown fill (empty when the ability starts,
// filling as the cooldown runs, full when it is ready) and its own button, when it has one, is
// usable only when the ability is ready; the ability's picture is dimmed until then. The HUD's
// widget has no button (a button there would take the menus' keyboard focus): U, the right
// trigger and the touch controls' Ulti button trigger the ability. There is one at a time: each one activated publishes itself through the two
// statics the ability controller draws on, and reads the controller's state at once, so a button
// made again while an ability runs or cools down (after a pause) shows it as it is.
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

class PlayerUltiController;

class UltiButton : public uv::Component {
public:
    /// The fill and the button of the button activated last (none when it is gone).
    static uv::Ref<uv::Image> ButtonFill;
    static uv::Ref<uv::Button> UltiButt;

    /// The ability's picture on the button (hidden while none is equipped).
    uv::Ref<uv::Image> Icon;

    template <class V>
    void fields(V& v)
    {
        v("Icon", Icon);
    }
    static void operations(uv::Operations<UltiButton>& ops);

    /// Shows the state of `controller` (none: the current player's) on the published button.
    static void Show(const PlayerUltiController* controller = nullptr);
    /// True when the published button shows the ability ready (full, picture lit).
    static bool ShownReady() { return shownReady_; }
    /// The button's click: the current player's ability trigger, while the player walks.
    void Press();

protected:
    void OnEnable() override;

private:
    static bool shownReady_;
};
