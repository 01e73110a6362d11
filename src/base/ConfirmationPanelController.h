#pragma once
// The question that follows a floor choice at the lift ("Go down to floor 5?"): hidden when it is
// created, shown by the floor buttons; its Confirm button starts the scene change it carries,
// its Cancel button hides it again.
#include <string>

#include "flow/ChangeScene.h"
#include "flow/SingletonManager.h"
#include "platform/content/registry.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/focus_hold.h"

namespace uv {
class Label;
}

class ConfirmationPanelController : public SingletonManager<ConfirmationPanelController> {
public:
    /// Shows the chosen floor.
    uv::Ref<uv::Label> FloorNumber;
    /// The scene change that Confirm starts; the floor buttons set its target.
    uv::Ref<ChangeScene> changeScene;
    /// The key of what FloorNumber says, "{0}" standing for the floor number; shown in the player's
    /// language, and again in the new one when the language changes while the panel is open.
    std::string Question = "lift.go_down_question";

    template <class V>
    void fields(V& v)
    {
        v("FloorNumber", FloorNumber);
        v("changeScene", changeScene);
        v("Question", Question);
    }
    static void operations(uv::Operations<ConfirmationPanelController>& ops);

    /// Puts the floor number into the question.
    void ShowFloor(int floor);
    void Show();
    void Hide();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowQuestion();

    /// The floor asked about, 0 before any.
    int floor_ = 0;
    uv::ListenerId languageListener_;
    /// The floor buttons behind the question, given back when it is hidden.
    uv::FocusHold focusHold_;
};
