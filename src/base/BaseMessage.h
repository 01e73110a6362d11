#pragma once
// A short line on screen for a few seconds (the base's notices). The player's state is left alone.
#include <string>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace uv {
class Label;
}

class BaseMessage : public uv::Component {
public:
    /// What is shown and hidden (a canvas, or a panel of one).
    uv::ObjectRef Message;
    uv::Ref<uv::Label> Text;
    /// Seconds the line stays.
    float Seconds = 2.5f;

    template <class V>
    void fields(V& v)
    {
        v("Message", Message);
        v("Text", Text);
        v("Seconds", Seconds);
    }
    static void operations(uv::Operations<BaseMessage>& ops);

    /// Shows `text` for Seconds; a second call starts the time again with the new text.
    void Show(const std::string& text);
    void Hide();

protected:
    void Awake() override;

private:
    uv::Routine HideLater();
    uv::RoutineHandle hide_;
};
