#pragma once
// The question that follows a floor choice at the lift ("Go down to floor 5?"): hidden when it is
// created, shown by the floor buttons; its Confirm button starts the scene change it carries,
// its Cancel button hides it again.
#include <string>

#include "flow/ChangeScene.h"
#include "flow/SingletonManager.h"
#include "platform/content/registry.h"
#include "platform/core/handle.h"

namespace uv {
class Label;
}

class ConfirmationPanelController : public SingletonManager<ConfirmationPanelController> {
public:
    /// Shows the chosen floor.
    uv::Ref<uv::Label> FloorNumber;
    /// The scene change that Confirm starts; the floor buttons set its target.
    uv::Ref<ChangeScene> changeScene;
    /// What FloorNumber says, "{0}" standing for the floor number.
    std::string Question = "Go down to floor {0}?";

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
};
