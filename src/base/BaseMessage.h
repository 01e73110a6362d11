#pragma once
// A short line on screen for a few seconds (the base's notices, the lift's hints). The player's
// state is left alone. Lines are given by key and shown in the player's language; a line still on
// screen when the language changes (behind the pause menu) is shown again in the new one.
#include <optional>
#include <string>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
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

    /// Shows the text of `key` for Seconds; a second call starts the time again with the new line.
    /// A key the language lacks is shown as written, with a warning naming it.
    void Show(const std::string& key);
    /// The same with the text's "{0}" filled in ("Reach floor {0} in the mine first").
    void ShowWith(const std::string& key, const std::string& argument);
    void Hide();
    bool IsShown() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Puts the line of key_ (and argument_) on the label.
    void ShowLine();
    void Begin(const std::string& key, std::optional<std::string> argument);
    uv::Routine HideLater();
    uv::RoutineHandle hide_;
    std::string key_;
    std::optional<std::string> argument_;
    uv::ListenerId languageListener_;
};
