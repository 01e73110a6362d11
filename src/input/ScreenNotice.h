#pragma once
// A short line on screen for a couple of seconds ("Gamepad disconnected"), over every other
// canvas and over the pause menu. A line shown by its key follows the language at once while it is
// on screen (it may sit over the pause menu where the language is changed). Seconds are the world's unscaled time, so a line shown as the
// game pauses still goes away; the frames stepped decide when, never the wall clock.
//
// On the root of the canvas "ScreenNotice" (content/UICanvas/ScreenNotice.json): `Message` is
// the panel shown and hidden, `Text` its label. The input manager makes the canvas when it first
// has something to say and keeps it across scenes.
#include <string>

#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

namespace uv {
class Label;
class World;
}  // namespace uv

class ScreenNotice : public uv::Component {
public:
    /// Layout name of the canvas.
    static constexpr const char* kCanvas = "ScreenNotice";

    uv::ObjectRef Message;
    uv::Ref<uv::Label> Text;
    /// Seconds (unscaled) the line stays.
    float Seconds = 2;

    template <class V>
    void fields(V& v)
    {
        v("Message", Message);
        v("Text", Text);
        v("Seconds", Seconds);
    }

    /// Shows `text`, already in the player's language; a second call replaces the line and starts
    /// its time again.
    void Show(const std::string& text);
    /// Shows the text of `key` in the current language, and again in the new one when the language
    /// changes while the line is on screen.
    void ShowKey(const std::string& key);
    void Hide();
    bool IsShown() const;
    /// The line shown now ("" when hidden).
    std::string Line() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowLine(const std::string& text);

    double hideAt_ = 0;
    /// The key of the line shown, or "" for a line given as text.
    std::string key_;
    uv::ListenerId languageListener_;
};
